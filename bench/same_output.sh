#!/usr/bin/env bash
# Whether two builds of the game race exactly the same: a fixed batch of headless runs, its
# `sim` results and event streams compared byte for byte.
#
#   bash bench/same_output.sh OLD_TOYRACE NEW_TOYRACE
#
# The batch: `toyrace sim --json` on every level's scene (two races each), 64 cars on WideTest,
# and three headless games with --json: level 1 driven by the autopilot, level 9 with its items
# and walls, and the whole flow from the start-up through the hub, a race, its result board and
# claim back to the hub. Prints one line per run and exits 1 when any output differs.
set -uo pipefail
old=${1:?usage: same_output.sh OLD_TOYRACE NEW_TOYRACE}
new=${2:?usage: same_output.sh OLD_TOYRACE NEW_TOYRACE}
for b in "$old" "$new"; do [[ -x "$b" ]] || { echo "no program $b" >&2; exit 2; }; done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
jobs=$(nproc)

scenes=(RaceTrack1_1 RaceTrack1_2 RaceTrack1_3 RaceTrack1_4 RaceTrack2_1 RaceTrack2_2 RaceTrack2_3 RaceTrack2_4
        RaceTrack3_1 RaceTrack3_2 RaceTrack3_3 RaceTrack3_4 RaceTrack4_1 RaceTrack4_2 RaceTrack4_3 RaceTrack4_4
        RaceTrack1_2_TimeTrial RaceTrack1_3_TimeTrial RaceTrack2_1_TimeTrial RaceTrack2_4_TimeTrial
        RaceTrack3_2_TimeTrial RaceTrack3_3_TimeTrial RaceTrack4_2_TimeTrial RaceTrack4_4_TimeTrial)

flow="$(dirname "$0")/hub_race_flow.txt"  # the keys of the whole flow

differ=0
compare() {  # name: the two outputs of that run, byte for byte
  local name=$1
  if cmp -s "$tmp/$name.old" "$tmp/$name.new"; then
    printf '%-34s same (%s lines)\n' "$name" "$(wc -l < "$tmp/$name.new")"
  else
    printf '%-34s DIFFERENT\n' "$name"
    diff "$tmp/$name.old" "$tmp/$name.new" | head -6
    differ=1
  fi
}
run() {  # name, then the arguments after the program; each side with a fresh profile
  local name=$1; shift
  local side
  for side in old new; do
    local bin=$old
    [[ $side == new ]] && bin=$new
    rm -rf "$tmp/profile-$side"
    "$bin" "$@" --profile "$tmp/profile-$side" > "$tmp/$name.$side" 2> "$tmp/$name.$side.err"
    echo "exit $?" >> "$tmp/$name.$side"
  done
  compare "$name"
}
sim() {  # name, then the sim arguments (no profile: sim keeps nothing)
  local name=$1; shift
  "$old" sim "$@" > "$tmp/$name.old" 2>&1; echo "exit $?" >> "$tmp/$name.old"
  "$new" sim "$@" > "$tmp/$name.new" 2>&1; echo "exit $?" >> "$tmp/$name.new"
  compare "$name"
}

for s in "${scenes[@]}"; do sim "sim $s" --scene "$s" --races 2 --seed 1 --json --jobs 2; done
sim "sim WideTest 64 cars" --scene WideTest --cars 64 --races 1 --seed 3 --time-limit 60 --json
run "game level 1, autopilot" --headless --autopilot --scene RaceTrack1_1 --seconds 70 --json
run "game level 9, autopilot" --headless --autopilot --scene RaceTrack3_1 --seed 5 --seconds 90 --json
run "game start-up, hub, race, claim" --input "$flow" --autopilot --seconds 75 --json
[[ $differ == 0 ]] && echo "all the same" || echo "outputs differ"
exit $differ
