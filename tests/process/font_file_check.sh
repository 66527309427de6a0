#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# korvanda-replay copied away from the build tree, as a player would run the
# program, with a good can.bgi and something odd named LITT.CHR beside it: a
# FIFO, a directory, a link to /dev/zero, a valid but absurdly heavy font.
# Each must be taken for a missing font (every screen exactly as with no
# LITT.CHR at all), and none may block the program.
# usage: font_file_check.sh REPLAY DATA_DIR
set -u
replay=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; exit 1; }
failed() { echo "FAIL: $*"; failures=$((failures + 1)); }
[[ -f $data/can.bgi && -f $data/LITT.CHR ]] || fail "no can.bgi and LITT.CHR in $data"

# Nothing next to the copy for the program to fall back on.
mkdir "$work/bin"
cp "$replay" "$work/bin/korvanda-replay"
# Title, menu, find mode, its list, find mode again, menu, farewell.
printf 'x1list\nkend\n<esc>' >"$work/keys"

# heavy_font FILE: 95 glyphs of 20 strokes of 255 points, 971,676 bytes.
heavy_font() {
    /usr/bin/python3 - "$1" <<'PY'
import struct, sys
glyphs, strokes, points = 95, 20, 255
stroke = bytes([points]) + b"".join(bytes([0 if p % 2 else 255, (p * 37) % 162]) for p in range(points))
glyph = stroke * strokes
header = b"KVSF" + bytes([1, 16, 32, glyphs]) + struct.pack("<HHHH", 21, 126, 161, 0)
first = len(header) + 8 * glyphs
directory = b"".join(struct.pack("<HHI", 150, strokes, first + i * len(glyph)) for i in range(glyphs))
open(sys.argv[1], "wb").write(header + directory + glyph * glyphs)
PY
}

# run CASE: plays the keys in $work/CASE, its frames in $work/CASE/frames.
run() {
    local dir=$work/$1 status
    (cd "$dir" && exec timeout 10 "$work/bin/korvanda-replay" --frames frames "$work/keys" >out 2>err)
    status=$?
    if ((status == 124)); then
        failed "$1: the program blocked"
        return 1
    fi
    ((status == 1)) || failed "$1: exit status $status, expected 1 ($(cat "$dir/err"))"
}

blocked=
for case in none good fifo directory dev-zero heavy; do
    mkdir "$work/$case"
    cp "$data/can.bgi" "$work/$case/"
    font=$work/$case/LITT.CHR
    case $case in
    good) cp "$data/LITT.CHR" "$font" ;;
    fifo) mkfifo "$font" ;;
    directory) mkdir "$font" ;;
    dev-zero) ln -s /dev/zero "$font" ;;
    heavy) heavy_font "$font" ;;
    esac
    run "$case" || blocked+=" $case "
done

# The check can tell a font from none.
diff -rq "$work/none/frames" "$work/good/frames" >/dev/null && fail "the real font changed nothing on the screens"
for case in fifo directory dev-zero heavy; do
    [[ $blocked == *" $case "* ]] && continue
    diff -rq "$work/none/frames" "$work/$case/frames" >/dev/null ||
        failed "$case: the screens differ from those without a font"
done
((failures == 0)) || exit 1
echo "font file checks passed"
