#!/usr/bin/env bash
# The desktop entry's StartupWMClass is the class the program's window
# carries, so the desktop puts the running window under the menu entry's icon.
# usage: window_class_check.sh KORVANDA DATA_DIR DESKTOP_FILE
set -u
korvanda=$(realpath "$1")
data_dir=$(realpath "$2")
desktop=$(realpath "$3")
fail() { echo "FAIL: $*"; exit 1; }
for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing: tools/setup-debian.sh --test installs it"
done
# shellcheck source=../xvfb/xvfb_session.sh
source "$(dirname "$(realpath "$0")")/../xvfb/xvfb_session.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
expected=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $expected ]] || fail "no StartupWMClass in $desktop"

start_xvfb || fail "Xvfb did not start"
(cd "$data_dir" && tied_to_script env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_VIDEO_X11_WMCLASS "$korvanda" \
  </dev/null >"$work/stdout" 2>"$work/stderr") &
korvanda_pid=$!
window=
for ((i = 0; i < 100; i++)); do
  window=$(xdotool search --pid "$korvanda_pid" 2>/dev/null | head -n 1)
  [[ -n $window ]] && break
  sleep 0.1
done
class=
[[ -n $window ]] && class=$(xprop -id "$window" WM_CLASS 2>/dev/null)
# Stopped, and waited for, while its X server still runs.
stop_and_wait "$korvanda_pid"
korvanda_pid=
[[ -n $window ]] || fail "no window appeared: $(head -c 300 "$work/stdout" "$work/stderr")"
# WM_CLASS(STRING) = "instance", "class"
[[ $class == *", \"$expected\"" ]] || fail "the window's class is [$class], the desktop entry says $expected"
echo "window class $expected as in the desktop entry"
