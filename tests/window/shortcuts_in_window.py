#!/usr/bin/env python3
"""The desktop shortcuts in a real X window, pressed with xdotool as a keyboard player would.

Starts Xvfb (a screen larger than the window) and `kinrow` in a window of --window WxH with a
fresh data dir, then:
  - Enter at start, with no Tab first, opens the level list (the menu's first button, Levels,
    has the focus);
  - Escape brings the menu back: the window shows what it showed at start, but for the focus
    ring around Levels (where the headless `dump` puts that button for this window size);
  - F1 opens the help and Escape closes only the help: the menu is there again exactly as it
    was, and the game did not ask to go to the background (the display has no window manager,
    so the test watches for that request itself; Escape on the menu alone, at the end, must make
    one, which shows the watch would have seen it);
  - F11 makes the window cover the screen and F11 again gives it back its size, and the menu
    exactly as before.
Every step waits on a log line, the window's geometry or its picture, each within a time limit.

    shortcuts_in_window.py KINROW [--window WxH] [--keep DIR]

With --keep, an XWD screenshot of every step is left in DIR. Exit codes: 0 passed, 1 failed
(with the reason and the log's tail), 77 skipped because Xvfb, xdotool, xwd or libX11 is not
available here.
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import Failure, GameWindow, Unavailable, run_test, xdotool  # noqa: E402

SCREEN = (2560, 1440)  # larger than every window size tested, and of another shape
STEP_LIMIT = 5.0  # seconds a step may take to show on screen
RING_MARGIN = 12  # pixels around a button that its focus ring may cover


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


class IconifyWatch:
    """Counts the requests to iconify a window (a WM_CHANGE_STATE message asking for the iconic
    state, sent to the root window) that a window manager would receive: how a game in an X
    window goes to the background."""
    CLIENT_MESSAGE = 33
    ICONIC_STATE = 3
    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    def __init__(self, display):
        path = ctypes.util.find_library("X11")
        if not path:
            raise Unavailable("libX11 is not available here")
        x = self.x = ctypes.CDLL(path)
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.handle = x.XOpenDisplay(display.encode())
        if not self.handle:
            raise Failure(f"the display {display} could not be opened to watch it")
        self.atom = x.XInternAtom(self.handle, b"WM_CHANGE_STATE", 0)
        x.XSelectInput(self.handle, x.XDefaultRootWindow(self.handle),
                       self.SUBSTRUCTURE_NOTIFY_MASK)
        x.XSync(self.handle, 0)
        self.requests = 0

    def count(self):
        """The requests seen so far."""
        event = _XEvent()
        while self.x.XPending(self.handle):
            self.x.XNextEvent(self.handle, ctypes.byref(event))
            message = event.client
            if (event.type == self.CLIENT_MESSAGE and message.message_type == self.atom
                    and message.l[0] == self.ICONIC_STATE):
                self.requests += 1
        return self.requests

    def close(self):
        if self.handle:
            self.x.XCloseDisplay(self.handle)
            self.handle = None


def levels_rect(kinrow, data_dir, size):
    """The window rect of the menu's Levels button in a window of `size` pixels."""
    out = subprocess.run([kinrow, "--headless", "--data-dir", data_dir, "--seed", "1",
                          "--window", f"{size[0]}x{size[1]}", "--script", "-"],
                         input="tick 2\nwait 1\ndump UIMenu/Levels\nquit\n", capture_output=True,
                         text=True, timeout=60, check=True).stdout
    return json.loads(out.splitlines()[0])["wrect"]


def rows(shot):
    return [shot.pixels[y * shot.stride:y * shot.stride + shot.width * 4]
            for y in range(shot.height)]


def changed_box(a, b):
    """(left, top, right, bottom) of the pixels that differ between two screenshots of one
    size, or None where they are the same."""
    box = None
    for y, (ra, rb) in enumerate(zip(rows(a), rows(b))):
        if ra == rb:
            continue
        left = next(i for i in range(0, len(ra), 4) if ra[i:i + 4] != rb[i:i + 4]) // 4
        right = next(i for i in range(len(ra) - 4, -1, -4) if ra[i:i + 4] != rb[i:i + 4]) // 4
        box = (left, y, right, y) if box is None else (min(box[0], left), box[1],
                                                       max(box[2], right), y)
    return box


def varied(shot):
    colours = set()
    for y in range(0, shot.height, 9):
        colours.update(shot.row(y, 9))
    return len(colours) > 8


