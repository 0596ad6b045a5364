#!/usr/bin/env bash
# How much faster `toyrace sim --jobs N` runs a batch than `--jobs 1`, and the peak memory of one
# headless race process.
#
#   bash bench/sim_jobs.sh [BUILD_DIR] [N] [RACES]     (defaults: build-bench, nproc, 4 x N)
#
# Runs the same batch (RaceTrack1_1, four cars, RACES races of 80 s) with --jobs 1 and --jobs N,
# three times each, and prints the best wall time of each, the speed-up and the speed-up per
# worker (the target is 0.8 x N or better on N free cores); checks that both print the same
# output. Then the peak resident memory (GNU time's maximum RSS) of `toyrace sim` running one
# race of four cars, one race of 64 cars on WideTest, and of the headless game for 80 s.
set -euo pipefail
build=${1:-build-bench}
jobs=${2:-$(nproc)}
races=${3:-$((4 * jobs))}
bin="$build/app/toyrace"
[[ -x "$bin" ]] || { echo "no $bin: build it first (see the README)" >&2; exit 2; }
args=(sim --scene RaceTrack1_1 --races "$races" --seed 1 --time-limit 80 --json)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

best() {  # best of three wall times, in seconds, of: toyrace ... > $out
  local out=$1; shift
  local b=""
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s.%N)
    "$bin" "$@" > "$out"
    t1=$(date +%s.%N)
    b=$(echo "$t0 $t1 ${b:-999999}" | awk '{d = $2 - $1; print (d < $3 ? d : $3)}')
  done
  echo "$b"
}

one=$(best "$tmp/one.json" "${args[@]}" --jobs 1)
many=$(best "$tmp/many.json" "${args[@]}" --jobs "$jobs")
cmp -s "$tmp/one.json" "$tmp/many.json" && same=yes || same=NO
game=$(awk '/"race"/ { n++ } END { print n * 80 }' "$tmp/one.json")
echo "races: $races x 80 s of game time on RaceTrack1_1 (4 cars); cores: $(nproc)"
awk -v one="$one" -v many="$many" -v n="$jobs" -v game="$game" 'BEGIN {
  printf "--jobs 1:  %.3f s  (%.0f game seconds per wall second)\n", one, game / one
  printf "--jobs %d: %.3f s  (%.0f game seconds per wall second)\n", n, many, game / many
  printf "speed-up:  %.2f x  = %.2f x N (target 0.8 x N)\n", one / many, one / many / n
}'
echo "same output: $same"

rss() {  # peak resident memory of one run, in MB
  /usr/bin/time -f "%M" -o "$tmp/rss" "$bin" "$@" > /dev/null 2>&1
  awk '{ printf "%.1f MB", $1 / 1024 }' "$tmp/rss"
}
echo "peak RSS, sim, 1 race, 4 cars:            $(rss sim --races 1 --time-limit 80)"
echo "peak RSS, sim, 1 race, 64 cars WideTest:  $(rss sim --scene WideTest --cars 64 --races 1 --time-limit 60)"
echo "peak RSS, headless game, 80 s:            $(rss --headless --autopilot --seconds 80 --profile "$tmp/profile")"
