#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to kinrow.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kinrow >/dev/null
exec build/src/app/kinrow "$@"
