#!/usr/bin/env bash
# Makes the pictures in docs/screenshots/ from the game itself: headless, on a fresh data dir and
# a fixed seed, so they show the game as a new player sees it. Each shot is a file name and the
# automation commands that lead to it (see README, Automation); add new ones at the end. The
# AppStream metainfo lists every PNG in that folder, menu.png first.
#   scripts/make-screenshots.sh               builds kinrow in build/ when needed
#   BUILD_DIR=... scripts/make-screenshots.sh another build folder
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  scripts/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target kinrow >/dev/null
kinrow="$build/src/app/kinrow"
out="$PWD/docs/screenshots"
mkdir -p "$out"

# shot NAME COMMAND...: runs the commands in a new game laid out for a window of $window pixels,
# then saves the frame as $dir/NAME.png. What the commands print (state, dump) is left in
# $answers.
answers=""
window=720x1280
dir=$out
shot() {
  local name=$1 data
  shift
  data=$(mktemp -d)
  answers=$(printf '%s\n' "$@" "screenshot $dir/$name.png" |
    "$kinrow" --headless --data-dir "$data" --seed 1 --window "$window" --script -)
  rm -rf "$data"
  echo "$dir/$name.png"
}

shot menu "wait 1"

# A first run's level list: level 1 open, every other level locked with how it opens.
shot level-list-with-locks "wait 1" "click UIMenu/Levels" "wait 1" "hover UILevel/Bars/1"

# The one-player setup with its board size list open over the card, the pointer on an option.
shot one-player-setup-with-a-list-open "wait 1" "click UIMenu/OnePlayer" "wait 1" \
  "select UITipOnePlayer/Size 6" "click UITipOnePlayer/Size" "wait 0.3" \
  "hover Dropdown List/Panel/Item 4"

shot options "wait 1" "click UIMenu/Options" "wait 1"

# play ROUND_SETUP... -- CELL...: the commands that open a round, then O's moves, each followed by
# the computer's answer; the last move is followed by the drawing of the winning line only, and
# a state line so that the win can be checked.
play() {
  round=()
  while [ "$1" != "--" ]; do round+=("$1"); shift; done
  shift
  for cell in "$@"; do round+=("click UIGame/Board/$cell" "wait 0.7"); done
  unset 'round[${#round[@]}-1]'
  round+=("wait 0.3" "state")
}
# won NAME: the round of the last shot was won by O (its moves no longer win if the computer
# changed: pick new ones).
won() {
  if ! grep -q '"score":"1 : 0"' <<<"$answers"; then
    echo "make-screenshots: the scripted moves of $1 no longer win the round; the game said:" >&2
    echo "$answers" >&2
    exit 1
  fi
}

# A one-player round on 9x9, five in a row, against the easy computer, right after O's winning
# move: the line with its halos, the last move marked.
play "wait 1" "click UIMenu/OnePlayer" "wait 0.5" "select UITipOnePlayer/Size 6" \
  "select UITipOnePlayer/Align 2" "select UITipOnePlayer/Difficulty 0" \
  "click UITipOnePlayer/Play" "wait 1.5" -- 40 33 50 30 23 13 22 31 39 47 15
shot winning-line-on-9x9 "${round[@]}" "hover"
won winning-line-on-9x9

# Level 1 won: the rating prompt a first win brings, then the result dialog once it is answered.
play "wait 1" "click UIMenu/Levels" "wait 1" "click UILevel/Bars/0" "wait 1.5" -- 4 8 0
shot rating-prompt "${round[@]}" "wait 1" "hover UITipRate/Star4"
won rating-prompt
shot result-of-a-win "${round[@]}" "wait 1" "click UITipRate/Continue" "wait 1" "hover"

# The practice helpers on a custom 9x9 game against the computer: the hint's pulse on the cell the
# advisor recommends, then the computer's view of the same position.
practice=("wait 1" "click UIMenu/OnePlayer" "wait 0.5" "select UITipOnePlayer/Size 6"
  "select UITipOnePlayer/Align 2" "click UITipOnePlayer/Play" "wait 1.5")
for cell in 40 30 50 22; do practice+=("click UIGame/Board/$cell" "wait 0.7"); done
shot practice-hint-on-9x9 "${practice[@]}" "hover" "key h" "wait 0.25"
shot practice-computers-view-on-9x9 "${practice[@]}" "hover" "key v" "tick 2"

# The desktop's landscape layout: at 1280x720 and 1920x1080 (for the README) the menu, the level
# list, the 9x9 round with its winning line, the result card and the practice view; and the same
# at 1000x562, the size software centres show, as "desktop-" shots, which the metainfo lists
# first.
nine=("wait 1" "click UIMenu/OnePlayer" "wait 0.5" "select UITipOnePlayer/Size 6"
  "select UITipOnePlayer/Align 2" "select UITipOnePlayer/Difficulty 0" "click UITipOnePlayer/Play"
  "wait 1.5")
for size in 1280x720 1920x1080 1000x562; do
  window=$size
  if [ "$size" = 1000x562 ]; then
    dir=$out prefix=desktop-
  else
    dir=$out/landscape/$size prefix=
  fi
  mkdir -p "$dir"
  shot "${prefix}menu" "wait 1"
  shot "${prefix}level-list" "wait 1" "click UIMenu/Levels" "wait 1" "hover"
  play "${nine[@]}" -- 40 33 50 30 23 13 22 31 39 47 15
  shot "${prefix}winning-line-on-9x9" "${round[@]}" "hover"
  won "${prefix}winning-line-on-9x9"
  play "wait 1" "click UIMenu/Levels" "wait 1" "click UILevel/Bars/0" "wait 1.5" -- 4 8 0
  shot "${prefix}result-of-a-win" "${round[@]}" "wait 1" "click UITipRate/Continue" "wait 1" \
    "hover"
  won "${prefix}result-of-a-win"
  shot "${prefix}practice-computers-view-on-9x9" "${practice[@]}" "hover" "key v" "tick 2"
done

# The dark style, as a desktop that prefers dark gets it (KINROW_APPEARANCE=dark stands in for
# the desktop's settings portal): a few of the same screens as "dark-" shots, which the metainfo
# lists after the light ones.
export KINROW_APPEARANCE=dark
window=720x1280 dir=$out
shot dark-menu "wait 1"
shot dark-level-list-with-locks "wait 1" "click UIMenu/Levels" "wait 1" "hover UILevel/Bars/1"
shot dark-options "wait 1" "click UIMenu/Options" "wait 1"
play "${nine[@]}" -- 40 33 50 30 23 13 22 31 39 47 15
shot dark-winning-line-on-9x9 "${round[@]}" "hover"
won dark-winning-line-on-9x9
play "wait 1" "click UIMenu/Levels" "wait 1" "click UILevel/Bars/0" "wait 1.5" -- 4 8 0
shot dark-result-of-a-win "${round[@]}" "wait 1" "click UITipRate/Continue" "wait 1" "hover"
won dark-result-of-a-win
shot dark-practice-computers-view-on-9x9 "${practice[@]}" "hover" "key v" "tick 2"
window=1000x562
shot dark-desktop-menu "wait 1"
play "${nine[@]}" -- 40 33 50 30 23 13 22 31 39 47 15
shot dark-desktop-winning-line-on-9x9 "${round[@]}" "hover"
won dark-desktop-winning-line-on-9x9
unset KINROW_APPEARANCE
