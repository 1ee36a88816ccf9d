#!/usr/bin/env python3
"""Plays the same scripted sessions on two builds of kinrow, headless, and diffs what they leave:
the debug log (timestamps taken off), the stored records and the automation answers.

    scripts/measure/replay_sessions.py OLD_KINROW NEW_KINROW [--seed N] [--keep DIR]
                                       [--without-helpers]

Each build gets a fresh data dir and plays, one process per session: a first run (options
switched, back keys), rounds of the built-in levels (won, lost and drawn; the next level when it
opens; the rating prompt when it comes), a custom game with the practice helpers used and a
two-player game, the back key on every screen (also with a drop-down list open), rounds until
the rating prompt comes after a win and five stars given, and a restart.
O's moves are chosen from what the game shows (win, block, else the first free cell of a fixed
order), so both builds play the same game as long as they answer alike. --without-helpers leaves
out the practice helpers' keys (Ctrl+Z, H, V), for a build that has none.

Exit code 0 when nothing differs, 1 when something does (the differences are printed as unified
diffs), 2 on bad arguments or a build that does not run.
"""
import argparse
import difflib
import json
import os
import re
import sqlite3
import subprocess
import sys
import tempfile

TIMESTAMP = re.compile(r"^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] ")
# Lines that name the run rather than what the game did.
RUN_SPECIFIC = re.compile(r"starting, data dir |^\[info\] Assets from |agent started for ")


