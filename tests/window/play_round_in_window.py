#!/usr/bin/env python3
"""Plays a round of level 1 in a real X window, as a player with a mouse would.

Starts Xvfb and `kinrow` in a window with a fresh data dir, clicks Levels, level 1 and empty
cells with xdotool at the controls' window positions, and after each click leaves the window
alone: the computer must answer and the result dialog must open with no further input. The
controls' positions come from the game itself (a headless `dump` gives their canvas rects) mapped
through the window's size, never from fixed pixels. Ends with a screenshot of the window, which
must not be blank.

    play_round_in_window.py KINROW [--window WxH] [--keep DIR]

Exit codes: 0 passed, 1 failed (with the reason and the log's tail), 77 skipped because Xvfb or
xdotool is not available here.
"""
import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

CANVAS = (720.0, 1280.0)
SKIP = 77
# The computer answers 0.5 s after the player's move and the result dialog opens 0.5 s after the
# round ends; anything far beyond that means the loop waited for input it did not need.
ANSWER_LIMIT = 3.0


class Failure(Exception):
    pass


def canvas_rects(kinrow, data_dir):
    """Canvas rects of the menu's Levels button, level 1's bar and level 1's cells."""
    script = "\n".join([
        "tick 2", "wait 1", "dump UIMenu/Levels", "click UIMenu/Levels", "wait 1",
        "dump UILevel/Bars/0", "click UILevel/Bars/0", "wait 1.5", "dump UIGame/Board", "quit",
    ]) + "\n"
    out = subprocess.run([kinrow, "--headless", "--data-dir", data_dir, "--seed", "1",
                          "--script", "-"], input=script, capture_output=True, text=True,
                         timeout=60, check=True).stdout.splitlines()
    levels, bar, board = (json.loads(line) for line in out[:3])
    cells = [child["rect"] for child in board["children"]]
    return levels["rect"], bar["rect"], cells


def to_window(rect, width, height):
    """The window pixel at the centre of a canvas rect (canvas y up, window y down)."""
    scale = min(width / CANVAS[0], height / CANVAS[1])
    off_x = (width - CANVAS[0] * scale) / 2.0
    off_y = (height - CANVAS[1] * scale) / 2.0
    cx = rect["x"] + rect["w"] / 2.0
    cy = rect["y"] + rect["h"] / 2.0
    return round(off_x + cx * scale), round(off_y + (CANVAS[1] - cy) * scale)


def start_xvfb():
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        return None, None
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "2000x2000x24",
                             "-nolisten", "tcp"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_fd)
    if not number.strip():
        proc.kill()
        return None, None
    return proc, ":" + number.decode().strip()


class LogWatch:
    """Reads the game's log as it grows."""

    def __init__(self, path):
        self.path = path
        self.lines = []

    def refresh(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                self.lines = f.read().splitlines()
        except FileNotFoundError:
            self.lines = []

    def wait_for(self, pattern, after, limit, what):
        """Waits until a line matching `pattern` appears past line `after`; its index."""
        deadline = time.monotonic() + limit
        regex = re.compile(pattern)
        while time.monotonic() < deadline:
            self.refresh()
            for i in range(after, len(self.lines)):
                if regex.search(self.lines[i]):
                    return i
            time.sleep(0.02)
        raise Failure(f"no {what} within {limit} s without input")

    def tail(self, n=25):
        self.refresh()
        return "\n".join(self.lines[-n:])


def log_time(line):
    match = re.match(r"\[\d{4}-\d\d-\d\d (\d\d):(\d\d):(\d\d)\.(\d{3})\]", line)
    if not match:
        return None
    h, m, s, ms = (int(g) for g in match.groups())
    return h * 3600 + m * 60 + s + ms / 1000.0


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, timeout=20)


def click(display, window, point):
    xdotool(display, "mousemove", "--window", window, str(point[0]), str(point[1]))
    time.sleep(0.05)
    xdotool(display, "click", "1")


def window_pixels_varied(display, window):
    """Takes an XWD screenshot of the window; True when it shows more than a flat colour."""
    shot = subprocess.run(["xwd", "-silent", "-id", window], capture_output=True, timeout=20,
                          env=dict(os.environ, DISPLAY=display))
    if shot.returncode != 0 or len(shot.stdout) < 100:
        raise Failure("xwd could not take a screenshot of the window")
    data = shot.stdout
    header_size, = struct.unpack(">I", data[:4])
    fields = struct.unpack(">25I", data[:100])
    width, height, bits_per_pixel, bytes_per_line, ncolors = (
        fields[4], fields[5], fields[11], fields[12], fields[19])
    if bits_per_pixel != 32:
        raise Failure(f"unexpected screenshot format ({bits_per_pixel} bits a pixel)")
    pixels = data[header_size + ncolors * 12:]
    colours = set()
    for y in range(0, height, 7):
        row = pixels[y * bytes_per_line:(y + 1) * bytes_per_line]
        for x in range(0, width, 7):
            colours.add(row[x * 4:x * 4 + 3])
    return len(colours) > 8, width, height


