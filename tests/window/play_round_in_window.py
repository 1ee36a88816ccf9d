#!/usr/bin/env python3
"""Plays a round of level 1 in a real X window, as a player with a mouse would.

Starts Xvfb and `kinrow` in a window with a fresh data dir, clicks Levels, level 1 and empty
cells with xdotool at the controls' window positions, and after each click leaves the window
alone: the computer must answer and the result dialog must open with no further input. The
controls' positions come from the game itself: a headless `dump` laid out for the window's own
size gives their window rects (`wrect`), never fixed pixels. Ends with a screenshot of the
window, which must not be blank; with --compare it must also equal, pixel for pixel, the
headless screenshot of the same round played at the same size.

    play_round_in_window.py KINROW [--window WxH] [--compare] [--keep DIR]

Exit codes: 0 passed, 1 failed (with the reason and the log's tail), 77 skipped because Xvfb or
xdotool is not available here.
"""
import argparse
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import Failure, GameWindow, log_time, run_test, centre  # noqa: E402

# The computer answers 0.5 s after the player's move and the result dialog opens 0.5 s after the
# round ends; anything far beyond that means the loop waited for input it did not need.
ANSWER_LIMIT = 3.0


def window_rects(kinrow, data_dir, size):
    """Window rects of the menu's Levels button, level 1's bar and level 1's cells in a window of
    `size` pixels."""
    script = "\n".join([
        "tick 2", "wait 1", "dump UIMenu/Levels", "click UIMenu/Levels", "wait 1",
        "dump UILevel/Bars/0", "click UILevel/Bars/0", "wait 1.5", "dump UIGame/Board", "quit",
    ]) + "\n"
    out = subprocess.run([kinrow, "--headless", "--data-dir", data_dir, "--seed", "1",
                          "--window", f"{size[0]}x{size[1]}", "--script", "-"], input=script,
                         capture_output=True, text=True, timeout=60, check=True).stdout.splitlines()
    levels, bar, board = (json.loads(line) for line in out[:3])
    cells = [child["wrect"] for child in board["children"]]
    return levels["wrect"], bar["wrect"], cells


def headless_shot(kinrow, data_dir, size, seed, moves, path):
    """The headless screenshot, at `size`, of level 1 played with O's `moves` on `seed`."""
    lines = ["wait 1", "click UIMenu/Levels", "wait 1", "click UILevel/Bars/0", "wait 1.5"]
    for cell in moves:
        lines += [f"click UIGame/Board/{cell}", "wait 1"]
    lines += ["wait 2", "hover", f"screenshot {path}", "quit"]
    subprocess.run([kinrow, "--headless", "--data-dir", data_dir, "--seed", seed, "--window",
                    f"{size[0]}x{size[1]}", "--script", "-"], input="\n".join(lines) + "\n",
                   capture_output=True, text=True, timeout=120, check=True)


def window_pixels_varied(game):
    """Takes an XWD screenshot of the window; True when it shows more than a flat colour."""
    shot = game.screenshot()
    colours = set()
    for y in range(0, shot.height, 7):
        colours.update(shot.row(y, 7))
    return len(colours) > 8, shot.width, shot.height


def play(kinrow, size, compare_shot, work):
    game = GameWindow(kinrow, os.path.join(work, "data"), size)
    watch = game.watch
    try:
        with game:
            width, height = game.size()
            levels, bar, cells = window_rects(kinrow, os.path.join(work, "probe"), (width, height))
            moves = []
            code = play_round(game, watch, levels, bar, cells, moves)
            if code == 0 and compare_shot:
                from window_matches_screenshot import compare, read_png, read_window
                game.point_at(2, 2)
                time.sleep(1.0)
                shot = os.path.join(work, "round.png")
                headless_shot(kinrow, os.path.join(work, "replay"), (width, height), game.seed,
                              moves, shot)
                compare(f"level 1 played at {width}x{height}", read_window(game), read_png(shot))
            return code
    except Failure as failure:
        print(f"FAILED at {size}: {failure}\n--- log tail ---\n{watch.tail()}", file=sys.stderr)
        return 1


def play_round(game, watch, levels, bar, cells, moves):
    width, height = game.size()
    time.sleep(0.8)  # the menu's opening animation
    game.click(centre(levels))
    time.sleep(0.8)
    game.click(centre(bar))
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
            game.click(centre(cells[cell]))
            moves.append(cell)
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
    varied, shot_w, shot_h = window_pixels_varied(game)
    if not varied:
        raise Failure("the window's screenshot is blank")
    print(f"window {width}x{height}: computer answered after "
          + ", ".join(f"{a:.3f}" for a in answers)
          + f" s; result dialog {result_delay:.3f} s after the round ended; "
          + f"{watch.lines[result].split('] ')[-1]}; screenshot {shot_w}x{shot_h} not blank")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kinrow")
    parser.add_argument("--window", default="540x960")
    parser.add_argument("--compare", action="store_true",
                        help="compare the window with the headless screenshot of the same round")
    parser.add_argument("--keep", help="work in this dir and keep it")
    args = parser.parse_args()
    return run_test(play, args.keep, args.kinrow, args.window, args.compare)


if __name__ == "__main__":
    sys.exit(main())
