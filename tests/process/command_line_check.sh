#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# The windowed program's command line: --help and --version answer on
# standard output without a window; a known option misused is a usage error
# on standard error; any other argument is ignored, and no options still
# opens (here: fails to open) the display.
# usage: command_line_check.sh KORVANDA VERSION
set -u
korvanda=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; failed=1; }
failed=0
# No display and no data files: an answer that tried to open a window or
# read the map would end with 255 or 3 instead.
mkdir "$work/empty"
cd "$work/empty" || exit 1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

run() {  # run ARGS...: sets status, out, err
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$korvanda" "$@" \
    </dev/null >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
usage='usage: korvanda [--language=fr|en] [--help | --version]'

run --help
[[ $status -eq 0 ]] || fail "--help: status $status, expected 0"
[[ $(head -n1 "$work/out") == "$usage" ]] || fail "--help printed: $out"
grep -q 'korvanda(6)' "$work/out" || fail "--help does not point to the manual page"
[[ -z $err ]] || fail "--help wrote to standard error: $err"

run --version
[[ $status -eq 0 ]] || fail "--version: status $status, expected 0"
[[ $out == "korvanda $version" ]] || fail "--version printed '$out', expected 'korvanda $version'"
[[ -z $err ]] || fail "--version wrote to standard error: $err"

# A known option misused is refused, whole: nothing on standard output,
# the usage on standard error, status 2.
for args in "--language=de" "--language" "--help --version" "--language=fr --language=en"; do
  eval "run $args"
  [[ $status -eq 2 ]] || fail "[$args]: status $status, expected 2"
  [[ -z $out ]] || fail "[$args] wrote to standard output: $out"
  [[ $(tail -n1 "$work/err") == "$usage" ]] || fail "[$args] wrote to standard error: $err"
done

# Any other argument is ignored, as a launcher may pass one: the quiz as
# ever, which with no display is the display error; after "--" even an
# option is only an argument. Known options beside them still answer.
for args in "--bogus" "-h" "--HELP" "--help=yes" "help" "''" "-- --help" "%U /tmp/a.txt" "--language=fr extra"; do
  eval "run $args"
  [[ $status -eq 255 ]] || fail "[$args] with no display: status $status, expected 255 (the quiz)"
  printf "\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n" | cmp -s - "$work/out" ||
    fail "[$args] with no display printed: $(od -c "$work/out" | head -5)"
done
run --version extra
[[ $status -eq 0 && $out == "korvanda $version" ]] || fail "[--version extra]: status $status, printed '$out'"

# No options: the quiz as ever, which with no display is the display error.
run
[[ $status -eq 255 ]] || fail "no options and no display: status $status, expected 255"
printf "\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n" | cmp -s - "$work/out" ||
  fail "no options and no display printed: $(od -c "$work/out" | head -5)"

((failed)) && exit 1
echo "command line checks passed"
