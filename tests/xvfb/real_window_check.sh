#!/bin/bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# Runs korvanda in a real X window (Xvfb) and checks what the window shows
# and how the program ends; or runs it with no display at all.
#
#   real_window_check.sh window     KORVANDA DATA_DIR  title, menu, farewell
#   real_window_check.sh find       KORVANDA DATA_DIR  find mode: lake erie lights up
#   real_window_check.sh close      KORVANDA DATA_DIR  closing the window ends it
#   real_window_check.sh destroy    KORVANDA DATA_DIR  so does destroying it from outside
#   real_window_check.sh no-display KORVANDA DATA_DIR  the "not initialized" message
#   real_window_check.sh frames     KORVANDA DATA_DIR REPLAY
#                         the window shows exactly the replay's frame
#   real_window_check.sh full-screen KORVANDA DATA_DIR  Alt+Enter fills the height
#   real_window_check.sh lost-server KORVANDA DATA_DIR  the X server ends, at every screen
#   real_window_check.sh lost-connection KORVANDA DATA_DIR  the program's X connection is
#                         killed (xdotool windowkill), at every screen
#   real_window_check.sh signals    KORVANDA DATA_DIR  SIGTERM, SIGINT, SIGHUP, SIGQUIT end it
#   real_window_check.sh wait-report KORVANDA DATA_DIR  a report descriptor closed at start,
#                         or a pipe nobody reads, changes nothing for the player
#   real_window_check.sh french-typing KORVANDA DATA_DIR REPLAY  accents typed on a Canadian
#                         French keyboard (its own keys, dead keys) reach the answer
#   real_window_check.sh starting-client KORVANDA DATA_DIR  a client still connecting keeps
#                         its connection while another comes and goes (the server
#                         the checks start never resets)
#
# The program reports each wait it starts (KORVANDA_WAIT_REPORT_FD), and the
# checks act on those reports rather than on timers.
#
# Exit status 0 passed, 1 failed (also when the committed map picture or an
# X tool is missing). With KORVANDA_ALLOW_SKIP=1 a missing X tool is a skip
# (77) instead.
set -u

readonly SKIP=77
mode=${1:?mode}
korvanda=$(realpath "${2:?korvanda}")
data_dir=$(realpath "${3:?data dir}")
here=$(dirname "$(realpath "$0")")
pixels="/usr/bin/python3 $here/screen_pixels.py"

# Colours of the default palette as the window shows them.
readonly LIGHT_BLUE=5555FF LIGHT_CYAN=55FFFF YELLOW=FFFF55 WHITE=FFFFFF

# shellcheck source=xvfb_session.sh
source "$here/xvfb_session.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
# A missing tool skips the check only when whoever runs it said so.
skip() {
    [[ ${KORVANDA_ALLOW_SKIP:-} == 1 ]] || fail "$* (set KORVANDA_ALLOW_SKIP=1 to skip instead)"
    echo "SKIP: $*" >&2
    exit $SKIP
}
now() { date +%s.%N; }
# seconds_between T0 T1 -> T1 - T0 with millisecond precision
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

[[ -x $korvanda ]] || fail "no program at $korvanda"

need_x_tools() {
    command -v Xvfb >/dev/null || skip "Xvfb is not installed"
    command -v xdotool >/dev/null || skip "xdotool is not installed"
    [[ -x /usr/bin/import ]] || skip "ImageMagick's import is not installed"
    /usr/bin/python3 -c 'import PIL' 2>/dev/null || skip "python3-pil is not installed"
}


