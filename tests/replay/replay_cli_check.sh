#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# korvanda-replay from the command line: frames, frame list, exit statuses.
# usage: replay_cli_check.sh REPLAY DATA_DIR VERSION
set -u
replay=$(realpath "$1")
data=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$data" || fail "no data directory $data"

run() {  # run KEYS [OPTIONS...]: sets status and out
  printf '%s' "$1" > "$work/keys"
  shift
  "$replay" "$@" "$work/keys" >"$work/out" 2>"$work/err"
  status=$?
}

run 'x<esc>' --frames "$work/f1"
[[ $status -eq 1 ]] || fail "farewell status $status, expected 1"
expected=$'0001.png key 0 0\n0002.png key 0 0\n0003.png pause 2000 0\nfinal.png final 0 2000'
[[ "$(cat "$work/f1/frames.txt")" == "$expected" ]] || fail "frames.txt was: $(cat "$work/f1/frames.txt")"
for f in 0001 0002 0003 final; do
  /usr/bin/python3 - "$work/f1/$f.png" <<'PY' || fail "$f.png is not a 640x480 indexed PNG with a 16-colour palette"
import sys, zlib, struct
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
w, h, depth, colour = struct.unpack('>IIBB', data[16:26])
assert (w, h, depth, colour) == (640, 480, 8, 3), (w, h, depth, colour)
plte = data.index(b'PLTE')
assert struct.unpack('>I', data[plte - 4:plte])[0] == 48
PY
done

# Only the frames asked for, numbered as in a full run, and no final frame.
run 'x<esc>' --frames "$work/f3" --only-frames 3,2
[[ $status -eq 1 ]] || fail "--only-frames run gave $status, expected 1"
[[ "$(cat "$work/f3/frames.txt")" == $'0002.png key 0 0\n0003.png pause 2000 0' ]] ||
  fail "--only-frames frames.txt was: $(cat "$work/f3/frames.txt")"
[[ "$(ls "$work/f3")" == $'0002.png\n0003.png\nframes.txt' ]] || fail "--only-frames wrote: $(ls "$work/f3")"
cmp -s "$work/f1/0002.png" "$work/f3/0002.png" || fail "--only-frames wrote another frame 2"
for bad in 0 2, x ''; do
  run 'x' --frames "$work/f4" --only-frames "$bad"
  [[ $status -eq 2 ]] || fail "--only-frames '$bad' gave $status, expected the usage error 2"
done
run 'x' --only-frames 1
[[ $status -eq 2 ]] || fail "--only-frames without --frames gave $status, expected the usage error 2"

run '' --frames "$work/f2"
[[ $status -eq 0 ]] || fail "keys running out gave $status, expected 0"

run 'x' --no-graphics
[[ $status -eq 255 ]] || fail "--no-graphics gave $status, expected 255"
printf "\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n" | cmp -s - "$work/out" || fail "--no-graphics printed: $(od -c "$work/out")"

# The committed map picture is part of the program: without it this is a failure.
[[ -f can.bgi ]] || fail "no map picture can.bgi in $data"
# Less than one strip of the map picture.
run 'x1q' --heap-limit 1000
[[ $status -eq 12 ]] || fail "--heap-limit gave $status, expected 12"
printf 'DaviREV> Out of heap space.\nDaviREV> Press any key to abort' | cmp -s - "$work/out" ||
  fail "--heap-limit printed: $(od -c "$work/out")"

# --help and --version answer on standard output, wherever they stand and
# with no key file; a usage error goes to standard error alone.
usage='usage: korvanda-replay [--language=fr|en] [--seed N] [--frames DIR [--only-frames N,N...]] [--no-graphics] [--heap-limit BYTES] KEYFILE'
for args in "--help" "--seed 3 --help" "--language=fr --help keys"; do
  eval "\"\$replay\" $args" >"$work/out" 2>"$work/err"
  status=$?
  [[ $status -eq 0 ]] || fail "[$args]: status $status, expected 0"
  [[ $(head -n1 "$work/out") == "$usage" ]] || fail "[$args] printed: $(head -n3 "$work/out")"
  grep -q -- '--only-frames N,N' "$work/out" && grep -q 'korvanda-replay(6)' "$work/out" ||
    fail "[$args]: the help names neither --only-frames nor the manual page"
  [[ ! -s $work/err ]] || fail "[$args] wrote to standard error: $(cat "$work/err")"
done
"$replay" --version >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 0 && $(cat "$work/out") == "korvanda-replay $version" && ! -s $work/err ]] ||
  fail "--version: status $status, printed '$(cat "$work/out")' '$(cat "$work/err")'"
"$replay" >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 2 && ! -s $work/out && $(cat "$work/err") == "$usage" ]] ||
  fail "no key file: status $status, out '$(cat "$work/out")', err '$(cat "$work/err")'"

run 'x' --seed
[[ $status -eq 2 ]] || fail "a missing --seed value gave $status, expected the usage error 2"
echo "replay command line checks passed"
