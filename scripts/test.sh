#!/usr/bin/env bash
# Installs what is missing, builds Kinrow with its tests, and runs every test.
#   scripts/test.sh            build in build/ and run the tests
#   BUILD_DIR=... CMAKE_ARGS="..." scripts/test.sh   another build folder or options
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build}
jobs=$(nproc)
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600