# In a sanitizer build the leak check at exit reports what the libraries
# behind SDL (D-Bus, Mesa's shader compiler) keep until the end, and turns the
# exit status into its own. The headless tests run the same program code with
# the leak check on; here only the exit status and the screen are checked.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Starts korvanda in the data directory, as a player would run it, with its
# wait reports coming in on $reports.
reports=
korvanda_args=()
start_korvanda() {
    [[ -n $reports ]] && exec {reports}<&-
    rm -f "$work/waits"
    mkfifo "$work/waits"
    # Opened for reading and writing: neither side waits for the other.
    exec {reports}<>"$work/waits"
    (cd "$data_dir" && KORVANDA_WAIT_REPORT_FD=$reports tied_to_script \
        env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$korvanda" "${korvanda_args[@]}" \
        </dev/null >"$work/stdout" 2>"$work/stderr") &
    korvanda_pid=$!
}

# Starts korvanda with KORVANDA_WAIT_REPORT_FD=SETTING and no reports of
# its own to follow: the screenshots tell where it is. Descriptors 3 to 9
# are closed for it, but for the one SETTING names when it is one of them.
start_korvanda_reporting_to() {
    local setting=$1
    (
        for fd in 3 4 5 6 7 8 9; do
            [[ $fd == "$setting" ]] || eval "exec $fd>&-"
        done
        cd "$data_dir" && KORVANDA_WAIT_REPORT_FD=$setting tied_to_script \
            env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$korvanda" </dev/null >"$work/stdout" 2>"$work/stderr"
    ) &
    korvanda_pid=$!
}

# expect_wait KIND: the program's next wait is KIND ("key", "pause 2000"):
# it has shown its screen and waits.
expect_wait() {
    local want=$1 line part= i
    for ((i = 0; i < 60; i++)); do
        # A read that times out keeps what it had read of a line: on a busy
        # machine that can be part of one, and the rest comes next.
        if read -r -t 1 -u "$reports" line; then
            line=$part$line
            [[ $line == "$want" ]] || fail "the program waits for '$line', expected '$want'"
            return 0
        fi
        part+=$line
        kill -0 "$korvanda_pid" 2>/dev/null || fail "korvanda ended while a '$want' wait was expected: $(program_end)"
    done
    fail "no '$want' wait within 60 s"
}

# How the program ended, for a failure message.
program_end() {
    local status
    wait "$korvanda_pid"
    status=$?
    korvanda_pid=
    echo "status $status, stdout $(head -c 300 "$work/stdout" | od -c | head -n 3), stderr $(head -c 600 "$work/stderr")"
}

# keys_then_wait KEY...: each key is answered by a key wait.
keys_then_wait() {
    local key
    for key in "$@"; do
        send_keys "$key"
        expect_wait key
    done
}

window=
geometry=
find_window() {
    local i
    for ((i = 0; i < 100; i++)); do
        window=$(xdotool search --onlyvisible --name '^KORVANDA$' 2>/dev/null | head -n 1)
        if [[ -n $window ]]; then
            local X Y WIDTH HEIGHT WINDOW SCREEN shell
            # A window can go between the search and this look (the program
            # or a window manager replacing it): then search again.
            if shell=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) && [[ -n $shell ]]; then
                eval "$shell"
                geometry="$X,$Y,$WIDTH,$HEIGHT"
                echo "window $window at $geometry"
                return
            fi
        fi
        kill -0 "$korvanda_pid" 2>/dev/null || fail "korvanda ended before its window showed: $(program_end)"
        sleep 0.1
    done
    fail "no window named KORVANDA"
}

shot=$work/shot.png
screenshot() { /usr/bin/import -window root "$shot" || fail "screenshot failed"; }
count() { $pixels count "$shot" "$geometry" "$@"; }
colour_at() { $pixels colour "$shot" "$geometry" "$@"; }

# wait_until DESCRIPTION COMMAND...: takes screenshots until COMMAND holds.
wait_until() {
    local what=$1 i
    shift
    for ((i = 0; i < 50; i++)); do
        screenshot
        "$@" && return
        kill -0 "$korvanda_pid" 2>/dev/null || fail "korvanda ended while waiting for $what"
        sleep 0.2
    done
    fail "the window never showed $what"
}

send_keys() { xdotool key --delay 30 --window "$window" "$@"; }

# The light-cyan title: plenty of it, and all of it inside its box.
title_shown() {
    local in_box all
    in_box=$(count $LIGHT_CYAN 139 146 394 177)
    all=$(count $LIGHT_CYAN 0 0 639 479)
    ((in_box >= 400 && in_box == all))
}

# The light-blue pass shows along the strokes' upper and left edges only.
title_shadow_shown() {
    local in_box all
    in_box=$(count $LIGHT_BLUE 135 142 390 173)
    all=$(count $LIGHT_BLUE 0 0 639 479)
    ((in_box >= 50 && in_box == all))
}

menu_shown() { (($(count $YELLOW 100 10 291 33) >= 200)); }
menu_gone() { (($(count $YELLOW 100 10 291 33) == 0)); }
farewell_shown() { (($(count $WHITE 150 220 437 235) >= 200)); }

