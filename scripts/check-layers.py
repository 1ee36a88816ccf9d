#!/usr/bin/env python3
"""Fails on an #include that breaks the order of Kinrow's libraries.

Each library (a folder of src/) may include only its own headers and those of the libraries
below it:

    engine < core < rules < ai < advisor < data < rules/players < platform
           < ui/game < ui/dialogs < ui/templates < app

The one upward reference is the controller's thin header, app/GameContrl.h, whose read side is
inline. Inside the engine only engine/backend/<name> includes a backend's system headers (SDL),
and the rest of the engine includes no backend.

    scripts/check-layers.py [SRC_DIR]     (default: the src/ beside this script)

Prints one line per offending include, FILE:LINE: what is wrong, and exits 1 if there is any.
"""
import pathlib
import re
import sys

# Lower numbers sit lower in the stack; equal numbers may include each other.
LAYERS = {
    "engine": 0,
    "core": 1,
    "rules": 2,
    "ai": 3,
    "advisor": 4,
    "data": 5,
    "rules/players": 6,
    "platform": 7,
    "ui/game": 8,
    "ui/dialogs": 9,
    "ui/templates": 10,
    "app": 11,
}
UPWARD_ALLOWED = {"app/GameContrl.h"}
BACKEND_SYSTEM_HEADERS = re.compile(r"^(SDL[^/]*\.h|SDL2/.*)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def library_of(relative):
    """The library a path under src/ belongs to: the longest folder prefix in LAYERS."""
    best = None
    for name in LAYERS:
        if relative == name or relative.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def backend_of(relative):
    match = re.match(r"engine/backend/([^/]+)/", relative)
    return match.group(1) if match else None


def problems_in(src, path):
    relative = path.relative_to(src).as_posix()
    own = library_of(relative)
    if own is None:
        return [f"{relative}: a folder that is in no library of the stack"]
    out = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        quoted, target = match.group(1) == '"', match.group(2)
        where = f"{relative}:{number}"
        if not quoted:
            if BACKEND_SYSTEM_HEADERS.match(target) and backend_of(relative) is None:
                out.append(f"{where}: <{target}> is included outside engine/backend/")
            continue
        theirs = library_of(target)
        if theirs is None:
            continue  # a header beside the file or from outside src/
        if target in UPWARD_ALLOWED:
            continue
        if LAYERS[theirs] > LAYERS[own]:
            out.append(f"{where}: {own} may not include {target} ({theirs} sits above it)")
        elif own == "engine" and backend_of(target) and backend_of(target) != backend_of(relative):
            out.append(f"{where}: the engine's core may not include the backend header {target}")
    return out


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                       pathlib.Path(__file__).resolve().parent.parent / "src")
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            found += problems_in(src, path)
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} include(s) break the order of the libraries", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