class Game:
    """One headless kinrow process driven line by line through a pipe."""

    def __init__(self, binary, data_dir, seed):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--data-dir", data_dir, "--seed", str(seed), "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        self.answers = []

    def send(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def state(self):
        self.send("state")
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game ended unexpectedly: " + self.proc.stderr.read())
        answer = json.loads(line)
        self.answers.append(line.strip())
        return answer

    def finish(self):
        self.send("quit")
        self.proc.stdin.close()
        rest = self.proc.stdout.read()
        err = self.proc.stderr.read()
        code = self.proc.wait(timeout=60)
        if code != 0:
            raise RuntimeError(f"exit code {code}: {err.strip()}")
        self.answers.extend(line for line in rest.splitlines() if line)


def lines_of(n, k):
    """Every run of k cells in a row on an n x n board, as lists of indices."""
    runs = []
    for r in range(n):
        for c in range(n):
            for dr, dc in ((0, 1), (1, 0), (1, 1), (1, -1)):
                cells = [(r + i * dr, c + i * dc) for i in range(k)]
                if all(0 <= y < n and 0 <= x < n for y, x in cells):
                    runs.append([y * n + x for y, x in cells])
    return runs


def choose(cells, n, k, side):
    """Win, else block, else the first free cell from the middle outwards."""
    other = "X" if side == "O" else "O"
    for who in (side, other):
        for run in lines_of(n, k):
            pieces = [cells[i] for i in run]
            if pieces.count(who) == k - 1 and pieces.count(".") == 1:
                return run[pieces.index(".")]
    centre = (n // 2) * n + n // 2
    order = sorted(range(n * n), key=lambda i: (abs(i // n - centre // n) + abs(i % n - centre % n), i))
    return next(i for i in order if cells[i] == ".")


def play_round(game, sides=("O",), blunder_every=0):
    """Plays the person's moves until the result dialog opens. With `blunder_every`, every so
    many moves O plays the last free cell instead, so rounds are lost and drawn too."""
    moves = 0
    for _ in range(4000):
        s = game.state()
        if "UITipGameScore" in s["dialogs"]:
            return s
        g = s.get("game")
        if g and g["state"] in ("playerO_turn", "playerX_turn"):
            side = "O" if g["state"] == "playerO_turn" else "X"
            if side in sides:
                moves += 1
                cells = g["cells"]
                if blunder_every and moves % blunder_every == 0:
                    cell = max(i for i, c in enumerate(cells) if c == ".")
                else:
                    cell = choose(cells, g["rowNum"], g["linkNum"], side)
                game.send(f"click UIGame/Board/{cell}")
                continue
        game.send("wait 0.1")
    raise RuntimeError("the round did not end")


def session_first_run(game):
    game.send("tick 2")
    game.state()
    game.send("click UIMenu/Options", "wait 0.6", "click UITipOptions/Music",
              "click UITipOptions/Music", "click UITipOptions/Sound", "key back", "wait 0.6")
    game.state()
    game.send("key back", "wait 0.5", "pause", "resume", "tick 2")
    game.state()


def session_levels(game):
    game.send("tick 2", "click UIMenu/Levels", "wait 0.6", "click UILevel/Bars/0", "wait 1.2")
    for round_no in range(10):
        s = play_round(game, blunder_every=(3 if round_no % 3 == 2 else 0))
        game.send("wait 0.6")
        s = game.state()
        if "UITipRate" in s["dialogs"]:
            game.send("click UITipRate/Continue", "wait 0.6")
        game.send("dump UITipGameScore/Next")
        nxt = json.loads(game.proc.stdout.readline())
        game.send("click UITipGameScore/" + ("Next" if nxt.get("active") else "TryAgain"), "wait 1.2")
    game.state()
    game.send("click UIGame/Options", "wait 0.6", "key back", "wait 0.6", "key back", "wait 0.6")
    game.state()
    game.send("key back", "wait 0.6")
    game.state()


HELPER_KEYS = ["key h", "wait 2", "key ctrl-z", "key v", "tick 2", "key v"]


def session_custom(game, helpers=True):
    game.send("tick 2", "click UIMenu/OnePlayer", "wait 0.6", "select UITipOnePlayer/Size 2",
              "select UITipOnePlayer/Align 1", "select UITipOnePlayer/Difficulty 1",
              "click UITipOnePlayer/Play", "wait 1.2")
    for _ in range(40):
        s = game.state()
        if s["game"]["state"] == "playerO_turn":
            break
        game.send("wait 0.1")
    cells = s["game"]["cells"]
    game.send(f"click UIGame/Board/{choose(cells, s['game']['rowNum'], s['game']['linkNum'], 'O')}",
              "wait 0.7", *(HELPER_KEYS if helpers else ["wait 2", "tick 2"]))
    game.state()
    play_round(game)
    game.send("wait 0.6")
    if "UITipRate" in game.state()["dialogs"]:
        game.send("click UITipRate/Continue", "wait 0.6")
    game.send("click UITipGameScore/BackToMenu", "wait 1.2", "click UIMenu/TowPlayers",
              "wait 0.6", "click UITipTowPlayer/Play", "wait 1.2")
    play_round(game, sides=("O", "X"))
    game.send("wait 0.6", "click UITipGameScore/TryAgain", "wait 1.2", "key back", "wait 1")
    game.state()


def session_back_keys(game):
    game.send("tick 2")
    for menu, dialog, lists in (("Levels", "UILevel", []),
                                ("OnePlayer", "UITipOnePlayer", ["Size", "Align", "Difficulty"]),
                                ("TowPlayers", "UITipTowPlayer", ["Size", "Align"]),
                                ("Options", "UITipOptions", [])):
        for name in lists or [None]:
            game.send(f"click UIMenu/{menu}", "wait 0.6")
            if name:
                game.send(f"click {dialog}/{name}")
            game.send("key back", "wait 0.6")
            s = game.state()
            if dialog in s["dialogs"]:
                game.send("key back", "wait 0.6")
                game.state()
    game.send("click UIMenu/Levels", "wait 0.6", "click UILevel/Bars/0", "wait 0.2", "key back",
              "wait 1.5", "key back", "wait 0.6")
    game.state()


def session_rating(game):
    """Rounds of the levels until the rating prompt opens after a win, then five stars: the
    store page is offered (headless, no program opens it) and the prompt never comes back."""
    game.send("tick 2", "click UIMenu/Levels", "wait 0.6", "click UILevel/Bars/0", "wait 1.2")
    for _ in range(12):
        play_round(game)
        game.send("wait 0.6")
        if "UITipRate" in game.state()["dialogs"]:
            game.send("click UITipRate/Star5", "wait 1", "tick 2")
            game.state()
            game.send("wait 6.5")
            break
        game.send("click UITipGameScore/TryAgain", "wait 1.2")
    game.state()
    game.send("click UITipGameScore/BackToMenu", "wait 1.2")
    game.state()


def session_restart(game):
    game.send("tick 2", "click UIMenu/Levels", "wait 0.6")
    game.state()
    game.send("key back", "wait 0.6")
    game.state()


SESSIONS = [("first-run", session_first_run), ("levels", session_levels),
            ("custom-and-two-players", session_custom), ("back-keys", session_back_keys),
            ("rating", session_rating), ("restart", session_restart)]


def records(data_dir):
    db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite3"))
    try:
        return [f"{key} = {bytes(value) if isinstance(value, bytes) else value}"
                for key, value in db.execute("SELECT key, value FROM prefs ORDER BY key")]
    finally:
        db.close()


def log_files(data_dir):
    """The log and its rotated files, oldest first (kinrow.2.log, kinrow.1.log, kinrow.log)."""
    rotated = sorted((int(m.group(1)), name) for name in os.listdir(data_dir)
                     if (m := re.fullmatch(r"kinrow\.(\d+)\.log", name)))
    names = [name for _, name in reversed(rotated)] + ["kinrow.log"]
    return [os.path.join(data_dir, name) for name in names
            if os.path.exists(os.path.join(data_dir, name))]


def take_log(data_dir):
    """The lines logged since the last call, timestamps off; the files are then put away, so a
    session whose log rotates is still read whole."""
    out = []
    for path in log_files(data_dir):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = TIMESTAMP.sub("", line.rstrip("\n"))
                if not RUN_SPECIFIC.search(line):
                    out.append(line)
        os.remove(path)
    return out


def replay(binary, root, seed, helpers=True):
    data_dir = os.path.join(root, "data")
    transcript, logs, stored = [], [], []
    for name, session in SESSIONS:
        game = Game(binary, data_dir, seed)
        if session is session_custom:
            session(game, helpers)
        else:
            session(game)
        game.finish()
        transcript += [f"## {name}"] + game.answers
        logs += [f"## {name}"] + take_log(data_dir)
        stored += [f"## after {name}"] + records(data_dir)
    return {"log": logs, "records": stored, "answers": transcript}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--seed", type=int, default=11)
    parser.add_argument("--keep", help="keep both data dirs and the compared texts under DIR")
    parser.add_argument("--without-helpers", action="store_true",
                        help="leave out the practice helpers' keys (for a build without them)")
    args = parser.parse_args()
    for binary in (args.old, args.new):
        if not os.access(binary, os.X_OK):
            print(f"{binary}: not an executable", file=sys.stderr)
            return 2
    root = args.keep or tempfile.mkdtemp(prefix="kinrow-replay-")
    results = {}
    for label, binary in (("old", args.old), ("new", args.new)):
        try:
            results[label] = replay(binary, os.path.join(root, label), args.seed,
                                    not args.without_helpers)
        except (RuntimeError, OSError, json.JSONDecodeError) as e:
            print(f"{binary}: {e}", file=sys.stderr)
            return 2
    differs = False
    for part in ("log", "records", "answers"):
        old, new = results["old"][part], results["new"][part]
        if args.keep:
            for label, text in (("old", old), ("new", new)):
                with open(os.path.join(root, f"{label}.{part}.txt"), "w") as f:
                    f.write("\n".join(text) + "\n")
        diff = list(difflib.unified_diff(old, new, f"old {part}", f"new {part}", lineterm="", n=2))
        print(f"{part}: {len(old)} lines old, {len(new)} new, "
              f"{'identical' if not diff else 'DIFFERENT'}")
        if diff:
            differs = True
            print("\n".join(diff))
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main())
