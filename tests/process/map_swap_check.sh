#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# can.bgi swapped for a FIFO and back, over and over, while the program
# starts: whichever it finds, it must never block. Each run ends, within a
# few seconds, either as the key script says (the map was a file) or with
# the bad-map status (it was a FIFO when looked at or when opened).
# usage: map_swap_check.sh REPLAY DATA_DIR
set -u
replay=$1
data=$2
runs=${MAP_SWAP_RUNS:-40}
work=$(mktemp -d)
swapper=
cleanup() {
    if [[ -n $swapper ]]; then
        kill "$swapper" 2>/dev/null
        wait "$swapper" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT
fail() { echo "FAIL: $*"; exit 1; }
[[ -f $data/can.bgi ]] || fail "no can.bgi in $data"

# Copied away from the build tree, so the build's data is no fallback.
mkdir "$work/bin"
cp "$replay" "$work/bin/korvanda-replay"
replay=$work/bin/korvanda-replay
cp "$data/can.bgi" "$work/map"
mkfifo "$work/fifo"
# The title, the menu, find mode (the map is read), the menu again, the
# farewell: status 1.
printf 'x1end\n<esc>' >"$work/keys"

# Renames are atomic: can.bgi is always one or the other, never missing.
# Swapped as fast as a loop can, so the FIFO also turns up between the
# program's look at the name and its open.
swap_for_ever() {
    exec /usr/bin/python3 - "$work" <<'PY'
import os, sys
os.chdir(sys.argv[1])
while True:
    os.link("fifo", "next")
    os.rename("next", "can.bgi")
    os.link("map", "next")
    os.rename("next", "can.bgi")
PY
}
ln "$work/map" "$work/can.bgi"
swap_for_ever &
swapper=$!

declare -A seen=()
for ((run = 0; run < runs; run++)); do
    (cd "$work" && exec timeout 10 "$replay" "$work/keys" >"$work/out" 2>"$work/err")
    status=$?
    ((status != 124)) || fail "run $run blocked (map swapped for a FIFO)"
    case $status in
    1) ;;
    3) grep -qx "can.bgi: is not a readable file" "$work/out" ||
           fail "run $run: status 3 with $(head -c 200 "$work/out")" ;;
    *) fail "run $run: exit status $status ($(head -c 200 "$work/err"))" ;;
    esac
    seen[$status]=$((${seen[$status]:-0} + 1))
done
echo "PASS: $runs runs: ${seen[1]:-0} played, ${seen[3]:-0} refused the FIFO"
