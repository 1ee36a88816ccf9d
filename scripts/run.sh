#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to kinrow.
# The build shows its progress, one line a step (the first build takes a minute or two); when
# the game is up to date it starts without a word.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
[ -f build/build.ninja ] || echo "Configuring the build in build/ ..." >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
[ -x build/src/app/kinrow ] || echo "Building kinrow for the first time ..." >&2
cmake --build build -j "$(nproc)" --target kinrow 2>&1 |
  { grep --line-buffered -v -e 'Re-checking globbed directories' -e 'no work to do' || true; } >&2
exec build/src/app/kinrow "$@"
