#!/usr/bin/env bash
# The reference frames of every screen of the quiz (tests/reference-frames/):
# one session through korvanda-replay, its screens' frames compared byte for
# byte with the committed PNGs, or written over them.
#
#   tools/reference-frames/frames.sh check [BUILD_DIR]   fails on any difference
#   tools/reference-frames/frames.sh renew [BUILD_DIR]   writes the PNGs anew
#
# BUILD_DIR (default build) holds the built korvanda-replay and
# korvanda-reference-session and the data directory the program runs in.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
mode=${1:-}
build=$(cd "${2:-$root/build}" 2>/dev/null && pwd) || { echo "no build directory ${2:-$root/build}" >&2; exit 2; }
case $mode in check|renew) ;; *) echo "usage: $0 check|renew [BUILD_DIR]" >&2; exit 2 ;; esac
references=$root/tests/reference-frames
seed=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tools/korvanda-reference-session" "$seed" "$work/keys" "$work/screens" || exit 2
numbers=$(awk '{ print $2 }' "$work/screens" | paste -sd, -)
# The session ends at the farewell, with Escape: status 1.
(cd "$build/data" && "$build/tools/korvanda-replay" --seed "$seed" --frames "$work/frames" \
  --only-frames "$numbers" "$work/keys") >/dev/null
status=$?
if [[ $status -ne 1 ]]; then
  echo "the session ended with status $status, not at the farewell (1)" >&2
  exit 1
fi

failed=0
while read -r name number kind; do
  file=$(printf '%04d.png' "$number")
  # The frame is the kind of wait the session expects, or it is out of step.
  if ! grep -qx "$file $kind .*" "$work/frames/frames.txt"; then
    echo "FAIL $name: frame $number is not a $kind frame: $(grep "^$file " "$work/frames/frames.txt")"
    failed=1
  elif [[ $mode == renew ]]; then
    cp "$work/frames/$file" "$references/$name.png"
  elif ! cmp -s "$work/frames/$file" "$references/$name.png"; then
    echo "FAIL $name: frame $number differs from tests/reference-frames/$name.png"
    failed=1
  fi
done < "$work/screens"
count=$(wc -l < "$work/screens")
if [[ $failed -ne 0 ]]; then
  [[ $mode == check ]] && echo "renew the frames, once the change is meant, with: tools/reference-frames/frames.sh renew"
  exit 1
fi
[[ $mode == renew ]] && echo "wrote $count frames into tests/reference-frames" || echo "all $count reference frames match"
