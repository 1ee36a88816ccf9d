#!/usr/bin/env python3
"""The appearance's two figures, in a real window (run under Xvfb):

  first-paint  the menu's first paint with a settings portal answering on a private session bus
               against no session bus at all, alternated, REPS runs each; the medians (the
               game's "First frame drawn after N ms" line)
  change       the settings portal turning dark while the options dialog opens: the time from
               the signal to the next frame, and the longest gap between frames while the dialog
               opens (frames stamped by frame_probe.c)

    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" scripts/measure/appearance_figures.py \\
        first-paint build/src/app/kinrow [--reps 10]
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" scripts/measure/appearance_figures.py \\
        change build/src/app/kinrow [--size 540x960] [--reps 5]

Needs dbus-daemon and Debian's Python with python3-dbus and python3-gi (the stand-in portal is
tests/support/mock_portal.py).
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

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import window_figures as wf  # noqa: E402

MOCK = os.path.join(HERE, "..", "..", "tests", "support", "mock_portal.py")
PYTHON = "/usr/bin/python3"


def start_bus():
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                               "--print-address=1"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    return daemon, daemon.stdout.readline().strip()


def start_portal(address, *args):
    portal = subprocess.Popen([PYTHON, MOCK, *args], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True,
                              env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address))
    if portal.stdout.readline().strip() != "ready":
        sys.exit("the stand-in portal did not start")
    return portal


def stop_portal(portal):
    portal.stdin.write("quit\n")
    portal.stdin.flush()
    portal.wait()


def first_paint(kinrow, address, bus):
    data = tempfile.mkdtemp(prefix="kinrow-appearance-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy",
               DBUS_SESSION_BUS_ADDRESS=address if bus else "unix:path=/nonexistent/bus")
    game = subprocess.Popen([kinrow, "--data-dir", data, "--window", "540x960"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    found = (None, None)
    for _ in range(250):
        time.sleep(0.02)
        try:
            with open(os.path.join(data, "kinrow.log")) as f:
                text = f.read()
        except OSError:
            continue
        paint = re.search(r"First frame drawn after (\d+) ms", text)
        look = re.search(r"Appearance: (\w+)", text)
        if paint and look:
            found = (int(paint.group(1)), look.group(1))
            break
    game.terminate()
    game.wait()
    shutil.rmtree(data, ignore_errors=True)
    return found


def run_first_paint(args):
    daemon, address = start_bus()
    portal = start_portal(address, "--color-scheme", "1")
    with_portal, without = [], []
    for _ in range(args.reps):
        for bus, into in ((True, with_portal), (False, without)):
            ms, look = first_paint(args.kinrow, address, bus)
            into.append(ms)
            print(("portal" if bus else "no bus"), ms, "ms", look, flush=True)
    stop_portal(portal)
    daemon.terminate()
    a, b = statistics.median(with_portal), statistics.median(without)
    print(f"median first paint: portal {a:.1f} ms, no bus {b:.1f} ms, difference {a - b:.1f} ms")


def run_change(args):
    probe = wf.probe_library()
    daemon, address = start_bus()
    with tempfile.TemporaryDirectory() as d:
        out = subprocess.run([args.kinrow, "--headless", "--data-dir", d, "--seed", "1",
                              "--window", args.size, "--script", "-"],
                             input="tick 2\nwait 1\ndump UIMenu/Options\nquit\n",
                             capture_output=True, text=True, check=True).stdout
    r = json.loads(out.splitlines()[0])["wrect"]
    x, y = round(r["x"] + r["w"] / 2), round(r["y"] + r["h"] / 2)
    for rep in range(args.reps):
        portal = start_portal(address, "--color-scheme", "0")
        data = tempfile.mkdtemp(prefix="kinrow-appearance-")
        stamps = os.path.join(data, "frames.txt")
        env = dict(os.environ, LD_PRELOAD=probe, FRAME_PROBE_OUT=stamps, SDL_AUDIODRIVER="dummy",
                   DBUS_SESSION_BUS_ADDRESS=address)
        game = subprocess.Popen([args.kinrow, "--data-dir", data, "--window", args.size], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        win = wf.window_of(game.pid)
        time.sleep(1.5)
        clicked = time.monotonic()
        wf.click(win, x, y)
        time.sleep(0.06)  # the dialog's opening is under way
        sent = time.monotonic()
        portal.stdin.write("set color-scheme 1\n")
        portal.stdin.flush()
        portal.stdout.readline()
        time.sleep(0.8)
        game.terminate()
        game.wait()
        stop_portal(portal)
        frames = [wall for wall, _ in wf.frames(stamps)]
        with open(os.path.join(data, "kinrow.log")) as f:
            changed = "Appearance changed: dark" in f.read()
        shutil.rmtree(data, ignore_errors=True)
        after = [t for t in frames if t >= sent]
        span = [t for t in frames if clicked <= t <= clicked + 0.5]
        gaps = [(b - a) * 1000.0 for a, b in zip(span, span[1:])]
        print(f"{args.size} run {rep}: next frame {(after[0] - sent) * 1000.0:.1f} ms after the "
              f"signal, longest gap while the dialog opens {max(gaps):.1f} ms, "
              f"logged: {changed}", flush=True)
    daemon.terminate()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("figure", choices=["first-paint", "change"])
    parser.add_argument("kinrow")
    parser.add_argument("--reps", type=int, default=10)
    parser.add_argument("--size", default="540x960")
    args = parser.parse_args()
    run_first_paint(args) if args.figure == "first-paint" else run_change(args)


if __name__ == "__main__":
    main()
