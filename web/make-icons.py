#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""Draws the browser edition's app icons from the program's own map: the
desktop's replay tool shows hudson bay found (yellow), and the square of the
map around it becomes icon-192.png and icon-512.png, and, for launchers that
cut icons to a shape of their own, icon-maskable-512.png: the same square at
the centre of a black one, inside the circle every such shape keeps.

    web/make-icons.py BUILD/tools/korvanda-replay data web/icons

The desktop's icons are the same picture at the icon theme's sizes:

    web/make-icons.py --sizes 16,22,24,32,48,64,128,256,512 \
        --name '{size}x{size}/apps/io.github.korvanda.Korvanda.png' \
        BUILD/tools/korvanda-replay data packaging/icons/hicolor
"""
import argparse
import shutil
import subprocess
import tempfile
from pathlib import Path

from PIL import Image

# The square of the map around the bay and the land about it, below the
# map's title.
CROP = (200, 40, 520, 360)
SIZES = (192, 512)
DEFAULT_NAME = "icon-{size}.png"
MASKABLE_SIZE = 512
MASKABLE_SHARE = 0.64  # of the side, within the safe circle of radius 0.4


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--sizes", default=",".join(map(str, SIZES)))
    parser.add_argument("--name", default=DEFAULT_NAME)
    parser.add_argument("--maskable", help="the maskable icon's file name ('' for none)")
    parser.add_argument("paths", nargs=3)
    args = parser.parse_args()
    replay, data, out = (Path(arg).resolve() for arg in args.paths)
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        for name in ("can.bgi", "LITT.CHR"):
            shutil.copy(data / name, work / name)
        (work / "keys.txt").write_text("x1hudson bay\n")
        subprocess.run([str(replay), "--frames", "frames", "keys.txt"], cwd=work, check=True,
                       stdout=subprocess.DEVNULL)
        frames = [line.split() for line in (work / "frames" / "frames.txt").read_text().splitlines()]
        last_wait = [frame[0] for frame in frames if frame[1] == "key"][-1]
        square = Image.open(work / "frames" / last_wait).convert("RGB").crop(CROP)
    for size in (int(text) for text in args.sizes.split(",")):
        save(scaled(square, size), out / args.name.format(size=size))
    # The browser edition's icons come with a maskable one; the desktop's do not.
    maskable_name = args.maskable if args.maskable is not None else (
        f"icon-maskable-{MASKABLE_SIZE}.png" if args.name == DEFAULT_NAME else "")
    if maskable_name:
        inner = round(MASKABLE_SIZE * MASKABLE_SHARE)
        maskable = Image.new("RGB", (MASKABLE_SIZE, MASKABLE_SIZE), (0, 0, 0))
        corner = (MASKABLE_SIZE - inner) // 2
        maskable.paste(scaled(square, inner), (corner, corner))
        save(maskable, out / maskable_name)


def scaled(square, size):
    # Whole-pixel enlargement first, then a smooth reduction: edges stay sharp.
    factor = -(-size // square.width)
    big = square.resize((square.width * factor, square.height * factor), Image.NEAREST)
    return big.resize((size, size), Image.LANCZOS)


def save(icon, path):
    # A small palette keeps the files small; the blend at the edges needs few shades.
    path.parent.mkdir(parents=True, exist_ok=True)
    icon.quantize(colors=48, dither=Image.Dither.NONE).save(path, optimize=True)


if __name__ == "__main__":
    main()
