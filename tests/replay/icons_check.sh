#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# The committed icons, the browser edition's and the desktop's, are what
# web/make-icons.py draws from today's map: a changed map or a changed tool
# without the icons drawn again fails here; so does a window icon table
# (src/platform/backends/window_icon.h) not written again from them.
# usage: icons_check.sh SOURCE_DIR REPLAY APP_ID
set -u
source_dir=$1
replay=$2
app_id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
tool=$source_dir/web/make-icons.py
/usr/bin/python3 "$tool" "$replay" "$source_dir/data" "$work/web" || fail "make-icons.py for the web failed"
/usr/bin/python3 "$tool" --sizes 16,22,24,32,48,64,128,256,512 --name "{size}x{size}/apps/$app_id.png" \
  "$replay" "$source_dir/data" "$work/hicolor" || fail "make-icons.py for the desktop failed"
diff -r "$work/web" "$source_dir/web/icons" >/dev/null ||
  fail "web/icons differ from what web/make-icons.py draws: $(diff -rq "$work/web" "$source_dir/web/icons")"
diff -r "$work/hicolor" "$source_dir/packaging/icons/hicolor" >/dev/null ||
  fail "packaging/icons/hicolor differs from what web/make-icons.py draws: $(diff -rq "$work/hicolor" "$source_dir/packaging/icons/hicolor")"
# The window's icon table is the packaged 64x64 icon.
/usr/bin/python3 "$source_dir/tools/window-icon/make_window_icon.py" --check --root "$source_dir" ||
  fail "the window's icon table is not the packaged icon"
echo "icons are the map's, as drawn today, and the window's is the packaged one"