# From the menu: Escape, then ACTION as soon as the program reports the
# farewell's 2 s pause. ACTION must be done within 1.5 s of that report to
# surely fall inside the pause; on a machine too loaded for that the
# program is left to end on its own and the caller tries again. Sets
# escape_sent; returns 1 when late.
escape_sent=
act_during_farewell() {
    local action=$1 reported
    escape_sent=$(now)
    send_keys Escape
    expect_wait "pause 2000"
    reported=$(now)
    if "$action"; then
        awk -v t="$(seconds_between "$reported" "$(now)")" 'BEGIN { exit !(t < 1.5) }' && return 0
    else
        # Failing to act on a window that is still there is a fault of its own.
        kill -0 "$korvanda_pid" 2>/dev/null && fail "$action failed during the farewell"
    fi
    echo "the farewell's action came too late; trying again"
    stop_and_wait "$korvanda_pid"
    korvanda_pid=
    return 1
}

# Runs SETUP (start the program and bring it to the menu), then
# act_during_farewell ACTION, up to three times until it is in time.
with_farewell() {
    local setup=$1 action=$2 attempt
    for ((attempt = 0; attempt < 3; attempt++)); do
        "$setup"
        act_during_farewell "$action" && return 0
    done
    fail "three times the farewell's action came too late"
}

start_at_title() {
    start_korvanda
    expect_wait key
    find_window
}

start_at_menu() {
    start_at_title
    keys_then_wait space
}

# A sanitizer's report ends the program with status 1 too: look for one.
expect_no_sanitizer_report() {
    if grep -qE 'Sanitizer|runtime error' "$work/stderr"; then
        fail "sanitizer report: $(head -n 20 "$work/stderr")"
    fi
}

# await_end WHAT: the program ends by itself within 10 s; its status is
# then in end_status, and no sanitizer has reported.
end_status=
await_end() {
    local what=$1 i
    for ((i = 0; i < 100; i++)); do
        kill -0 "$korvanda_pid" 2>/dev/null || break
        sleep 0.1
    done
    ((i < 100)) || fail "korvanda still runs 10 s after $what"
    wait "$korvanda_pid"
    end_status=$?
    korvanda_pid=
    expect_no_sanitizer_report
}

# expect_end STATUS WHAT: the program ends by itself within 10 s, with
# STATUS and nothing on standard output.
expect_end() {
    local want=$1 what=$2 status
    await_end "$what"
    status=$end_status
    ((status == want)) || fail "exit status $status after $what, expected $want ($(head -n 2 "$work/stderr"))"
    [[ ! -s $work/stdout ]] || fail "unexpected output after $what: $(od -c "$work/stdout" | head)"
}

check_window() {
    need_x_tools
    start_xvfb || fail "Xvfb did not start"
    start_at_title
    wait_until "the title" title_shown
    title_shadow_shown || fail "the light-blue pass of the title is not where it belongs"

    # The key that ends the title, even "1", selects nothing at the menu:
    # the menu waits, and its Escape is the farewell.
    keys_then_wait 1
    wait_until "the menu" menu_shown

    # A key during the farewell's pause must not shorten it.
    farewell_key() { send_keys x; }
    if ! act_during_farewell farewell_key; then
        at_menu_by_title_key() {
            start_at_title
            keys_then_wait 1
        }
        with_farewell at_menu_by_title_key farewell_key
    fi
    expect_end 1 "the farewell"
    local elapsed
    elapsed=$(seconds_between "$escape_sent" "$(now)")
    echo "farewell lasted ${elapsed}s"
    awk -v t="$elapsed" 'BEGIN { exit !(t >= 2.0) }' || fail "farewell lasted only ${elapsed}s"
}

check_find() {
    # The map picture is committed: its absence is a failure, not a skip.
    [[ -f $data_dir/can.bgi ]] || fail "no map picture $data_dir/can.bgi"
    need_x_tools
    start_xvfb || fail "Xvfb did not start"
    start_at_menu
    keys_then_wait 1
    wait_until "find mode" menu_gone

    # Lake erie's fill seed, before and while it is highlighted.
    screenshot
    [[ $(colour_at 474 350) != "$YELLOW" ]] || fail "lake erie is yellow before it was asked for"
    # Typed with one slip, mended with Backspace.
    keys_then_wait l a k e space e r i x BackSpace e Return
    seed_yellow() { [[ $(colour_at 474 350) == "$YELLOW" ]]; }
    wait_until "lake erie in yellow" seed_yellow

    # The key prompt, then back to the menu and out.
    keys_then_wait space e n d Return
    wait_until "the menu again" menu_shown
    send_keys Escape
    expect_wait "pause 2000"
    expect_end 1 "the farewell"
}

