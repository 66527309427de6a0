#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""The program's exit statuses with standard output a pipe whose reader has
gone: the messages it writes there are lost, the status stays its own.

  broken_pipe_check.py --replay KORVANDA_REPLAY [--korvanda KORVANDA] DATA_DIR
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def run_with_broken_stdout(command, cwd, env=None):
    """Runs command with stdout a pipe nobody reads; returns (status, stderr).
    subprocess puts SIGPIPE back to its default in the child, as a shell does."""
    reader, writer = os.pipe()
    os.close(reader)
    try:
        done = subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=writer,
                              stderr=subprocess.PIPE, timeout=60)
    finally:
        os.close(writer)
    return done.returncode, done.stderr.decode(errors="replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--korvanda")
    parser.add_argument("data_dir")
    args = parser.parse_args()
    args.replay = os.path.abspath(args.replay)
    args.korvanda = args.korvanda and os.path.abspath(args.korvanda)

    failures = []
    with tempfile.TemporaryDirectory() as work:
        # Copied away from the build tree, so that it finds no can.bgi there.
        replay = os.path.join(work, "bin", "korvanda-replay")
        os.mkdir(os.path.dirname(replay))
        shutil.copy(args.replay, replay)
        keys = os.path.join(work, "keys")
        with open(keys, "w") as f:
            f.write("x1q")  # title, find mode, a key for the out-of-heap prompt
        no_map = os.path.join(work, "no-map")
        os.mkdir(no_map)
        with_map = os.path.join(work, "map")
        os.mkdir(with_map)
        shutil.copy(os.path.join(args.data_dir, "can.bgi"), with_map)
        shutil.copy(os.path.join(args.data_dir, "LITT.CHR"), with_map)

        cases = [
            ("graphics failed to start", [replay, "--no-graphics", keys], with_map, None, 255),
            ("map picture missing", [replay, keys], no_map, None, 3),
            ("out of heap space", [replay, "--heap-limit", "1000", keys], with_map, None, 12),
        ]
        if args.korvanda:
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
            cases.append(("the windowed program with no display", [args.korvanda], with_map, env, 255))
            cases.append(("the windowed program's help", [args.korvanda, "--help"], with_map, env, 0))
        for what, command, cwd, env, expected in cases:
            status, stderr = run_with_broken_stdout(command, cwd, env)
            shown = f"killed by signal {-status}" if status < 0 else f"status {status}"
            if status != expected:
                failures.append(f"{what}: {shown}, expected status {expected} {stderr.strip()[:300]}")
            else:
                print(f"{what}: status {status}")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
