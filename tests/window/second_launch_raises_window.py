#!/usr/bin/env python3
"""A second `kinrow` on the data dir of a game running in a real X window asks that game to
bring its window to the front, says so and exits with code 1, leaving the store alone; a file of
the socket's name that the game did not make is neither used nor removed.

    second_launch_raises_window.py KINROW [--keep DIR]

Exit codes: 0 passed, 1 failed (with the reason and the log's tail), 77 skipped because Xvfb or
xdotool is not available here.
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import Failure, GameWindow, run_test  # noqa: E402

SOCKET = "kinrow.raise"


def second_launch(kinrow, data_dir, display):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    return subprocess.run([kinrow, "--data-dir", data_dir], capture_output=True, text=True,
                          timeout=30, env=env)


def raises(kinrow, work):
    data_dir = os.path.join(work, "raised")
    with GameWindow(kinrow, data_dir, "540x960") as game:
        store = open(os.path.join(data_dir, "prefs.sqlite3"), "rb").read()
        second = second_launch(kinrow, data_dir, game.display)
        if second.returncode != 1:
            raise Failure(f"the second launch exited with {second.returncode}: {second.stderr}")
        if "already running" not in second.stderr or "brought to the front" not in second.stderr:
            raise Failure(f"the second launch said: {second.stderr!r}")
        game.watch.wait_for(r"A second launch asked for the window: it is raised", 0, 5, "raise")
        if open(os.path.join(data_dir, "prefs.sqlite3"), "rb").read() != store:
            raise Failure("the second launch changed the store")
        if game.game.poll() is not None:
            raise Failure("the running game ended")
    if os.path.exists(os.path.join(data_dir, SOCKET)):
        raise Failure("the game left its socket behind")


def planted(kinrow, work):
    data_dir = os.path.join(work, "planted")
    os.makedirs(data_dir)
    path = os.path.join(data_dir, SOCKET)
    with open(path, "w") as f:
        f.write("not a socket\n")
    with GameWindow(kinrow, data_dir, "540x960") as game:
        game.watch.wait_for(r"A second launch cannot raise this window: .*is not the game's socket",
                            0, 5, "refusal of the planted file")
        second = second_launch(kinrow, data_dir, game.display)
        if second.returncode != 1 or "brought to the front" in second.stderr:
            raise Failure(f"the second launch ({second.returncode}) said: {second.stderr!r}")
    if open(path).read() != "not a socket\n":
        raise Failure("the planted file was changed")


def run(kinrow, work):
    try:
        raises(kinrow, work)
        planted(kinrow, work)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print("a second launch raised the running window; a planted file was left alone")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("kinrow")
    parser.add_argument("--keep")
    args = parser.parse_args()
    return run_test(run, args.keep, args.kinrow)


if __name__ == "__main__":
    sys.exit(main())