# Closing the window ends the program at once with status 0, whether it
# waits for a key or sits in a pause.
close_window() { /usr/bin/python3 "$here/close_window.py" "$window"; }

check_close() {
    need_x_tools
    start_xvfb || fail "Xvfb did not start"

    start_at_title
    close_window || fail "could not close the window"
    expect_end 0 "the window was closed at the title"

    with_farewell start_at_menu close_window
    expect_end 0 "the window was closed during the farewell"
}

# A window destroyed from outside (not asked to close) ends the program as
# a closed one does: status 0, and no X error report.
destroy_window() { xdotool windowclose "$window"; }
expect_no_x_error() {
    if grep -q 'X Error' "$work/stderr"; then
        fail "X error reported: $(head -n 5 "$work/stderr")"
    fi
}

check_destroy() {
    need_x_tools
    start_xvfb || fail "Xvfb did not start"

    start_at_title
    destroy_window || fail "could not destroy the window"
    expect_end 0 "the window was destroyed at the title"
    expect_no_x_error

    with_farewell start_at_menu destroy_window
    expect_end 0 "the window was destroyed during the farewell"
    expect_no_x_error
}

# The screens a display can be lost at, as the keys that lead there from
# the title. The last word says what the program then waits for.
readonly LOST_AT=(
    "title:key"
    "menu:key:space"
    "find prompt:key:space 1"
    "typing a name:key:space 1 l a k"
    "the key prompt after a find:key:space 1 l a k e space e r i e Return"
    "the list:key:space 1 l i s t Return"
    "name mode's prompt:key:space 2"
    "name mode's verdict:key:space 2 x y z Return"
    "the farewell:pause 2000:space Escape"
)

# Brings a new program to SCREEN's keys and reports its wait; the server
# is started anew each time, since one way of losing it is ending it.
reach_screen() {
    local keys=$1 wait=$2 key
    start_xvfb || fail "Xvfb did not start"
    start_at_title
    # shellcheck disable=SC2086
    set -- $keys
    for key in "$@"; do
        send_keys "$key"
        if [[ $key == "${*: -1}" && $wait != key ]]; then expect_wait "$wait"; else expect_wait key; fi
    done
}

# A display lost at any screen ends the program at once with its own
# status, 4; the farewell may end first (status 1) only when the loss came
# after its 2 s.
check_lost() {
    local way=$1 entry name wait keys lost_at
    need_x_tools
    for entry in "${LOST_AT[@]}"; do
        IFS=: read -r name wait keys <<<"$entry"
        reach_screen "$keys" "$wait"
        lost_at=$(now)
        case $way in
        server) stop_xvfb ;;
        connection) xdotool windowkill "$window" || fail "could not kill the window's connection at $name" ;;
        esac
        local status
        await_end "its display was lost at $name"
        status=$end_status
        if ((status == 1)) && [[ $wait != key ]] &&
            awk -v t="$(seconds_between "$lost_at" "$(now)")" 'BEGIN { exit !(t >= 2.0) }'; then
            echo "$name: the farewell ended before the display was lost"
        else
            ((status == 4)) || fail "exit status $status after the display was lost at $name, expected 4 ($(head -n 2 "$work/stderr"))"
        fi
        echo "lost at $name: status $status"
        stop_xvfb
    done
}

# SIGTERM, SIGINT, SIGHUP and SIGQUIT end the program by that signal (a
# shell's 143, 130, 129, 131), at a prompt or in a pause.
check_signals() {
    local entry name wait keys signal status
    need_x_tools
    ulimit -c 0  # no core file from SIGQUIT in the data folder
    for signal in TERM INT HUP QUIT; do
        for entry in "${LOST_AT[0]}" "${LOST_AT[3]}" "${LOST_AT[8]}"; do
            IFS=: read -r name wait keys <<<"$entry"
            reach_screen "$keys" "$wait"
            kill -s "$signal" "$korvanda_pid"
            wait "$korvanda_pid"
            status=$?
            korvanda_pid=
            local want=$((128 + $(kill -l "$signal")))
            ((status == want)) || fail "exit status $status after SIG$signal at $name, expected $want"
            echo "SIG$signal at $name: status $status"
            stop_xvfb
        done
    done
}

