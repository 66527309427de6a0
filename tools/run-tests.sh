#!/usr/bin/env bash
# The whole test suite: a plain build and a sanitizer build, each running
# every test, then the fuzzers. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-60}

echo "== plain build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKORVANDA_SANITIZE=ON -DKORVANDA_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

if [[ -x tests/fuzz/run_fuzzers.sh ]]; then
  echo "== fuzzers, ${fuzz_seconds} s each"
  tests/fuzz/run_fuzzers.sh "$fuzz_seconds"
fi

if [[ -x web/run-tests.sh ]]; then
  echo "== browser edition"
  web/run-tests.sh
fi
echo "== Debian package: build, check, install, replay (as root; else KORVANDA_PACKAGE_NO_INSTALL=1)"
tools/package-check.sh build

echo "== all tests passed"
