#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# The reference frames of every screen of the quiz (tests/reference-frames/):
# one session an edition through korvanda-replay, its screens' frames compared byte for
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
seed=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
total=0
# One session an edition: the English frames in tests/reference-frames, the
# French ones in tests/reference-frames/fr.
for language in en fr; do
  references=$root/tests/reference-frames
  session_options=()
  [[ $language == fr ]] && references=$references/fr && session_options=(--language=fr)
  mkdir -p "$references"
  run=$work/$language
  mkdir -p "$run"
  "$build/tools/korvanda-reference-session" "${session_options[@]}" "$seed" "$run/keys" "$run/screens" || exit 2
  numbers=$(awk '{ print $2 }' "$run/screens" | paste -sd, -)
  # The session ends at the farewell, with Escape: status 1.
  (cd "$build/data" && "$build/tools/korvanda-replay" --language=$language --seed "$seed" --frames "$run/frames" \
    --only-frames "$numbers" "$run/keys") >/dev/null
  status=$?
  if [[ $status -ne 1 ]]; then
    echo "the $language session ended with status $status, not at the farewell (1)" >&2
    exit 1
  fi
  shown=${references#"$root"/}
  while read -r name number kind; do
    file=$(printf '%04d.png' "$number")
    # The frame is the kind of wait the session expects, or it is out of step.
    if ! grep -qx "$file $kind .*" "$run/frames/frames.txt"; then
      echo "FAIL $language $name: frame $number is not a $kind frame: $(grep "^$file " "$run/frames/frames.txt")"
      failed=1
    elif [[ $mode == renew ]]; then
      cp "$run/frames/$file" "$references/$name.png"
    elif ! cmp -s "$run/frames/$file" "$references/$name.png"; then
      echo "FAIL $language $name: frame $number differs from $shown/$name.png"
      failed=1
    fi
  done < "$run/screens"
  total=$((total + $(wc -l < "$run/screens")))
done
if [[ $failed -ne 0 ]]; then
  [[ $mode == check ]] && echo "renew the frames, once the change is meant, with: tools/reference-frames/frames.sh renew"
  exit 1
fi
[[ $mode == renew ]] && echo "wrote $total frames into tests/reference-frames" || echo "all $total reference frames match"
