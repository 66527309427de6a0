#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# An installed korvanda-replay, run from an empty folder, finds its own data
# and draws exactly the frames of the reference replay run beside the data.
# usage: installed_replay_check.sh INSTALLED_REPLAY REFERENCE_REPLAY REFERENCE_DATA_DIR
set -u
installed=$(realpath "$1")
reference=$(realpath "$2")
data=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[[ -f $data/can.bgi ]] || fail "no map picture in $data"

# Title, find mode with a name, a key, the menu; name mode with a wrong
# answer, its key prompt, the menu; the farewell.
printf 'x1hudson bay\n end\n2nowhere\n end\n<esc>' > "$work/keys"
mkdir "$work/empty"
(cd "$work/empty" && exec "$installed" --seed 7 --frames "$work/installed" "$work/keys") >"$work/installed.out"
installed_status=$?
(cd "$data" && exec "$reference" --seed 7 --frames "$work/reference" "$work/keys") >"$work/reference.out"
reference_status=$?

[[ $reference_status -eq 1 ]] || fail "the reference replay ended with $reference_status, expected the farewell's 1"
[[ $installed_status -eq $reference_status ]] ||
  fail "the installed replay ended with $installed_status: $(head -c 300 "$work/installed.out")"
[[ -z $(ls -A "$work/empty") ]] || fail "the installed replay wrote into its folder: $(ls -A "$work/empty")"
cmp -s "$work/installed/frames.txt" "$work/reference/frames.txt" ||
  fail "frame lists differ: $(diff "$work/reference/frames.txt" "$work/installed/frames.txt" | head -5)"
frames=0
while read -r file _; do
  cmp -s "$work/installed/$file" "$work/reference/$file" || fail "frame $file differs"
  frames=$((frames + 1))
done <"$work/reference/frames.txt"
((frames >= 8)) || fail "only $frames frames: the key script did not run through"
echo "installed replay: status $installed_status, $frames frames the same as the reference's"
