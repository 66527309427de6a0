#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# The whole test suite: a plain build and a sanitizer build, each running
# every test, then the fuzzers and the browser edition's tests. Exits
# non-zero on the first failure.
#
# Every stage must run: a stage whose script is missing or not executable,
# or a window check skipped for a missing tool, fails the run, unless
# KORVANDA_ALLOW_SKIP=1 asks for skips; the last line then names them.
# The run ends by looking for any process started under it that is still
# alive (a program, an X server, a browser): it stops them and fails.
# SIGINT, SIGTERM or SIGHUP, sent to this script alone or to its group (a
# Ctrl+C), stop the run at once: what it started is ended, its temporary
# folder (browser profiles included) removed, and it ends by that signal.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-60}
allow_skip=${KORVANDA_ALLOW_SKIP:-}
skipped=()

# Every process started under this run carries this mark in its
# environment, which is how survivors are found at the end.
export KORVANDA_TEST_RUN="run-$$-$(date +%s%N)"

# Fills `survivors` with the processes other than this shell that carry
# the mark; read with builtins only, so no helper process is counted.
survivors=()
find_survivors() {
    survivors=()
    local environ pid
    local -a variables
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
        mapfile -d '' variables 2>/dev/null <"$environ" || continue
        local variable
        for variable in "${variables[@]}"; do
            if [[ $variable == "KORVANDA_TEST_RUN=$KORVANDA_TEST_RUN" ]]; then
                survivors+=("$pid")
                break
            fi
        done
    done
}

# Ends every process that carries the mark: SIGTERM, again each second to
# any started meanwhile, then SIGKILL to those left after SECONDS.
end_survivors() {
    local seconds=$1 tick
    for ((tick = 0; tick < seconds * 10; tick++)); do
        find_survivors
        ((${#survivors[@]})) || return 0
        ((tick % 10 == 0)) && kill -TERM "${survivors[@]}" 2>/dev/null
        sleep 0.1
    done
    find_survivors
    ((${#survivors[@]})) && kill -KILL "${survivors[@]}" 2>/dev/null
    return 0
}

# Everything the tests make in the temporary folder, a browser's profile
# included, goes in one of the run's own, removed however the run ends.
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvanda-run.XXXXXX")
export TMPDIR=$run_tmp

check_survivors() {
    local status=$?
    trap - EXIT
    find_survivors
    if ((${#survivors[@]})); then
        echo "== FAIL: processes started by the tests outlived them:" >&2
        ps -o pid,ppid,pcpu,etime,args -p "$(IFS=,; echo "${survivors[*]}")" >&2 || true
        end_survivors 1
        rm -rf "$run_tmp"
        exit 1
    fi
    rm -rf "$run_tmp"
    exit "$status"
}
trap check_survivors EXIT

# A signal stops the run: what it started is ended first, then the run ends
# by the same signal, as its default action would have ended it.
stop_run() {
    local signal=$1
    trap '' INT TERM HUP
    echo "== stopped by SIG$signal: ending what the run started" >&2
    end_survivors 10
    rm -rf "$run_tmp"
    trap - EXIT "$signal"
    kill -s "$signal" "$$"
}
for signal in INT TERM HUP; do
    # shellcheck disable=SC2064
    trap "stop_run $signal" "$signal"
done

# stoppable COMMAND...: runs a step (a program, or a function of this
# script) in the background and waits for it. A shell runs its traps only
# once its foreground command is done, and takes a SIGINT to itself while
# one runs for that command's to handle: a step in the foreground would be
# waited out. A background program would ignore SIGINT and SIGQUIT; env
# gives them back their default actions.
stoppable() {
    local status=0
    if declare -F "$1" >/dev/null; then
        "$@" </dev/null &
    else
        env --default-signal=INT,QUIT "$@" </dev/null &
    fi
    wait "$!" || status=$?
    return "$status"
}

# stage NAME SCRIPT ARGS...: runs a stage's script, which must be there.
stage() {
    local name=$1 script=$2
    shift 2
    if [[ ! -f $script || ! -x $script ]]; then
        if [[ $allow_skip == 1 ]]; then
            echo "== $name: SKIPPED ($script is missing or not executable)"
            skipped+=("$name")
            return 0
        fi
        echo "== FAIL: $name: $script is missing or not executable (KORVANDA_ALLOW_SKIP=1 skips it)" >&2
        exit 1
    fi
    echo "== $name"
    stoppable "$script" "$@"
}

ctest_logged() {
    env --default-signal=INT,QUIT ctest --test-dir "$1" --output-on-failure -j"$jobs" 2>&1 | tee "$2"
}

# ctest_run DIR: every test of the build in DIR; skipped ones are named.
ctest_run() {
    local dir=$1 log
    log=$(mktemp)
    local status=0
    stoppable ctest_logged "$dir" "$log" || status=$?
    # ctest counts a skipped test as passed; here only an asked-for skip does.
    local skips
    skips=$(grep -E '\*\*\*Skipped|Not Run' "$log" | sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+).*/\1/' || true)
    rm -f "$log"
    ((status == 0)) || exit "$status"
    if [[ -n $skips ]]; then
        if [[ $allow_skip != 1 ]]; then
            echo "== FAIL: tests skipped in $dir: $skips" >&2
            exit 1
        fi
        skipped+=($skips)
    fi
}

echo "== plain build"
stoppable cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
stoppable cmake --build build -j"$jobs"
if [[ ! -x build/src/korvanda ]]; then
    [[ $allow_skip == 1 ]] || { echo "== FAIL: the windowed program was not built (is SDL2 missing?)" >&2; exit 1; }
    skipped+=("windowed program and its window checks")
fi
ctest_run build

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
stoppable cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKORVANDA_SANITIZE=ON -DKORVANDA_BENCH=OFF >/dev/null
stoppable cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest_run build-sanitize

stage "fuzzers, ${fuzz_seconds} s each" tests/fuzz/run_fuzzers.sh "$fuzz_seconds"
stage "browser edition" web/run-tests.sh
# Installing the package needs root; not root, only an asked-for skip builds and checks it alone.
if [[ $(id -u) -ne 0 && $allow_skip == 1 ]]; then
    export KORVANDA_PACKAGE_NO_INSTALL=1
    skipped+=("Debian package install (not root)")
fi
stage "Debian package: build, check, install, replay" tools/package-check.sh build

if ((${#skipped[@]})); then
    echo "== all tests that ran passed; SKIPPED: ${skipped[*]}"
else
    echo "== all tests passed"
fi