class Steps:
    """The game's window and what the test saw of it; `keep` takes the screenshots."""

    def __init__(self, game, keep):
        self.game, self.keep, self.shots = game, keep, 0
        self.started = time.monotonic()

    def wait_picture(self, ok, what):
        """Waits until the window shows a picture for which `ok(shot)` holds; that picture."""
        deadline = time.monotonic() + STEP_LIMIT
        while True:
            shot = self.game.screenshot()
            if ok(shot):
                return shot
            if time.monotonic() > deadline:
                self.save(what + " not shown")
                raise Failure(f"the window did not show {what} within {STEP_LIMIT} s")
            time.sleep(0.05)

    def settled(self, what, ok=lambda shot: True):
        """Waits until the window's picture holds still (and `ok`); that picture."""
        previous = [None]

        def still(shot):
            same = previous[0] is not None and previous[0].pixels == shot.pixels and ok(shot)
            previous[0] = shot
            return same
        shot = self.wait_picture(still, what)
        self.save(what)
        return shot

    def wait_size(self, size, what):
        deadline = time.monotonic() + STEP_LIMIT
        while self.game.size() != size:
            if time.monotonic() > deadline:
                raise Failure(f"{what}: the window is {self.game.size()}, not {size}, after "
                              f"{STEP_LIMIT} s")
            time.sleep(0.05)

    def save(self, what):
        if not self.keep:
            return
        self.shots += 1
        name = f"{self.shots}-{what.replace(' ', '-')}.xwd"
        with open(os.path.join(self.keep, name), "wb") as f:
            subprocess.run(["xwd", "-silent", "-root"], stdout=f, timeout=20,
                           env=dict(os.environ, DISPLAY=self.game.display))


def press(kinrow, size, keep, work):
    data_dir = os.path.join(work, "data")
    game = GameWindow(kinrow, data_dir, size, tools=("Xvfb", "xdotool", "xwd"),
                      screen=f"{SCREEN[0]}x{SCREEN[1]}")
    try:
        with game:
            watch = IconifyWatch(game.display)
            try:
                return steps(game, Steps(game, keep), watch,
                             levels_rect(kinrow, os.path.join(work, "probe"), game.size()))
            finally:
                watch.close()
    except Failure as failure:
        print(f"FAILED at {size}: {failure}\n--- log tail ---\n{game.watch.tail()}",
              file=sys.stderr)
        return 1


def steps(game, s, watch, levels):
    log = game.watch
    size = game.size()
    # The pointer is left in the screen's corner, outside the window (a control under it would
    # show as hovered).
    xdotool(game.display, "mousemove", "0", "0")
    start = s.settled("menu at start")

    # Enter with no Tab first: the focused first button, Levels, opens the level list.
    after = len(log.lines)
    game.key("Return")
    log.wait_for(r"CreatBars level id = 1,", after, STEP_LIMIT, "level list after Enter")
    s.settled("level list", lambda shot: shot.pixels != start.pixels)

    # Escape: the menu as at start, its Levels button now with the focus ring.
    x0, y0 = levels["x"] - RING_MARGIN, levels["y"] - RING_MARGIN
    x1, y1 = levels["x"] + levels["w"] + RING_MARGIN, levels["y"] + levels["h"] + RING_MARGIN

    def menu_with_ring(shot):
        box = changed_box(start, shot)
        return box is not None and x0 <= box[0] and y0 <= box[1] and box[2] < x1 and box[3] < y1
    game.key("Escape")
    menu = s.settled("menu after Escape", menu_with_ring)

    # F1 opens the help; Escape closes the help alone.
    after = len(log.lines)
    game.key("F1")
    log.wait_for(r"\] Help opened$", after, STEP_LIMIT, "help after F1")
    s.settled("help", lambda shot: shot.pixels != menu.pixels)
    after = len(log.lines)
    game.key("Escape")
    log.wait_for(r"\] Help closed$", after, STEP_LIMIT, "help closing after Escape")
    s.settled("menu after the help", lambda shot: shot.pixels == menu.pixels)
    if watch.count():
        raise Failure("Escape on the help sent the game to the background")

    # F11: the whole screen; F11 again: the window's own size, the menu as it was.
    game.key("F11")
    s.wait_size(SCREEN, "F11")
    full = s.settled("full screen", lambda shot: (shot.width, shot.height) == SCREEN)
    if not varied(full):
        raise Failure("the full-screen window is blank")
    game.key("F11")
    s.wait_size(size, "F11 again")
    s.settled("window again", lambda shot: shot.pixels == menu.pixels)

    # The watch sees the request that Escape on the menu makes.
    game.key("Escape")
    deadline = time.monotonic() + STEP_LIMIT
    while not watch.count():
        if time.monotonic() > deadline:
            raise Failure("Escape on the menu made no request to go to the background")
        time.sleep(0.05)
    print(f"window {size[0]}x{size[1]}: Enter opened the level list, Escape the menu, F1 the "
          f"help and Escape closed it alone; F11 covered the {SCREEN[0]}x{SCREEN[1]} screen and "
          f"gave the window back; {time.monotonic() - s.started:.1f} s")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kinrow")
    parser.add_argument("--window", default="540x960")
    parser.add_argument("--keep", help="work in this dir and keep it, with the screenshots")
    args = parser.parse_args()
    return run_test(lambda kinrow, size, work: press(kinrow, size, args.keep, work), args.keep,
                    args.kinrow, args.window)


if __name__ == "__main__":
    sys.exit(main())
