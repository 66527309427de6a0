#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# Makes the README's screenshots with the replay tool from a built tree: each
# is the screen where the program waits for the key after the given keys.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The build folder as given, relative to where the script was started.
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() {  # shoot KEYS OUTPUT
  printf '%s' "$1" > "$work/keys"
  rm -rf "$work/frames"
  (cd "$build/data" && "$build/tools/korvanda-replay" --seed 1 --frames "$work/frames" "$work/keys") || true
  last=$(awk '$2 == "key" { f = $1 } END { print f }' "$work/frames/frames.txt")
  if [ -z "$last" ]; then
    echo "make-screenshots: the replay showed no screen waiting for a key for \"$2\"" >&2
    exit 1
  fi
  cp "$work/frames/$last" "$root/docs/$2"
}
shoot "" title.png
shoot "x" menu.png
shoot $'x1hudson bay\n' find-hudson-bay.png
