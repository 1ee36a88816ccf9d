#!/usr/bin/env python3
"""The game's drawing in a real X window against its own headless screenshot, pixel for pixel.

The window draws only what changed since its previous frame, composes large redraws in bands
and keeps still parts of an animation aside; a screenshot draws the whole frame at once. Both
must give the same picture. Starts Xvfb and `kinrow` in a window of the canvas's own size
(720x1280, the size of a screenshot), opens the options dialog over the menu (a dim faded in
over a one-colour backdrop) and then the level list (a screen change), each with a click at the
control's position taken from the game's headless `dump`, and after each compares an XWD
screenshot of the window with the headless screenshot of the same moment.

    window_matches_screenshot.py KINROW [--keep DIR]

Exit codes: 0 passed, 1 failed (with the differing pixels), 77 skipped because Xvfb, xdotool or
xwd is not available here.
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import Failure, GameWindow, centre, run_test  # noqa: E402

SIZE = (720, 1280)  # the headless window's size, which a screenshot has
SETTLE = 1.0  # seconds for any opening animation to end


def headless(kinrow, data_dir, lines):
    out = subprocess.run([kinrow, "--headless", "--data-dir", data_dir, "--seed", "7",
                          "--script", "-"], input="\n".join(lines + ["quit"]) + "\n",
                         capture_output=True, text=True, timeout=60, check=True).stdout
    return out.splitlines()


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path} is not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise Failure(f"{path}: unexpected PNG format (depth {depth}, colour {colour})")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xff
            elif kind == 2:
                row[i] = (row[i] + up) & 0xff
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xff
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + pred) & 0xff
        rows.append([tuple(row[x * channels:x * channels + 3]) for x in range(width)])
        previous = row
    return width, height, rows


def read_window(game):
    """(width, height, rows of (r, g, b) tuples) of an XWD screenshot of the game's window."""
    shot = game.screenshot()
    return shot.width, shot.height, [shot.row(y) for y in range(shot.height)]


def compare(what, window_shot, expected):
    (ww, wh, wrows), (ew, eh, erows) = window_shot, expected
    if (ww, wh) != (ew, eh):
        raise Failure(f"{what}: the window is {ww}x{wh}, the screenshot {ew}x{eh}")
    differing = [(x, y) for y in range(eh) for x in range(ew) if wrows[y][x] != erows[y][x]]
    if differing:
        x, y = differing[0]
        raise Failure(f"{what}: {len(differing)} pixels differ, the first at ({x}, {y}): window "
                      f"{wrows[y][x]}, screenshot {erows[y][x]}")
    print(f"{what}: the window's {ww}x{wh} pixels equal the screenshot's")


def run(kinrow, work):
    shots = os.path.join(work, "shots")
    os.makedirs(shots)
    lines = headless(kinrow, os.path.join(work, "probe"), [
        "tick 2", "wait 1", "dump UIMenu/Options", "dump UIMenu/Levels",
        "click UIMenu/Options", f"wait {SETTLE}", f"screenshot {shots}/options.png",
        "key back", f"wait {SETTLE}", "click UIMenu/Levels", f"wait {SETTLE}",
        f"screenshot {shots}/levels.png"])
    options, levels = (json.loads(line)["wrect"] for line in lines[:2])
    game = GameWindow(kinrow, os.path.join(work, "data"), f"{SIZE[0]}x{SIZE[1]}",
                      tools=("Xvfb", "xdotool", "xwd"))
    try:
        with game:
            time.sleep(SETTLE)

            def step(point, key=None):
                if key:
                    game.key(key)
                else:
                    game.click(point)
                # The pointer leaves for a corner with no control, so nothing shows a hover.
                game.point_at(2, 2)
                time.sleep(SETTLE)

            step(centre(options))
            compare("options dialog", read_window(game),
                    read_png(os.path.join(shots, "options.png")))
            step(None, key="Escape")
            step(centre(levels))
            compare("level list", read_window(game), read_png(os.path.join(shots, "levels.png")))
            return 0
    except Failure as failure:
        print(f"FAILED: {failure}\n--- log tail ---\n{game.watch.tail()}", file=sys.stderr)
        return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kinrow")
    parser.add_argument("--keep", help="work in this dir and keep it")
    args = parser.parse_args()
    return run_test(run, args.keep, args.kinrow)

if __name__ == "__main__":
    sys.exit(main())