# The wait report can never hurt the program. A number closed at start
# (the X connection would take it: 4 here, as setpriv leaves its own 3
# open) is refused in one line and the player plays on; a pipe whose reader has stopped reading, full, loses the
# reports but neither the keys nor the end at a lost display.
check_wait_report() {
    need_x_tools
    local fd said
    for fd in 4 5; do
        start_xvfb || fail "Xvfb did not start"
        start_korvanda_reporting_to "$fd"
        find_window
        wait_until "the title with descriptor $fd closed" title_shown
        send_keys space
        wait_until "the menu with descriptor $fd closed" menu_shown
        close_window || fail "could not close the window"
        expect_end 0 "the window was closed with descriptor $fd closed"
        said=$(cat "$work/stderr")
        [[ $said == "korvanda: KORVANDA_WAIT_REPORT_FD=$fd ignored: no descriptor of that number is open" ]] ||
            fail "with descriptor $fd closed, standard error says: $said"
        stop_xvfb
    done

    start_xvfb || fail "Xvfb did not start"
    rm -f "$work/stuck"
    mkfifo "$work/stuck"
    local stuck
    exec {stuck}<>"$work/stuck"
    # Filled through a description of its own: the one handed over stays
    # blocking, as a careless caller's would be.
    /usr/bin/python3 - "$stuck" <<'PY' || fail "could not fill the pipe"
import os, sys
fd = os.open("/proc/self/fd/" + sys.argv[1], os.O_WRONLY | os.O_NONBLOCK)
try:
    while True:
        os.write(fd, b"x" * 512)
except BlockingIOError:
    pass
PY
    start_korvanda_reporting_to "$stuck"
    find_window
    wait_until "the title with a full report pipe" title_shown
    send_keys space
    wait_until "the menu with a full report pipe" menu_shown
    stop_xvfb
    expect_end 4 "the display was lost with a full report pipe"
    ! grep -q KORVANDA_WAIT_REPORT_FD "$work/stderr" ||
        fail "a full report pipe was refused: $(head -c 300 "$work/stderr")"
    exec {stuck}<&-
}

# With no display: the required line on standard output, status 255, and
# on standard error one line of the program's own that says why, before
# anything a library would say (Wayland's about XDG_RUNTIME_DIR).
check_no_display() {
    local expected=$work/expected status free=
    printf "\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n" >"$expected"
    # A display number no server listens on.
    for ((free = 29900; free < 29999; free++)); do
        [[ -e /tmp/.X11-unix/X$free || -e /tmp/.X$free-lock ]] || break
    done
    local -a cases=(
        "DISPLAY not set|korvanda: no display to open: DISPLAY is not set|-u DISPLAY"
        "DISPLAY=:$free|korvanda: cannot open the X display :$free (DISPLAY): *|DISPLAY=:$free"
    )
    local entry what said want setting
    for entry in "${cases[@]}"; do
        IFS='|' read -r what want setting <<<"$entry"
        # shellcheck disable=SC2086
        (cd "$data_dir" && exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR $setting \
            timeout 30 "$korvanda" </dev/null >"$work/stdout" 2>"$work/stderr")
        status=$?
        ((status != 124)) || fail "$what: korvanda waited with no display to show anything on"
        expect_no_sanitizer_report
        ((status == 255)) || fail "$what: exit status $status, expected 255"
        cmp "$expected" "$work/stdout" || fail "$what: output differs: $(od -c "$work/stdout" | head)"
        said=$(cat "$work/stderr")
        # shellcheck disable=SC2053
        [[ $said == $want && $(wc -l <"$work/stderr") == 1 ]] ||
            fail "$what: standard error says '$said', expected one line '$want'"
        echo "$what: $said"
    done
}

# After screens that redraw a little at a time (a highlight, its restore, a
# typed line with its corrections), the window shows exactly the frame the
# headless program shows after the same keys: the window uploads only what
# changed, and nothing may be missed.
check_frames() {
    local replay=${4:?replay}
    need_x_tools
    printf 'x1lake erie\nqhudson bxy<bs><bs>a' >"$work/keys"
    (cd "$data_dir" && "$replay" --frames "$work/frames" "$work/keys" >/dev/null) || fail "the replay failed"
    start_xvfb || fail "Xvfb did not start"
    start_at_title
    keys_then_wait x 1 l a k e space e r i e Return q h u d s o n space b x y BackSpace BackSpace a
    same_as_replay() { (($($pixels differences "$shot" "$geometry" "$work/frames/final.png") == 0)); }
    wait_until "the replay's frame" same_as_replay
}

