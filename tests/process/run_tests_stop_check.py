#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""tools/run-tests.sh, sent SIGINT or SIGTERM to its own process alone (not
its group) during the window checks or during the browser stage, stops at
once by that signal, ends every process it started, and leaves no browser
profile folder in the temporary folder.

The script runs on a copy of the tree whose steps are stand-ins: cmake and
ctest on PATH, the stage scripts in their places. They start what the real
ones start and then wait for good: the window checks, a check script with
an X server and a program under it; the browser stage, a test runner and a
browser in a session of its own (as Playwright starts Chromium) with its
profile folder in the temporary folder.

usage: run_tests_stop_check.py SOURCE_DIR
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CMAKE = """#!/bin/bash
# configure: nothing; build: the windowed program the script looks for
if [[ $1 == --build ]]; then
    mkdir -p "$2/src" && printf '#!/bin/sh\\n' >"$2/src/korvanda" && chmod +x "$2/src/korvanda"
fi
exit 0
"""

CTEST = """#!/bin/bash
if [[ $STUB_STOP_AT == window-checks ]]; then
    bash "$STUB_DIR/window_check.sh" &
    wait
fi
echo "100% tests passed, 0 tests failed out of 1"
"""

# A window check: its X server and its program under it, both waiting.
WINDOW_CHECK = """#!/bin/bash
sleep 600 &
echo $! >>"$STUB_DIR/pids"
sleep 600 &
echo $! >>"$STUB_DIR/pids"
echo $$ >>"$STUB_DIR/pids"
touch "$STUB_DIR/ready"
wait
"""

WEB = """#!/bin/bash
if [[ $STUB_STOP_AT == browser ]]; then
    profile=$(mktemp -d "${TMPDIR:-/tmp}/korvanda-chromium-XXXXXX")
    echo "$profile" >"$STUB_DIR/profile"
    setsid sleep 600 &
    echo $! >>"$STUB_DIR/pids"
    echo $$ >>"$STUB_DIR/pids"
    touch "$STUB_DIR/ready"
    sleep 600
fi
exit 0
"""

PASS = "#!/bin/bash\nexit 0\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)


def alive(pid):
    """True while the process exists and is not a zombie."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def marked_by(run_pid):
    """The processes that carry the run's mark in their environment."""
    prefix = f"KORVANDA_TEST_RUN=run-{run_pid}-".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if any(v.startswith(prefix) for v in f.read().split(b"\0")):
                    found.append(int(entry))
        except OSError:
            pass
    return found


def profile_folders(tmp):
    return [os.path.join(root, d) for root, dirs, _ in os.walk(tmp) for d in dirs if d.startswith("korvanda-chromium-")]


def check(source_dir, work, stage, signal_number):
    """Returns the faults seen, empty when the stop went right."""
    tree = os.path.join(work, "tree")
    stub = os.path.join(work, "stub")
    tmp = os.path.join(work, "tmp")
    for folder in (tree, stub, tmp):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    write(os.path.join(tree, "tools", "run-tests.sh"), open(os.path.join(source_dir, "tools", "run-tests.sh")).read())
    write(os.path.join(tree, "tests", "fuzz", "run_fuzzers.sh"), PASS)
    write(os.path.join(tree, "web", "run-tests.sh"), WEB)
    write(os.path.join(tree, "tools", "package-check.sh"), PASS)
    write(os.path.join(stub, "bin", "cmake"), CMAKE)
    write(os.path.join(stub, "bin", "ctest"), CTEST)
    write(os.path.join(stub, "window_check.sh"), WINDOW_CHECK)

    env = dict(os.environ)
    env.update(PATH=os.path.join(stub, "bin") + ":" + env.get("PATH", "/usr/bin:/bin"), TMPDIR=tmp,
               STUB_DIR=stub, STUB_STOP_AT=stage, JOBS="1")
    env.pop("KORVANDA_ALLOW_SKIP", None)

    def default_signals():
        # As from a terminal: SIGINT and SIGQUIT not ignored, whatever this
        # test inherited.
        signal.signal(signal.SIGINT, signal.SIG_DFL)
        signal.signal(signal.SIGQUIT, signal.SIG_DFL)

    log = open(os.path.join(work, "run.log"), "w")
    run = subprocess.Popen(["bash", os.path.join(tree, "tools", "run-tests.sh")], cwd=tree, env=env,
                           stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                           preexec_fn=default_signals, start_new_session=True)
    faults = []
    started = []
    try:
        deadline = time.monotonic() + 60
        while not os.path.exists(os.path.join(stub, "ready")):
            if run.poll() is not None or time.monotonic() > deadline:
                return [f"the {stage} stand-in never started (status {run.poll()})"]
            time.sleep(0.05)
        with open(os.path.join(stub, "pids")) as f:
            started = [int(line) for line in f if line.strip()]
        sent = time.monotonic()
        os.kill(run.pid, signal_number)
        try:
            status = run.wait(timeout=20)
        except subprocess.TimeoutExpired:
            return ["the run still goes on 20 s after the signal"]
        took = time.monotonic() - sent
        if status not in (-signal_number, 128 + signal_number):
            faults.append(f"the run ended with status {status}, not by the signal")
        # What it started is ended by the time it has ended itself.
        left = sorted(set(p for p in started if alive(p)) | set(marked_by(run.pid)))
        if left:
            faults.append(f"still running after the run ended: {left}")
        if profile_folders(tmp):
            faults.append(f"browser profile folders left: {profile_folders(tmp)}")
        print(f"{stage}, {signal.Signals(signal_number).name}: ended in {took:.1f} s with status {status}")
        return faults
    finally:
        for pid in set(started) | set(marked_by(run.pid)):
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        if run.poll() is None:
            os.killpg(run.pid, signal.SIGKILL)
            run.wait()
        log.close()


def main():
    source_dir = os.path.realpath(sys.argv[1])
    failed = False
    with tempfile.TemporaryDirectory() as work:
        for stage in ("window-checks", "browser"):
            for signal_number in (signal.SIGINT, signal.SIGTERM):
                faults = check(source_dir, work, stage, signal_number)
                for fault in faults:
                    print(f"FAIL: {stage}, {signal.Signals(signal_number).name}: {fault}")
                if faults:
                    with open(os.path.join(work, "run.log")) as f:
                        print("the run's output, its end:\n" + f.read()[-1500:])
                failed = failed or bool(faults)
    print("FAIL" if failed else "PASS")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
