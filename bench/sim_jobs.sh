#!/usr/bin/env bash
# How much faster `toyrace sim --jobs N` runs a batch than `--jobs 1`, on pinned cores, and the
# peak memory of one headless race process.
#
#   bash bench/sim_jobs.sh [BUILD_DIR] [RACES_PER_WORKER] [RUNS]     (defaults: build, 4, 5)
#
# For N = 2, 4, 8 (those the machine has cores for) and the machine's cores: the same batch of
# RaceTrack1_1 races (four cars, RACES_PER_WORKER x N of them, seeds 1 on) with --jobs 1 pinned to
# one core and with --jobs N pinned to N cores (taskset; run it on an otherwise idle machine).
# Each batch runs RUNS times, alternating; the figure is the median wall time. The work done is
# the races' own clocks (GO to the last car home, from the JSON), so a race counts for what it
# really raced. Prints the speed-up per worker next to its target (0.85 x N), and whether both
# printed the same output; then the machine's own ceiling: N separate `--jobs 1` processes,
# each racing one worker's share on a core of its own, against one of them alone (what the
# cores give when nothing at all is shared, not even a parent process).
set -euo pipefail
build=${1:-build}
per=${2:-4}
runs=${3:-5}
bin="$build/app/toyrace"
[[ -x "$bin" ]] || { echo "no $bin: build it first (see the README)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cores=$(nproc)

wall() {  # wall seconds of: taskset -c CPUS toyrace ARGS > OUT
  local cpus=$1 out=$2; shift 2
  local t0 t1
  t0=$(date +%s.%N)
  taskset -c "$cpus" "$bin" "$@" > "$out"
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

counts=()
for n in 2 4 8; do (( n <= cores )) && counts+=("$n"); done
(( cores > 8 )) && counts+=("$cores")
echo "cores: $cores; RaceTrack1_1, four cars, $per races per worker; median of $runs runs each"
printf '%6s %7s %10s %10s %9s %12s %8s %4s %14s\n' jobs races "jobs 1 s" "jobs N s" speed-up "per worker" target same "machine x N"
for n in "${counts[@]}"; do
  races=$((per * n))
  args=(sim --scene RaceTrack1_1 --races "$races" --seed 1 --json)
  : > "$tmp/one.t"
  : > "$tmp/many.t"
  for _ in $(seq "$runs"); do
    wall 0 "$tmp/one.json" "${args[@]}" --jobs 1 >> "$tmp/one.t"
    wall "0-$((n - 1))" "$tmp/many.json" "${args[@]}" --jobs "$n" >> "$tmp/many.t"
  done
  # The ceiling: one worker's share alone, then N copies of it at once, each on its own core.
  share=(sim --scene RaceTrack1_1 --races "$per" --seed 1 --json --jobs 1)
  : > "$tmp/alone.t"
  : > "$tmp/copies.t"
  for _ in $(seq "$runs"); do
    wall 0 "$tmp/alone.json" "${share[@]}" >> "$tmp/alone.t"
    t0=$(date +%s.%N)
    for c in $(seq 0 $((n - 1))); do taskset -c "$c" "$bin" "${share[@]}" > /dev/null & done
    wait
    t1=$(date +%s.%N)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }' >> "$tmp/copies.t"
  done
  alone=$(median < "$tmp/alone.t")
  copies=$(median < "$tmp/copies.t")
  one=$(median < "$tmp/one.t")
  many=$(median < "$tmp/many.t")
  cmp -s "$tmp/one.json" "$tmp/many.json" && same=yes || same=NO
  race=$(python3 -c 'import json,sys; print(sum(json.loads(l)["clock"] for l in open(sys.argv[1]) if l.startswith("{\"race\"")))' "$tmp/one.json")
  awk -v n="$n" -v r="$races" -v one="$one" -v many="$many" -v race="$race" -v same="$same" -v alone="$alone" -v copies="$copies" 'BEGIN {
    s = one / many
    printf "%6d %7d %10.3f %10.3f %8.2fx %9.2f x N %8s %4s %9.2f x N   (%.0f race seconds a second with one worker)\n",
           n, r, one, many, s, s / n, ">= 0.85", same, alone / copies, race / one
  }'
done

rss() {  # peak resident memory of one run, in MB
  /usr/bin/time -f "%M" -o "$tmp/rss" "$bin" "$@" > /dev/null 2>&1
  awk '{ printf "%.1f MB", $1 / 1024 }' "$tmp/rss"
}
echo "peak RSS, sim, 1 race, 4 cars:            $(rss sim --races 1 --time-limit 80)"
echo "peak RSS, sim, 1 race, 64 cars WideTest:  $(rss sim --scene WideTest --cars 64 --races 1 --time-limit 60)"
echo "peak RSS, headless game, 80 s:            $(rss --headless --autopilot --seconds 80 --profile "$tmp/profile")"
