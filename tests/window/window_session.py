"""What the window tests share: a game in a real X window on an Xvfb display of its own, driven
with xdotool and read back with xwd, and its log watched as it grows."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77  # the exit code CTest takes as "skipped"


class Failure(Exception):
    pass


class Unavailable(Exception):
    """The tools a window test needs are not on this machine."""


def centre(wrect):
    """The window pixel at the centre of a window rect (`wrect` of a dump)."""
    return round(wrect["x"] + wrect["w"] / 2.0), round(wrect["y"] + wrect["h"] / 2.0)


def start_xvfb(screen="2000x2000"):
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        return None, None
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen + "x24",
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


class XwdImage:
    """An XWD screenshot of a window, 32 bits a pixel."""

    def __init__(self, display, window):
        shot = subprocess.run(["xwd", "-silent", "-id", window], capture_output=True,
                              timeout=20, env=dict(os.environ, DISPLAY=display))
        if shot.returncode != 0 or len(shot.stdout) < 100:
            raise Failure("xwd could not take a screenshot of the window")
        data = shot.stdout
        fields = struct.unpack(">25I", data[:100])
        header, self.width, self.height, byte_order = fields[0], fields[4], fields[5], fields[7]
        bits, self.stride, self.masks, ncolors = fields[11], fields[12], fields[14:17], fields[19]
        if bits != 32:
            raise Failure(f"unexpected screenshot format ({bits} bits a pixel)")
        self.pixels = data[header + ncolors * 12:]
        self.order = "<" if byte_order == 0 else ">"

    def row(self, y, step=1):
        """The (r, g, b) of every `step`-th pixel of row y."""
        start = y * self.stride
        values = struct.unpack(f"{self.order}{self.width}I",
                               self.pixels[start:start + self.width * 4])[::step]
        shifts = [(m & -m).bit_length() - 1 for m in self.masks]
        return [tuple((v & m) >> s for m, s in zip(self.masks, shifts)) for v in values]


class GameWindow:
    """`kinrow` in a window of `size` on a display (a `screen` of WxH) of its own, with a fresh
    data dir: on entry the display starts, the game's first frame is awaited and its window
    found; on exit the game and the display end. Raises Unavailable where one of `tools` is
    missing."""

    def __init__(self, kinrow, data_dir, size, seed="7", tools=("Xvfb", "xdotool"),
                 screen="2000x2000"):
        self.tools = tools
        self.seed = seed
        self.screen = screen
        self.command = [kinrow, "--data-dir", data_dir, "--seed", seed, "--window", size,
                        "--log-level", "warn"]
        self.watch = LogWatch(os.path.join(data_dir, "kinrow.log"))
        self.xvfb = self.game = self.display = self.window = None

    def __enter__(self):
        if not all(shutil.which(tool) for tool in self.tools):
            names = ", ".join(self.tools[:-1]) + " or " + self.tools[-1]
            raise Unavailable(names + " is not available here")
        self.xvfb, self.display = start_xvfb(self.screen)
        if not self.xvfb:
            raise Unavailable("Xvfb did not start here")
        try:
            env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
            env.pop("SDL_VIDEODRIVER", None)
            self.game = subprocess.Popen(self.command, env=env, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.PIPE)
            self.watch.wait_for(r"First frame drawn", 0, 20, "first frame")
            found = xdotool(self.display, "search", "--sync", "--onlyvisible", "--pid",
                            str(self.game.pid))
            self.window = found.stdout.split()[0] if found.stdout.split() else None
            if not self.window:
                raise Failure("the game's window was not found")
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        if self.game:
            self.game.terminate()
            try:
                self.game.wait(5)
            except subprocess.TimeoutExpired:
                self.game.kill()
            self.game = None
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(5)
            self.xvfb = None

    def size(self):
        geometry = xdotool(self.display, "getwindowgeometry", "--shell", self.window).stdout
        return (int(re.search(r"WIDTH=(\d+)", geometry).group(1)),
                int(re.search(r"HEIGHT=(\d+)", geometry).group(1)))

    def click(self, point):
        click(self.display, self.window, point)

    def key(self, name):
        xdotool(self.display, "key", "--window", self.window, name)

    def point_at(self, x, y):
        xdotool(self.display, "mousemove", "--window", self.window, str(x), str(y))

    def screenshot(self):
        return XwdImage(self.display, self.window)


def run_test(test, keep, *args):
    """Runs test(*args, work) in `keep` (kept) or a dir of its own, as an exit code: 0 passed,
    1 failed (with the reason and the log's tail), SKIP where a tool is missing."""
    def attempt(work):
        try:
            return test(*args, work)
        except Unavailable as why:
            print(f"SKIPPED: {why}; the window test cannot run", file=sys.stderr)
            return SKIP
    if keep:
        os.makedirs(keep, exist_ok=True)
        return attempt(keep)
    with tempfile.TemporaryDirectory(prefix="kinrow-window-") as work:
        return attempt(work)
