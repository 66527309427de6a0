# Sourced by the scripts that run korvanda under Xvfb: a work directory, the
# two processes to stop on exit, and the X server itself.
work=$(mktemp -d)
xvfb_pid=
korvanda_pid=
xvfb_session_cleanup() {
    [[ -n $korvanda_pid ]] && kill "$korvanda_pid" 2>/dev/null
    # Waiting lets the server remove its socket and lock before anything
    # else may start one.
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap xvfb_session_cleanup EXIT

# Starts Xvfb on a display number picked at random (retrying when it is
# taken), not the lowest free one: a server that another run has just
# stopped may still be removing its socket, and a new server on the same
# number would lose its own. Exports DISPLAY once the server accepts
# connections (-displayfd reports that). Returns 1, with the server's own
# words on stderr, when it does not start.
# The screen is 1280x1024 unless a size is given (start_xvfb 1920x1080).
start_xvfb() {
    local fd_file=$work/display attempt display i
    for ((attempt = 0; attempt < 10; attempt++)); do
        display=$((200 + RANDOM % 30000))
        [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
        : >"$fd_file"
        Xvfb ":$display" -displayfd 5 -screen 0 "${1:-1280x1024}x24" -nolisten tcp \
            5>"$fd_file" 2>"$work/xvfb.log" &
        xvfb_pid=$!
        for ((i = 0; i < 100; i++)); do
            if [[ -s $fd_file ]]; then
                export DISPLAY=":$(head -n 1 "$fd_file")"
                return 0
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    done
    cat "$work/xvfb.log" >&2
    return 1
}
