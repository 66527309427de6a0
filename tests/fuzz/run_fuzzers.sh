#!/bin/sh
# SPDX-License-Identifier: LGPL-3.0-or-later
# Builds every libFuzzer target with clang and runs each for a while; fails
# on the first finding (crash, sanitizer report, leak, timeout, memory blow-up).
#
#   tests/fuzz/run_fuzzers.sh [seconds per target, default 60]
#
# Environment: FUZZ_BUILD_DIR, the build directory (default: build-fuzz in
# the source tree, so that worktrees side by side never share one); FUZZ_JOBS, build parallelism (default 4); FUZZ_FLAGS,
# more libFuzzer flags for every target (e.g. "-jobs=3 -workers=3").
set -eu

seconds=${1:-60}
case $seconds in
  ''|*[!0-9]*) echo "usage: $0 [seconds]" >&2; exit 2 ;;
esac

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${FUZZ_BUILD_DIR:-$source_dir/build-fuzz}
jobs=${FUZZ_JOBS:-4}

CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S "$source_dir" -B "$build_dir" \
  -DKORVANDA_FUZZ=ON -DKORVANDA_TESTS=ON -DKORVANDA_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target korvanda_fuzzers -j "$jobs"

# Inputs found during the run go to a scratch corpus, not into the source
# tree; findings are kept in the build directory.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
artifacts="$build_dir/fuzz-findings"
mkdir -p "$artifacts"

status=0
found=0
for target in "$build_dir"/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  found=1
  name=$(basename "$target")
  seeds="$source_dir/tests/fuzz/corpus/$name"
  mkdir -p "$work/$name"
  set -- "$work/$name"
  [ -d "$seeds" ] && set -- "$@" "$seeds"
  # A target's own flags (tests/fuzz/NAME.options, one per line, # comments)
  # and its dictionary (tests/fuzz/NAME.dict).
  options="$source_dir/tests/fuzz/$name.options"
  if [ -f "$options" ]; then
    while IFS= read -r flag; do
      case $flag in ''|'#'*) continue ;; esac
      set -- "$flag" "$@"
    done <"$options"
  fi
  dict="$source_dir/tests/fuzz/$name.dict"
  [ -f "$dict" ] && set -- "-dict=$dict" "$@"
  echo "== $name: $seconds s"
  # shellcheck disable=SC2086
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" ${FUZZ_FLAGS:-} "$@"; then
    echo "== $name: FINDING (see $artifacts)" >&2
    status=1
  fi
done
if [ "$found" -eq 0 ]; then
  echo "no *_fuzz targets were built in $build_dir/fuzz" >&2
  exit 1
fi
exit $status
