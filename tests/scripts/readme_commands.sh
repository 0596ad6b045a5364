#!/usr/bin/env bash
# The README's examples, run the way a reader pastes them: every indented code line that starts
# with the launcher (./toyrace) and runs headless must exit 0; a code line or inline example that
# names the bare executable (`toyrace ...`, "command not found" in a shell) fails the check.
#
#   readme_commands.sh SOURCE_DIR BUILD_DIR
#
# The lines run one after another in one scratch folder (a recorded input file is there for the
# next line to replay), through a link to the launcher, on the build under test, with the saved
# progress in the scratch folder and no display: a line that would open the window is skipped,
# and one that tries anyway fails at once instead of waiting for a player.
set -uo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
readme=$source_dir/README.md
work=${TOYRACE_TEST_TMP:-/tmp}/readme-commands-$$
rm -rf "$work" && mkdir -p "$work" || exit 1
ln -s "$source_dir/toyrace" "$work/toyrace"
cd "$work" || exit 1

failures=0
ran=0

# Files the examples write first (an indented `cat > NAME <<'EOF'` ... `EOF` block): written into
# the scratch folder before the commands run, as a reader pasting them would have them.
awk -v dir="$work" '
  /^    cat > [A-Za-z0-9._-]+ <<.EOF.$/ { file = dir "/" $3; printf "" > file; next }
  file != "" && /^    EOF$/ { close(file); file = ""; next }
  file != "" { sub(/^    /, ""); print >> file }
' "$readme"

# Bare executable names: an indented line starting with "toyrace ", or `toyrace ...` in prose.
while IFS= read -r hit; do
  echo "FAIL: README names the bare executable, not ./toyrace: $hit"
  failures=$((failures + 1))
done < <(grep -nE '^    toyrace( |$)|`toyrace [-a-z]' "$readme")

# Whether a launcher line opens the game's window: no scripted or headless option, or a window
# option (the README's rule: a scripted run is headless unless a window option is given).
opens_window() {
  local args=" $1 "
  case "$args" in
    *" --windowed "* | *" --fullscreen "* | *" --screenshot "* | *" --frames "* | *" --size "* | *" --no-sound "*) return 0 ;;
    *" sim "* | *" cars "* | *" --help "* | *" --version "* | *" --headless "*) return 1 ;;
    *" --seconds "* | *" --input "* | *" --autopilot "* | *" --autopilot-after "* | *" --record-input "* | *" --json "*) return 1 ;;
  esac
  return 0
}

while IFS= read -r line; do
  command=${line#    }
  command=${command%%  #*}  # a trailing comment, as in "./toyrace ...   # what it does"
  if opens_window "${command#./toyrace}"; then
    echo "skip (opens the window): $command"
    continue
  fi
  echo "run: $command"
  ran=$((ran + 1))
  env -u DISPLAY -u WAYLAND_DISPLAY -u TOYRACE_DATA BUILD_DIR="$build_dir" XDG_DATA_HOME="$work/data" \
    timeout 600 bash -c "$command" >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL (exit $status): $command"
    tail -n 20 "$work/err.txt"
    failures=$((failures + 1))
  fi
done < <(grep -E '^    \./toyrace( |$)' "$readme")

if [ "$ran" -eq 0 ]; then
  echo "FAIL: no ./toyrace line of $readme runs headless; the extraction does not match the README"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && rm -rf "$work"
echo "$ran README lines run, $failures failures"
[ "$failures" -eq 0 ]