# Alt+Enter: on a 1920x1080 display the picture takes the whole height at
# 4:3 (1440x1080, black bands left and right); Alt+Enter again gives the
# window back, at a whole factor. A window manager carries out the change.
check_full_screen() {
    need_x_tools
    command -v matchbox-window-manager >/dev/null || skip "matchbox-window-manager is not installed"
    start_xvfb 1920x1080 || fail "Xvfb did not start"
    (tied_to_script matchbox-window-manager -use_titlebar no >"$work/manager.log" 2>&1) &
    manager_pid=$!
    # Managing from the start: the window it maps is the one that stays.
    local i
    for ((i = 0; i < 100; i++)); do
        /usr/bin/python3 "$here/window_manager_running.py" && break
        kill -0 "$manager_pid" 2>/dev/null || fail "the window manager did not start: $(head -c 400 "$work/manager.log")"
        sleep 0.1
    done
    ((i < 100)) || fail "the window manager did not take over the display"
    start_at_title
    wait_until "the title" title_shown
    find_window  # the window as managed now: the first one found may be gone
    send_keys alt+Return
    local window_geometry=$geometry
    geometry=240,0,1440,1080
    bands_black() {
        /usr/bin/python3 - "$shot" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
box = image.crop((0, 0, 240, 1080)).getextrema(), image.crop((1680, 0, 1920, 1080)).getextrema()
sys.exit(0 if all(channel == (0, 0) for side in box for channel in side) else 1)
PY
    }
    full_title() { title_shown && bands_black; }
    wait_until "the title across the display's height" full_title
    send_keys alt+Return
    geometry=$window_geometry
    wait_until "the title in the window again" title_shown
}

# The French edition under a Canadian French keyboard (setxkbmap ca): é has
# a key of its own, and the dead circumflex composes with the next letter,
# through the window's text input. "lac érié" finds lake erie; then the line
# "lac ê" typed with the dead key shows exactly what the replay shows for
# the same text, so the composed ê came through as itself.
check_french_typing() {
    local replay=${4:?replay}
    [[ -f $data_dir/can.bgi ]] || fail "no map picture $data_dir/can.bgi"
    need_x_tools
    command -v setxkbmap >/dev/null || skip "setxkbmap is not installed"
    printf 'x1lac érié\n lac ê' >"$work/keys"
    (cd "$data_dir" && "$replay" --language=fr --frames "$work/frames" "$work/keys" >/dev/null) ||
        fail "the replay failed"
    start_xvfb || fail "Xvfb did not start"
    setxkbmap -layout ca || fail "no Canadian French keyboard layout"
    korvanda_args=(--language=fr)
    start_at_title
    keys_then_wait x 1
    wait_until "find mode" menu_gone
    seed_yellow() { [[ $(colour_at 474 350) == "$YELLOW" ]]; }
    keys_then_wait l a c space eacute r i eacute Return
    wait_until "lake erie in yellow" seed_yellow
    keys_then_wait space l a c space
    # The dead key waits for its letter: one key wait for the two presses.
    send_keys dead_circumflex
    keys_then_wait e
    same_as_replay() { (($($pixels differences "$shot" "$geometry" "$work/frames/final.png") == 0)); }
    wait_until "the replay's frame" same_as_replay
    send_keys Return
    expect_wait "pause 1000"
    expect_wait key
    keys_then_wait f i n Return
    wait_until "the menu again" menu_shown
    send_keys Escape
    expect_wait "pause 2000"
    expect_end 1 "the farewell"
}

# A window manager or the program starting while an X tool of the checks
# comes and goes keeps its connection.
check_starting_client() {
    command -v Xvfb >/dev/null || skip "Xvfb is not installed"
    start_xvfb || fail "Xvfb did not start"
    /usr/bin/python3 "$here/client_outlives_another.py" ||
        fail "a client still connecting lost its connection when another left"
}

case $mode in
starting-client) check_starting_client ;;
french-typing) check_french_typing "$@" ;;
frames) check_frames "$@" ;;
full-screen) check_full_screen ;;
window) check_window ;;
find) check_find ;;
close) check_close ;;
destroy) check_destroy ;;
no-display) check_no_display ;;
lost-server) check_lost server ;;
lost-connection) check_lost connection ;;
signals) check_signals ;;
wait-report) check_wait_report ;;
*) fail "unknown mode $mode" ;;
esac
echo "PASS: $mode"
