#!/usr/bin/env bash
# The whole test suite: a plain build and a sanitizer build, each running
# every test, then the fuzzers and the browser edition's tests. Exits
# non-zero on the first failure.
#
# Every stage must run: a stage whose script is missing or not executable,
# or a window check skipped for a missing tool, fails the run, unless
# KORVANDA_ALLOW_SKIP=1 asks for skips; the last line then names them.
# The run ends by looking for any process started under it that is still
# alive (a program, an X server, a browser): it stops them and fails.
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

check_survivors() {
    local status=$?
    trap - EXIT
    find_survivors
    if ((${#survivors[@]})); then
        echo "== FAIL: processes started by the tests outlived them:" >&2
        ps -o pid,ppid,pcpu,etime,args -p "$(IFS=,; echo "${survivors[*]}")" >&2 || true
        kill -TERM "${survivors[@]}" 2>/dev/null || true
        sleep 1
        find_survivors
        ((${#survivors[@]})) && kill -KILL "${survivors[@]}" 2>/dev/null
        exit 1
    fi
    exit "$status"
}
trap check_survivors EXIT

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
    "$script" "$@"
}

# ctest_run DIR: every test of the build in DIR; skipped ones are named.
ctest_run() {
    local dir=$1 log
    log=$(mktemp)
    local status=0
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" 2>&1 | tee "$log" || status=$?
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
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
if [[ ! -x build/src/korvanda ]]; then
    [[ $allow_skip == 1 ]] || { echo "== FAIL: the windowed program was not built (is SDL2 missing?)" >&2; exit 1; }
    skipped+=("windowed program and its window checks")
fi
ctest_run build

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKORVANDA_SANITIZE=ON -DKORVANDA_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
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
