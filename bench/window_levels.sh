#!/usr/bin/env bash
# The windowed game on every level and on the hub: frame rate with all of llvmpipe's threads and
# with two (LP_NUM_THREADS=2, a two-core machine), time to the first frame and peak memory.
#
#   bash bench/window_levels.sh [BUILD] [frames]      (BUILD: a build folder, default "build";
#                                                     frames: per run, default 600)
#   SCENES="RaceTrack1_1 MainMenu" bash bench/window_levels.sh build   (a few scenes only)
#
# Each scene runs bench_race_window twice (all threads, then two), and the game itself once
# (`toyrace --windowed --autopilot`, two threads) for the memory a player's game peaks at: the
# bench waits for the GPU after each pass to time them, which keeps fewer frames queued than
# the game does. The first frame and the bench's peak are the worse of its two runs. The HUD's
# pictures and Mesa's shaders are cached under one folder of /tmp kept between runs (as a
# player's cache is between starts), never the user's; delete it to time a first start.
#
# A figure that misses its target is marked with "*". The machine should be otherwise idle:
# with other work on it the figures are noisy (the two-thread frame rate least of all); run it
# several times and take medians.
set -uo pipefail
build=${1:-build}
frames=${2:-600}
bench="$build/bench/bench_race_window"
game="$build/app/toyrace"
for b in "$bench" "$game"; do [[ -x "$b" ]] || { echo "window_levels: no program $b" >&2; exit 2; }; done
cache=${TOYRACE_BENCH_CACHE:-/tmp/toyrace-bench-cache}
export TOYRACE_BENCH_CACHE="$cache" XDG_CACHE_HOME="$cache/home"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
mkdir -p "$XDG_CACHE_HOME"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

default_scenes="RaceTrack1_1 RaceTrack1_2 RaceTrack1_3 RaceTrack1_4 RaceTrack2_1 RaceTrack2_2 RaceTrack2_3 RaceTrack2_4
  RaceTrack3_1 RaceTrack3_2 RaceTrack3_3 RaceTrack3_4 RaceTrack4_1 RaceTrack4_2 RaceTrack4_3 RaceTrack4_4
  RaceTrack1_2_TimeTrial RaceTrack1_3_TimeTrial RaceTrack2_1_TimeTrial RaceTrack2_4_TimeTrial
  RaceTrack3_2_TimeTrial RaceTrack3_3_TimeTrial RaceTrack4_2_TimeTrial RaceTrack4_4_TimeTrial MainMenu"
read -r -a scenes <<<"$(echo ${SCENES:-$default_scenes})"

# One figure from a bench line: the number after `key`.
figure() { sed -n "s/.*$1 \([0-9.]*\).*/\1/p" <<<"$2" | head -1; }
# "*" when the value misses: `cmp` is "ge" (at least the target) or "lt" (below it).
mark() { awk -v v="$1" -v t="$3" -v c="$2" 'BEGIN { ok = (v == "") ? 0 : (c == "ge" ? v + 0 >= t : v + 0 < t); print ok ? " " : "*" }'; }
max() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "") print b; else if (b == "" || a + 0 >= b + 0) print a; else print b }'; }

printf '%-24s %14s %14s %14s %12s %12s\n' "scene" "fps all >=120" "fps 2thr >=60" "first < 0.3 s" "bench MB" "game MB"
printf '%-24s %14s %14s %14s %12s %12s\n' "" "" "" "" "< 150" "< 150"
misses=0
for s in "${scenes[@]}"; do
  all=$("$bench" "$frames" "$s" 2>&1 | tail -1)
  two=$(LP_NUM_THREADS=2 "$bench" "$frames" "$s" 2>&1 | tail -1)
  LP_NUM_THREADS=2 /usr/bin/time -f '%M' -o "$tmp/rss" "$game" --windowed --scene "$s" --autopilot --frames "$frames" \
    --profile "$tmp/profile-$s" >/dev/null 2>"$tmp/err" || echo "window_levels: the game failed on $s: $(tail -1 "$tmp/err")" >&2
  fa=$(figure fps "$all")
  f2=$(figure fps "$two")
  first=$(max "$(figure 'first frame' "$all")" "$(figure 'first frame' "$two")")
  peak=$(max "$(figure 'peak memory' "$all")" "$(figure 'peak memory' "$two")")
  gamemb=$(awk '{ printf "%.1f", $1 / 1024 }' "$tmp/rss" 2>/dev/null)
  m1=$(mark "$fa" ge 120); m2=$(mark "$f2" ge 60); m3=$(mark "$first" lt 0.3); m4=$(mark "$peak" lt 150); m5=$(mark "$gamemb" lt 150)
  [[ "$m1$m2$m3$m4$m5" == *"*"* ]] && misses=$((misses + 1))
  printf '%-24s %13s%s %13s%s %13s%s %11s%s %11s%s\n' "$s" "${fa:-?}" "$m1" "${f2:-?}" "$m2" "${first:-?}" "$m3" "${peak:-?}" "$m4" \
    "${gamemb:-?}" "$m5"
done
echo "scenes missing a target: $misses of ${#scenes[@]}"
