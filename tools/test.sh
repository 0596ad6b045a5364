#!/usr/bin/env bash
# Builds the game and runs the whole test suite. Installs missing packages first.
#   tools/test.sh                 optimised build in build/
#   BUILD_DIR=x CMAKE_ARGS=... tools/test.sh   another build folder or options
#   CTEST_ARGS="-LE windowed" tools/test.sh      leave out the tests that open the game's window
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -G Ninja -DTOYRACE_WERROR=ON ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$JOBS"
# shellcheck disable=SC2086
ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure --timeout 600 ${CTEST_ARGS:-}
