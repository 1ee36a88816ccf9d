#!/usr/bin/env python3
"""Measures builds of `kinrow` in a real X window, alternating them in one run.

For each build, window size and repetition it starts the game in a fresh data dir (music
switched off beforehand, unless --music), with frame_probe.so preloaded, and drives it with
xdotool as a player would:
  - opens and closes the options dialog five times (dialog frames: the 0.2 s animation from the
    first frame after each click or key),
  - enters the level list and the game screen (screen-change frames: the 0.4 s of closing the
    old screen and opening the new one),
  - leaves it waiting for the player's move and counts, over 10 s, the wake-ups of all its
    threads (context switches in /proc/PID/task/*/status) and its CPU time,
and reads the first paint from the game's log, and the resident memory and the shared libraries
mapped (--maps lists them) at the end.

    xvfb-run -a -s "-screen 0 3840x3840x24 -noreset" scripts/measure/window_figures.py \\
        old=/path/to/old/kinrow new=build/src/app/kinrow [--sizes 518x921,1920x1080] [--reps 3]

The screen must hold the whole window: X delivers no clicks beyond its edge, so a 2160x3840
window needs a screen at least 3840 pixels high. Without -noreset Xvfb starts itself again each
time its last client leaves, and the next game's start waits for that: 30 to 50 ms more in its
first paint than on a desktop, whose X server never does so. --audio dummy gives the game SDL's
dummy sound driver, whose thread wakes like a real device's, where the machine has no sound card; it takes one
sound output at a time, so the game's music and effects then share one. --audio disk (written to
/dev/null) takes several, as a desktop's sound server does.

Prints one line per run and a median summary per build and size.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CANVAS = (720.0, 1280.0)
HERE = os.path.dirname(os.path.abspath(__file__))


def probe_library():
    lib = os.path.join(tempfile.gettempdir(), "kinrow_frame_probe.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", lib,
                    os.path.join(HERE, "frame_probe.c"), "-ldl"], check=True)
    return lib


def headless(kinrow, data_dir, lines, window=None):
    extra = ["--window", window] if window else []
    out = subprocess.run([kinrow, "--headless", "--data-dir", data_dir, "--seed", "1", *extra,
                          "--script", "-"], input="\n".join(lines) + "\n", capture_output=True,
                         text=True, timeout=60, check=True).stdout.splitlines()
    return [json.loads(line) for line in out if line.startswith("{")]


def rects(kinrow, width, height):
    """Where the controls are clicked: their window rects in a game laid out for the window's
    size, or, from a build whose canvas is the fixed portrait one, their canvas rects."""
    with tempfile.TemporaryDirectory() as d:
        found = headless(kinrow, d, ["tick 2", "wait 1", "dump UIMenu/Options",
                                     "dump UIMenu/Levels", "click UIMenu/Levels", "wait 1",
                                     "dump UILevel/Bars/0", "quit"], f"{width}x{height}")
    return {name: found[i].get("wrect", found[i]["rect"]) | {"window": "wrect" in found[i]}
            for i, name in enumerate(["options", "levels", "bar"])}


def to_window(rect, width, height):
    if rect["window"]:
        return round(rect["x"] + rect["w"] / 2.0), round(rect["y"] + rect["h"] / 2.0)
    scale = min(width / CANVAS[0], height / CANVAS[1])
    off_x, off_y = (width - CANVAS[0] * scale) / 2.0, (height - CANVAS[1] * scale) / 2.0
    cx, cy = rect["x"] + rect["w"] / 2.0, rect["y"] + rect["h"] / 2.0
    return round(off_x + cx * scale), round(off_y + (CANVAS[1] - cy) * scale)


def frames(path):
    """(wall, cpu) of every frame drawn ("f" stamps), or of every frame sent when none are."""
    with open(path) as f:
        lines = [line.split() for line in f if line.strip()]
    drawn = [(float(w), float(c)) for kind, w, c in lines if kind == "f"]
    return drawn or [(float(w), float(c)) for kind, w, c in lines if kind == "p"]


def wakeups_and_cpu(pid):
    switches = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    switches += int(line.split()[1])
    # CPU time in nanoseconds from the scheduler's own count (the clock ticks of
    # /proc/PID/stat resolve only 0.1 % of a core over ten seconds).
    cpu_ns = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                cpu_ns += int(f.read().split()[0])
        except FileNotFoundError:
            pass
    return switches, cpu_ns / 1e9


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def libraries(pid):
    """The shared libraries mapped into the process, by file name, sorted."""
    found = set()
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            parts = line.split(None, 5)
            if len(parts) == 6 and ".so" in os.path.basename(parts[5].strip()):
                found.add(os.path.basename(parts[5].strip()))
    return sorted(found)


def window_of(pid):
    for _ in range(100):
        r = subprocess.run(["xdotool", "search", "--pid", str(pid)], capture_output=True,
                           text=True)
        ids = r.stdout.split()
        if ids:
            return ids[-1]
        time.sleep(0.05)
    raise RuntimeError("no window")


def click(win, x, y):
    subprocess.run(["xdotool", "mousemove", "--window", win, str(x), str(y), "click", "1"],
                   check=True)


def key(win, name):
    subprocess.run(["xdotool", "key", "--window", win, name], check=True)


def window_stats(stamps, starts, span):
    """CPU per frame and gaps between frames over `span` seconds from the first frame after each
    start (the animation's length: a settled frame is not sent again, so later frames are none
    of its business)."""
    cpu, gaps = [], []
    for start in starts:
        after = [w for w, _ in stamps if w >= start]
        if not after:
            continue
        first = after[0]
        inside = [i for i, (w, _) in enumerate(stamps) if first <= w <= first + span]
        for a, b in zip(inside, inside[1:]):
            gaps.append((stamps[b][0] - stamps[a][0]) * 1000.0)
            cpu.append((stamps[b][1] - stamps[a][1]) * 1000.0)
    return cpu, gaps


def run_once(kinrow, size, probe, music, audio):
    width, height = size
    data = tempfile.mkdtemp(prefix="kinrow-measure-")
    try:
        if not music:
            headless(kinrow, data, ["tick 2", "wait 1", "click UIMenu/Options", "wait 0.5",
                                    "click UITipOptions/Music", "wait 0.3", "quit"])
        if os.path.exists(os.path.join(data, "kinrow.log")):
            os.remove(os.path.join(data, "kinrow.log"))
        stamps_path = os.path.join(data, "frames.txt")
        env = dict(os.environ, LD_PRELOAD=probe, FRAME_PROBE_OUT=stamps_path)
        if audio:
            env["SDL_AUDIODRIVER"] = audio
            env.setdefault("SDL_DISKAUDIOFILE", "/dev/null")
        game = subprocess.Popen([kinrow, "--data-dir", data, "--window", f"{width}x{height}",
                                 "--seed", "1"], env=env, stderr=subprocess.DEVNULL)
        try:
            win = window_of(game.pid)
            time.sleep(1.5)
            r = rects_cache[(kinrow, width, height)]
            dialog_starts, change_starts = [], []
            for _ in range(5):
                dialog_starts.append(time.monotonic())
                click(win, *to_window(r["options"], width, height))
                time.sleep(0.6)
                dialog_starts.append(time.monotonic())
                key(win, "Escape")
                time.sleep(0.6)
            change_starts.append(time.monotonic())
            click(win, *to_window(r["levels"], width, height))
            time.sleep(1.2)
            change_starts.append(time.monotonic())
            click(win, *to_window(r["bar"], width, height))
            time.sleep(2.5)
            s0, c0 = wakeups_and_cpu(game.pid)
            t0 = time.monotonic()
            time.sleep(10.0)
            s1, c1 = wakeups_and_cpu(game.pid)
            idle = time.monotonic() - t0
            rss = rss_mb(game.pid)
            libs = libraries(game.pid)
        finally:
            game.terminate()
            game.wait(timeout=10)
        stamps = frames(stamps_path)
        # A dialog opens or closes in 0.2 s; a screen change closes one screen and opens the next.
        dcpu, dgaps = window_stats(stamps, dialog_starts, 0.2)
        ccpu, cgaps = window_stats(stamps, change_starts, 0.4)
        with open(os.path.join(data, "kinrow.log")) as f:
            m = re.search(r"First frame drawn after (\d+) ms", f.read())
        return {
            "dialog_cpu_ms": statistics.mean(dcpu) if dcpu else float("nan"),
            "dialog_fps": 1000.0 / statistics.mean(dgaps) if dgaps else float("nan"),
            "dialog_gaps_over_20ms": sum(g > 20.0 for g in dgaps),
            "dialog_worst_gap_ms": max(dgaps, default=float("nan")),
            "change_cpu_ms": statistics.mean(ccpu) if ccpu else float("nan"),
            "change_worst_cpu_ms": max(ccpu, default=float("nan")),
            "change_gaps_over_20ms": sum(g > 20.0 for g in cgaps),
            "change_worst_gap_ms": max(cgaps, default=float("nan")),
            "idle_wakeups_per_s": (s1 - s0) / idle,
            "idle_cpu_percent": 100.0 * (c1 - c0) / idle,
            "first_paint_ms": int(m.group(1)) if m else -1,
            "rss_mb": rss,
            "libraries": len(libs),
            "library_names": libs,
        }
    finally:
        shutil.rmtree(data, ignore_errors=True)


rects_cache = {}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("builds", nargs="+", help="NAME=PATH to a kinrow binary")
    parser.add_argument("--sizes", default="518x921,1920x1080,2160x3840")
    parser.add_argument("--reps", type=int, default=3)
    parser.add_argument("--music", action="store_true", help="leave the music on")
    parser.add_argument("--audio", default="", help="SDL_AUDIODRIVER for the game (dummy, or disk)")
    parser.add_argument("--maps", action="store_true",
                        help="print the shared libraries each build maps while idle")
    args = parser.parse_args()
    builds = [b.split("=", 1) for b in args.builds]
    sizes = [tuple(map(int, s.split("x"))) for s in args.sizes.split(",")]
    probe = probe_library()
    for _, path in builds:
        for width, height in sizes:
            rects_cache[(path, width, height)] = rects(path, width, height)
    results = {}
    for rep in range(args.reps):
        for size in sizes:
            for name, path in builds:
                r = run_once(path, size, probe, args.music, args.audio)
                names = r.pop("library_names")
                if args.maps and rep == 0:
                    print(f"{name} {size[0]}x{size[1]} maps {len(names)} libraries: " +
                          " ".join(names), flush=True)
                results.setdefault((name, size), []).append(r)
                print(f"rep {rep} {name} {size[0]}x{size[1]} " +
                      " ".join(f"{k}={v:.2f}" if isinstance(v, float) else f"{k}={v}"
                               for k, v in r.items()), flush=True)
    print("\nmedians")
    for (name, size), runs in results.items():
        keys = runs[0].keys()
        print(f"{name} {size[0]}x{size[1]} " + " ".join(
            f"{k}={statistics.median(r[k] for r in runs):.2f}" for k in keys), flush=True)


if __name__ == "__main__":
    sys.exit(main())
