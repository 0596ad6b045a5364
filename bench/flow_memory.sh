#!/usr/bin/env bash
# Peak memory of the windowed game through the whole flow a player meets: the start-up, the hub,
# level 1 raced by the autopilot, the result board and its claim, and back to the hub.
#
#   bash bench/flow_memory.sh [BUILD] [RUNS]          (defaults: build, 5)
#
# Runs the game RUNS times with all of llvmpipe's threads and RUNS times with LP_NUM_THREADS=2
# (the runs of one setting at the same time: each plays 62 s of game time at the window's own
# pace), on SDL's off-screen driver with sound mixed on the dummy device, and prints the median
# peak resident memory (GNU time) with the lowest and highest, next to the target (< 150 MB).
set -euo pipefail
build=${1:-build}
runs=${2:-5}
game="$build/app/toyrace"
[[ -x "$game" ]] || { echo "flow_memory: no program $game" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export XDG_CACHE_HOME="$tmp/cache"  # the HUD's pictures painted once, then read back
flow="$(dirname "$0")/hub_race_flow.txt"  # the keys of the whole flow
# One run first, so that the icon cache exists as it does for a player after the first start.
"$game" --windowed --scene RaceTrack1_1 --frames 5 --screenshot "$tmp/first.png" --profile "$tmp/first" > /dev/null 2>&1

for threads in all 2; do
  for r in $(seq "$runs"); do
    (
      [[ $threads == 2 ]] && export LP_NUM_THREADS=2
      /usr/bin/time -f "%M" -o "$tmp/rss.$threads.$r" "$game" --windowed --input "$flow" --autopilot --seconds 62 \
        --profile "$tmp/profile.$threads.$r" > /dev/null 2>&1
    ) &
  done
  wait
  sort -n "$tmp"/rss."$threads".* | awk -v t="$threads" '{ v[NR] = $1 / 1024 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "threads %-4s peak %.1f MB [%.1f - %.1f] over %d runs   target < 150 MB%s\n", t, m, v[1], v[NR], NR, (v[NR] < 150 ? "" : "  *")
  }'
done
