#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# The desktop entry's StartupWMClass is the class the program's window
# carries, so the desktop puts the running window under the menu entry's icon;
# and the window's own icon (_NET_WM_ICON, what window lists and switchers
# show) is the entry's icon as packaged, pixel for pixel, at 64x64.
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
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
icon=$(dirname "$desktop")/icons/hicolor/64x64/apps/$icon_name.png
[[ -f $icon ]] || fail "no packaged icon $icon for Icon=$icon_name"
# As xprop prints the property: width, height, then 0xAARRGGBB a pixel.
expected_icon=$(/usr/bin/python3 - "$icon" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGBA")
values = [image.width, image.height] + [(a << 24) | (r << 16) | (g << 8) | b for r, g, b, a in image.getdata()]
print(", ".join(f"0x{v:x}" for v in values))
PY
) || fail "cannot read $icon"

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
window_icon=
if [[ -n $window ]]; then
  class=$(xprop -id "$window" WM_CLASS 2>/dev/null)
  window_icon=$(xprop -id "$window" -notype 32x ' $0+\n' _NET_WM_ICON 2>/dev/null)
fi
# Stopped, and waited for, while its X server still runs.
stop_and_wait "$korvanda_pid"
korvanda_pid=
[[ -n $window ]] || fail "no window appeared: $(head -c 300 "$work/stdout" "$work/stderr")"
# WM_CLASS(STRING) = "instance", "class"
[[ $class == *", \"$expected\"" ]] || fail "the window's class is [$class], the desktop entry says $expected"
[[ ${window_icon#_NET_WM_ICON } == "$expected_icon" ]] ||
  fail "the window's icon is not $icon: $(head -c 200 <<<"$window_icon")"
echo "window class $expected as in the desktop entry, and its icon the packaged one"
