#!/usr/bin/env bash
# The cost of the powers as a ratio: bench_powers' tick with every power active over the tick with
# none, and the tick with every power but the police and the agent (the two that bring three more
# cars onto the track) over none. Each is measured ROUNDS times in its own process, in turn on the
# same core (this machine's cores run at different speeds, and a process keeps its core's speed).
#
#   bash bench/power_ratio.sh [BUILD_DIR] [ROUNDS] [CORE]
set -euo pipefail
build=${1:-build-bench}
rounds=${2:-5}
core=${3:-0}
bench="$build/bench/bench_powers"
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
none=() every=() cars=()
for ((i = 0; i < rounds; ++i)); do
  for arg in 0 127 103; do
    us=$(taskset -c "$core" "$bench" --benchmark_filter="BM_PowerTick/$arg/" --benchmark_report_aggregates_only=true 2>/dev/null |
         awk '/_median/ {print $2}')
    case "$arg" in
      0) none+=("$us") ;;
      127) every+=("$us") ;;
      *) cars+=("$us") ;;
    esac
  done
done
n=$(printf '%s\n' "${none[@]}" | median)
e=$(printf '%s\n' "${every[@]}" | median)
c=$(printf '%s\n' "${cars[@]}" | median)
echo "tick with no powers:        ${none[*]} us (median $n)"
echo "tick with every power:      ${every[*]} us (median $e)"
echo "every power but the police and the agent's car (no cars added): ${cars[*]} us (median $c)"
awk -v n="$n" -v e="$e" -v c="$c" 'BEGIN {printf "every power / none:         %.2f\nno cars added / none:       %.2f\n", e / n, c / n}'
