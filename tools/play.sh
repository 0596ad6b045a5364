#!/usr/bin/env bash
# Builds the game and starts it. Installs missing packages first. Arguments go to the game:
#   tools/play.sh --scene RaceTrack1_1 --seed 7
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target toyrace
exec "$BUILD_DIR/app/toyrace" "$@"
