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

# shot NAME COMMAND...: runs the commands in a new game, then saves the frame as NAME.png.
shot() {
  local name=$1 data
  shift
  data=$(mktemp -d)
  printf '%s\n' "$@" "screenshot $out/$name.png" |
    "$kinrow" --headless --data-dir "$data" --seed 1 --script -
  rm -rf "$data"
  echo "$out/$name.png"
}

shot menu "wait 1"
