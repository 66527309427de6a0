#!/usr/bin/env bash
# Makes the README's screenshots with the replay tool from a built tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() {  # shoot KEYS FRAME OUTPUT [SEED]
  printf '%s' "$1" > "$work/keys"
  rm -rf "$work/frames"
  (cd "$build/data" && "$build/tools/korvanda-replay" --seed "${4:-1}" --frames "$work/frames" "$work/keys") || true
  cp "$work/frames/$2" "$root/docs/$3"
}
shoot "" 0001.png title.png
shoot "x" 0002.png menu.png
if [[ -f "$build/data/can.bgi" ]]; then
  shoot $'x1lake winnipeg\n' 0016.png find-lake-winnipeg.png
fi