def play(kinrow, size, work):
    data_dir = os.path.join(work, "data")
    levels, bar, cells = canvas_rects(kinrow, os.path.join(work, "probe"))
    xvfb, display = start_xvfb()
    if not xvfb:
        print("SKIPPED: Xvfb or xdotool is not available here; the window test cannot run",
              file=sys.stderr)
        return SKIP
    game = None
    watch = LogWatch(os.path.join(data_dir, "kinrow.log"))
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        game = subprocess.Popen([kinrow, "--data-dir", data_dir, "--seed", "7", "--window",
                                 size, "--log-level", "warn"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        watch.wait_for(r"First frame drawn", 0, 20, "first frame")
        found = xdotool(display, "search", "--sync", "--onlyvisible", "--pid", str(game.pid))
        window = found.stdout.split()[0] if found.stdout.split() else None
        if not window:
            raise Failure("the game's window was not found")
        geometry = xdotool(display, "getwindowgeometry", "--shell", window).stdout
        width = int(re.search(r"WIDTH=(\d+)", geometry).group(1))
        height = int(re.search(r"HEIGHT=(\d+)", geometry).group(1))

        time.sleep(0.8)  # the menu's opening animation
        click(display, window, to_window(levels, width, height))
        time.sleep(0.8)
        click(display, window, to_window(bar, width, height))
        start = watch.wait_for(r"StartGame DataStats\.Instance\.playTimes = ", 0, 5,
                               "round start after clicking level 1")
        taken = set()
        after = start
        x_opens = "state = playerX_turn" in watch.lines[start]
        answers = []
        while True:
            if x_opens:
                x_opens = False
            else:
                time.sleep(0.3)  # the player takes a moment
                cell = next(i for i in range(len(cells)) if i not in taken)
                click(display, window, to_window(cells[cell], width, height))
                moved = watch.wait_for(rf"Player O turn, play on cell {cell}$", after, 5,
                                       f"move on cell {cell} after the click")
                taken.add(cell)
                after = moved
                ended = watch.wait_for(r"OnRoundFinish DataBoard\.Instance\.isEnd ", after, 5,
                                       "round check after the player's move")
                after = ended
                if "isEnd True" in watch.lines[ended]:
                    break
            answer = watch.wait_for(r"AI X turn, play on cell -?\d+$", after, ANSWER_LIMIT,
                                    "computer move")
            answers.append(log_time(watch.lines[answer]) - log_time(watch.lines[after]))
            taken.add(int(watch.lines[answer].rsplit(" ", 1)[1]))
            after = watch.wait_for(r"OnRoundFinish DataBoard\.Instance\.isEnd ", answer, 5,
                                   "round check after the computer's move")
            if "isEnd True" in watch.lines[after]:
                break
        end = after
        result = watch.wait_for(r"gameResult\.winSide = ", end, ANSWER_LIMIT, "result dialog")
        result_delay = log_time(watch.lines[result]) - log_time(watch.lines[end])
        time.sleep(0.6)  # the result dialog's opening animation
        varied, shot_w, shot_h = window_pixels_varied(display, window)
        if not varied:
            raise Failure("the window's screenshot is blank")
        print(f"window {width}x{height}: computer answered after "
              + ", ".join(f"{a:.3f}" for a in answers)
              + f" s; result dialog {result_delay:.3f} s after the round ended; "
              + f"{watch.lines[result].split('] ')[-1]}; screenshot {shot_w}x{shot_h} not blank")
        return 0
    except Failure as failure:
        print(f"FAILED at {size}: {failure}\n--- log tail ---\n{watch.tail()}", file=sys.stderr)
        return 1
    finally:
        if game:
            game.terminate()
            try:
                game.wait(5)
            except subprocess.TimeoutExpired:
                game.kill()
        xvfb.terminate()
        xvfb.wait(5)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kinrow")
    parser.add_argument("--window", default="540x960")
    parser.add_argument("--keep", help="work in this dir and keep it")
    args = parser.parse_args()
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
        return play(args.kinrow, args.window, args.keep)
    with tempfile.TemporaryDirectory(prefix="kinrow-window-") as work:
        return play(args.kinrow, args.window, work)


if __name__ == "__main__":
    sys.exit(main())
