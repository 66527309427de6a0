#!/bin/bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# CPU used by korvanda while its window waits at the title's key prompt.
# A wait sleeps in the event loop, so the figure should be zero or close.
#
#   bench/idle_cpu.sh KORVANDA DATA_DIR [SECONDS]
#   e.g. bench/idle_cpu.sh build/src/korvanda build/data
set -u

korvanda=$(realpath "${1:?usage: idle_cpu.sh KORVANDA DATA_DIR [SECONDS]}")
data_dir=$(realpath "${2:?usage: idle_cpu.sh KORVANDA DATA_DIR [SECONDS]}")
seconds=${3:-10}
here=$(dirname "$(realpath "$0")")
pixels="/usr/bin/python3 $here/../tests/xvfb/screen_pixels.py"

for tool in Xvfb xdotool /usr/bin/import; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 77; }
done

# shellcheck source=../tests/xvfb/xvfb_session.sh
source "$here/../tests/xvfb/xvfb_session.sh"
die() { echo "$*" >&2; exit 1; }

start_xvfb || die "Xvfb did not start"

(cd "$data_dir" && exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$korvanda" \
    </dev/null >/dev/null 2>&1) &
korvanda_pid=$!

window=
for ((i = 0; i < 100 && ${#window} == 0; i++)); do
    window=$(xdotool search --onlyvisible --name '^KORVANDA$' 2>/dev/null | head -n 1)
    sleep 0.1
done
[[ -n $window ]] || die "no KORVANDA window"
eval "$(xdotool getwindowgeometry --shell "$window")"

# Start counting only once the title is on the screen: the program is then
# in its key wait.
for ((i = 0; i < 50; i++)); do
    /usr/bin/import -window root "$work/shot.png"
    (($($pixels count "$work/shot.png" "$X,$Y,$WIDTH,$HEIGHT" 55FFFF 139 146 394 177) > 0)) && break
    sleep 0.2
done
((i < 50)) || die "the title never showed"
sleep 1

clock_ticks=$(getconf CLK_TCK)
# utime + stime of the whole process, in clock ticks
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# run time of all threads in nanoseconds
run_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'; }
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }

ticks0=$(cpu_ticks "$korvanda_pid") ns0=$(run_ns "$korvanda_pid") wake0=$(wakeups "$korvanda_pid")
xticks0=$(cpu_ticks "$xvfb_pid")
sleep "$seconds"
ticks1=$(cpu_ticks "$korvanda_pid") ns1=$(run_ns "$korvanda_pid") wake1=$(wakeups "$korvanda_pid")
xticks1=$(cpu_ticks "$xvfb_pid")

awk -v s="$seconds" -v t=$((ticks1 - ticks0)) -v hz="$clock_ticks" -v ns=$((ns1 - ns0)) \
    -v w=$((wake1 - wake0)) -v xt=$((xticks1 - xticks0)) 'BEGIN {
    printf "korvanda idle at the title for %d s: %.2f CPU seconds (utime+stime), ", s, t / hz
    printf "%.6f s of run time over all threads, %d wake-ups of the main thread\n", ns / 1e9, w
    printf "Xvfb meanwhile: %.2f CPU seconds\n", xt / hz
}'

# Leave the way a player would: Escape at the title, Escape at the menu.
xdotool key --window "$window" Escape
sleep 0.5
xdotool key --window "$window" Escape 2>/dev/null
wait "$korvanda_pid"
korvanda_pid=
