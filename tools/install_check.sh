#!/usr/bin/env bash
# Checks the game's install and its Debian package, on a build that is already built:
#   tools/install_check.sh [BUILD_DIR]                 everything below
#   tools/install_check.sh --prefix-only [BUILD_DIR]   the first half only (the test suite runs this)
#
# First half, no root needed: `cmake --install` into a temporary prefix, which is then moved
# elsewhere (the game finds its data from its own path, so a moved install must still play); the
# desktop file, the metainfo and the manual page validated; the installed game's --version and a
# headless race from another folder, with HOME and the XDG folders inside the temporary folder,
# whose output must match the build tree's game byte for byte.
# Second half: the .deb built with CPack and listed; then, as root, installed with apt-get, the
# game run from /usr/bin, removed, and every file the package listed checked gone. Not root, or
# a toyrace package already installed (this check will not replace it), skips the install with
# one line saying so.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix_only=0
if [ "${1:-}" = "--prefix-only" ]; then
  prefix_only=1
  shift
fi
build=$(cd "${1:-build}" && pwd)
app_id=io.github.toyrace.ToyRace
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "FAIL: no project version in $build/CMakeCache.txt"; exit 1; }

mkdir -p "${TOYRACE_TEST_TMP:-/tmp}"
work=$(mktemp -d "${TOYRACE_TEST_TMP:-/tmp}/install-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The headless race every installed game runs: the same seed gives the same output.
race_args=(--headless --autopilot --scene RaceTrack1_1 --seed 7 --seconds 10 --json)

# Runs the game at $1 with the remaining arguments from a folder of its own, with HOME and the
# XDG folders under $work/user (and no TOYRACE_DATA), its standard output in $work/out.txt.
run_game() {
  local game=$1
  shift
  mkdir -p "$work/elsewhere" "$work/user/home"
  (cd "$work/elsewhere" && env -u TOYRACE_DATA HOME="$work/user/home" XDG_DATA_HOME="$work/user/data" \
    XDG_CONFIG_HOME="$work/user/config" XDG_CACHE_HOME="$work/user/cache" "$game" "$@" >"$work/out.txt")
}

# Checks the game at $1: its version, and a race that matches the build tree's, saved in the XDG
# data folder.
check_game() {
  local game=$1
  if ! run_game "$game" --version || ! grep -qx "toyrace $version" "$work/out.txt"; then
    fail "$game --version does not say 'toyrace $version': $(head -c 200 "$work/out.txt")"
  fi
  rm -rf "$work/user"
  if ! run_game "$game" "${race_args[@]}"; then
    fail "$game ${race_args[*]} failed"
    return
  fi
  grep -q '"event": "race_start"' "$work/out.txt" || fail "$game raced no race: $(head -c 200 "$work/out.txt")"
  [ -f "$work/user/data/toyrace/save.db" ] || fail "$game kept no progress in XDG_DATA_HOME"
  cmp -s "$work/out.txt" "$work/built.txt" || fail "$game raced otherwise than the build tree's game"
}

# A PNG's width and height, read from its header ("" when it is no PNG).
png_size() {
  local sig
  sig=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [ "$sig" = 89504e470d0a1a0a ] || return 0
  od -An -tu4 --endian=big -j16 -N8 "$1" | awk '{print $1, $2}'
}

echo "== the build tree's race, to compare with"
run_game "$build/app/toyrace" "${race_args[@]}" && cp "$work/out.txt" "$work/built.txt" || fail "the build tree's game cannot race"

echo "== cmake --install into a temporary prefix, then moved"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
p=$work/moved
for f in bin/toyrace share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
  share/man/man6/toyrace.6 share/icons/hicolor/scalable/apps/$app_id.svg; do
  [ -f "$p/$f" ] || fail "not installed: $f"
done
for size in 16 32 48 64 128 256 512; do
  png=$p/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon"
  elif [ "$(png_size "$png")" != "$size $size" ]; then
    fail "the ${size}x${size} icon is not a PNG of that size: $(png_size "$png")"
  fi
done
diff -r content/data "$p/share/toyrace" >/dev/null || fail "share/toyrace is not the whole of content/data"

echo "== desktop file, metainfo, manual page"
if ! out=$(desktop-file-validate "$p/share/applications/$app_id.desktop" 2>&1) || [ -n "$out" ]; then
  fail "desktop-file-validate: $out"
fi
if ! out=$(appstreamcli validate --no-net "$p/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
  grep -qE '^[EWI]: ' <<<"$out"; then
  fail "appstreamcli validate: $out"
fi
if ! page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$p/share/man/man6/toyrace.6" 2>"$work/man.err") ||
  [ -s "$work/man.err" ] || ! grep -q "toyrace sim" <<<"$page"; then
  fail "man -l toyrace.6: $(cat "$work/man.err")"
fi

echo "== the installed game"
check_game "$p/bin/toyrace"

if [ "$prefix_only" = 1 ]; then
  [ "$failures" = 0 ] && echo "install check passed (the Debian package not checked)"
  exit $((failures > 0))
fi

echo "== the Debian package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/deb/toyrace_"$version"_*.deb)
info=$(dpkg-deb --info "$deb")
for field in "Package: toyrace" "Version: $version" "Section: games" "Maintainer: " "Description: "; do
  grep -q "^ $field" <<<"$info" || fail "the package's control has no '$field'"
done
depends=$(dpkg-deb --field "$deb" Depends)
for dep in libsdl2-2.0-0 libasound2 libcurl4 libgl1 fonts-noto-core fonts-noto-cjk libc6 libbullet3.24; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "the package does not depend on $dep: $depends"
done
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/toyrace ./usr/share/toyrace/tracks/RaceTrack1_1.json ./usr/share/applications/$app_id.desktop \
  ./usr/share/man/man6/toyrace.6; do
  grep -q " $f$" <<<"$contents" || fail "the package does not hold $f"
done

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped installing the package: not root"
elif dpkg-query -W -f='${Status}' toyrace 2>/dev/null | grep -q "install ok installed"; then
  echo "skipped installing the package: a toyrace package is installed already"
else
  echo "== apt-get install, run, remove"
  cp "$deb" "$work/toyrace.deb"
  DEBIAN_FRONTEND=noninteractive apt-get install -y "$work/toyrace.deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get install failed"; }
  dpkg -L toyrace >"$work/files.txt"
  check_game /usr/bin/toyrace
  DEBIAN_FRONTEND=noninteractive apt-get remove -y toyrace >>"$work/apt.log" 2>&1 || fail "apt-get remove failed"
  # Every file of the package, and the folders only it had, are gone.
  while IFS= read -r f; do
    if [ -f "$f" ] || [ -L "$f" ]; then
      fail "left behind by the removal: $f"
    fi
  done <"$work/files.txt"
  for d in /usr/share/toyrace /usr/share/doc/toyrace; do
    [ ! -e "$d" ] || fail "left behind by the removal: $d"
  done
fi

[ "$failures" = 0 ] && echo "install check passed"
exit $((failures > 0))
