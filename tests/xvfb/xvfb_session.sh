# SPDX-License-Identifier: LGPL-3.0-or-later
# Sourced by the scripts that run korvanda under Xvfb: a work directory, the
# processes to stop on exit, and the X server itself. Everything started
# here is stopped and waited for however the script ends: on exit, on
# SIGTERM or SIGINT (a test runner's timeout), and, should the script be
# killed outright, by the kernel (each child dies with its parent).
work=$(mktemp -d)
xvfb_pid=
korvanda_pid=
manager_pid=
stop_and_wait() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}
xvfb_session_cleanup() {
    stop_and_wait "$korvanda_pid"
    stop_and_wait "$manager_pid"
    # Waiting lets the server remove its socket and lock before anything
    # else may start one.
    stop_and_wait "$xvfb_pid"
    rm -rf "$work"
}
trap xvfb_session_cleanup EXIT
trap 'exit 1' TERM INT HUP

# Runs a command that is killed when this script ends, however it ends.
tied_to_script() { exec setpriv --pdeathsig KILL "$@"; }

# Starts Xvfb on a display number picked at random (retrying when it is
# taken), not the lowest free one: a server that another run has just
# stopped may still be removing its socket, and a new server on the same
# number would lose its own. Exports DISPLAY once the server accepts
# connections (-displayfd reports that). Returns 1, with the server's own
# words on stderr, when it does not start.
# The screen is 1280x1024 unless a size is given (start_xvfb 1920x1080).
# -noreset: a server that resets when its last client leaves also closes the
# connections still being set up, so a window manager or the program that is
# starting while a check's X tool comes and goes would lose its display (and
# a keyboard layout set by a tool that has left would be forgotten).
start_xvfb() {
    local fd_fifo=$work/displayfd attempt display reported
    for ((attempt = 0; attempt < 10; attempt++)); do
        display=$((200 + RANDOM % 30000))
        [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
        rm -f "$fd_fifo"
        mkfifo "$fd_fifo"
        (tied_to_script Xvfb ":$display" -noreset -displayfd 5 -screen 0 "${1:-1280x1024}x24" -nolisten tcp \
            5>"$fd_fifo" 2>"$work/xvfb.log") &
        xvfb_pid=$!
        # The server writes its number when it is ready, or closes the pipe
        # unread when it fails.
        reported=
        read -r -t 30 reported <"$fd_fifo"
        if [[ -n $reported ]]; then
            export DISPLAY=":$reported"
            return 0
        fi
        stop_and_wait "$xvfb_pid"
        xvfb_pid=
    done
    cat "$work/xvfb.log" >&2
    return 1
}

stop_xvfb() {
    stop_and_wait "$xvfb_pid"
    xvfb_pid=
}
