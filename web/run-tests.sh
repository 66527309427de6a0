#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# The browser edition's tests: builds the web edition and, for comparison,
# the desktop program's replay tool and turn benchmark; runs the end-to-end
# test in headless chromium (Debian's, found on PATH) against the built page
# served on 127.0.0.1; then prints the edition's size and speed figures.
# Needs what tools/setup-debian.sh --test installs; fetches the test's npm
# packages itself (npm ci). Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web_build=${KORVANDA_WEB_BUILD:-$root/build-web}
native_build=${KORVANDA_WEB_NATIVE_BUILD:-$root/build-web-native}
jobs=${JOBS:-4}

echo "== browser edition: build"
KORVANDA_WEB_BUILD=$web_build JOBS=$jobs "$root/web/build.sh"

echo "== browser edition: the desktop replay tool to compare with"
# Installed nowhere: the replay tool then finds only the data files a test gives it.
cmake -S "$root" -B "$native_build" -DCMAKE_BUILD_TYPE=Release -DKORVANDA_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX="$native_build/not-installed" >/dev/null
targets=(korvanda-replay korvanda_data)
bench_binary=""
# The turn benchmark exists when Google Benchmark does.
if cmake --build "$native_build" --target help 2>/dev/null | grep -q 'web_turn_bench'; then
  targets+=(web_turn_bench)
  bench_binary=$native_build/bench/web_turn_bench
fi
cmake --build "$native_build" -j"$jobs" --target "${targets[@]}"

echo "== browser edition: npm packages"
cd "$root/web/e2e"
npm ci --no-audit --no-fund

export KORVANDA_SITE=$web_build/site
export KORVANDA_REPLAY=$native_build/tools/korvanda-replay
export KORVANDA_DATA=$root/data
echo "== browser edition: end-to-end test in headless chromium"
# One file to a subject, one after another: each starts its own server and
# browser, and files run side by side would share the processor.
for test_file in *.test.mjs; do
  echo "-- $test_file"
  node --test "$test_file"
done

echo "== browser edition: figures"
KORVANDA_TURN_BENCH=$bench_binary node measure.mjs
