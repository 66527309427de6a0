#!/usr/bin/python3
"""Converts a Hershey font (.jhf) into the small stroked font file LITT.CHR.

The file layout is described in tools/fonts/README.md. Coordinates are kept
exact: one Hershey unit is 5/16 of a pixel at the natural size (size 4), and
the file stores sixteenths of a pixel, so every point is an integer.

Run from the repository root:
    /usr/bin/python3 tools/fonts/convert_hershey.py
"""

import argparse
import os
import struct
import sys

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_SOURCE = "/usr/share/hershey-fonts/futural.jhf"
DEFAULT_OUTPUTS = ["data/LITT.CHR", "tests/fuzz/corpus/stroked_font_fuzz/LITT.CHR"]

MAGIC = b"KVSF"
VERSION = 1
HEADER_SIZE = 16
DIRECTORY_ENTRY_SIZE = 8

UNITS_PER_PIXEL = 16    # the file's coordinates are sixteenths of a natural pixel
UNITS_PER_HERSHEY = 5   # one Hershey unit = 5/16 pixel at the natural size

# The reader's bounds on the work a font can cause (tools/fonts/README.md);
# a font past them would be refused, so the tool refuses to write one.
MAX_FILE_BYTES = 64 * 1024
MAX_STROKES_PER_GLYPH = 32
MAX_POINTS_PER_STROKE = 64
MAX_POINTS_PER_GLYPH = 256
MAX_EXTENT_UNITS = 16 * UNITS_PER_PIXEL

FIRST_CODE = 32
LAST_CODE = 126

# Hershey's vertical lines in the simplex fonts (y grows downwards).
HERSHEY_CAP = -12
HERSHEY_BASELINE = 9
HERSHEY_DESCENDER = 16
# The dots of i and j stand one unit above the cap line; they are the highest
# strokes of the letters and are placed one natural pixel below the box top,
# so text drawn at a panel's top edge leaves that edge clear.
HERSHEY_LETTER_TOP = -13
LETTER_TOP_UNITS = UNITS_PER_PIXEL


class HersheyError(Exception):
    pass


def read_jhf(path):
    """Returns a list of (left, right, strokes) in file order; strokes are
    lists of (x, y) Hershey coordinates."""
    glyphs = []
    with open(path, encoding="ascii") as f:
        text = f.read()
    # A glyph may be continued on following lines; its vertex count tells
    # how many characters belong to it.
    pos = 0
    while True:
        while pos < len(text) and text[pos] in "\r\n":
            pos += 1
        if pos >= len(text):
            break
        count = int(text[pos + 5:pos + 8])
        pos += 8
        body = ""
        while len(body) < 2 * count:
            if pos >= len(text):
                raise HersheyError(f"{path}: glyph {len(glyphs)} truncated")
            if text[pos] not in "\r\n":
                body += text[pos]
            pos += 1
        left, right = ord(body[0]) - ord("R"), ord(body[1]) - ord("R")
        strokes, current = [], []
        for i in range(2, len(body), 2):
            pair = body[i:i + 2]
            if pair == " R":
                if current:
                    strokes.append(current)
                current = []
                continue
            point = (ord(pair[0]) - ord("R"), ord(pair[1]) - ord("R"))
            if not current or current[-1] != point:
                current.append(point)
        if current:
            strokes.append(current)
        glyphs.append((left, right, [square_dot(stroke) for stroke in strokes]))
    return glyphs


def square_dot(stroke):
    """Hershey draws dots as tiny diamonds; drawn small, a diamond's corners
    round into a dash. Its bounding square rounds into a solid block."""
    if len(stroke) < 4 or stroke[0] != stroke[-1]:
        return stroke
    xs = [x for x, _ in stroke]
    ys = [y for _, y in stroke]
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    if right - left > 2 or bottom - top > 2:
        return stroke
    return [(left, top), (right, top), (right, bottom), (left, bottom), (left, top)]


def to_units_y(hy):
    return (hy - HERSHEY_LETTER_TOP) * UNITS_PER_HERSHEY + LETTER_TOP_UNITS


def build_font(glyphs):
    if len(glyphs) < LAST_CODE - FIRST_CODE + 1:
        raise HersheyError(f"only {len(glyphs)} glyphs; need codes {FIRST_CODE}..{LAST_CODE}")
    cap = to_units_y(HERSHEY_CAP)
    baseline = to_units_y(HERSHEY_BASELINE)
    descender = to_units_y(HERSHEY_DESCENDER)
    count = LAST_CODE - FIRST_CODE + 1
    directory = bytearray()
    data = bytearray()
    data_start = HEADER_SIZE + DIRECTORY_ENTRY_SIZE * count
    for code in range(FIRST_CODE, LAST_CODE + 1):
        left, right, strokes = glyphs[code - FIRST_CODE]
        encoded = bytearray()
        if len(strokes) > MAX_STROKES_PER_GLYPH:
            raise HersheyError(f"code {code}: {len(strokes)} strokes")
        if sum(len(stroke) for stroke in strokes) > MAX_POINTS_PER_GLYPH:
            raise HersheyError(f"code {code}: more than {MAX_POINTS_PER_GLYPH} points")
        for stroke in strokes:
            if len(stroke) > MAX_POINTS_PER_STROKE:
                raise HersheyError(f"code {code}: stroke of {len(stroke)} points")
            encoded.append(len(stroke))
            for hx, hy in stroke:
                x = (hx - left) * UNITS_PER_HERSHEY
                y = to_units_y(hy)
                if not (0 <= x <= min(255, MAX_EXTENT_UNITS) and 0 <= y <= descender):
                    raise HersheyError(f"code {code}: point ({hx},{hy}) falls outside the box")
                encoded += bytes((x, y))
        advance = (right - left) * UNITS_PER_HERSHEY
        directory += struct.pack("<HHI", advance, len(strokes), data_start + len(data))
        data += encoded
    header = MAGIC + struct.pack("<BBBBHHHH", VERSION, UNITS_PER_PIXEL, FIRST_CODE, count,
                                 cap, baseline, descender, 0)
    assert len(header) == HEADER_SIZE
    if descender > MAX_EXTENT_UNITS:
        raise HersheyError(f"descender line {descender} lies too deep")
    font = bytes(header + directory + data)
    if len(font) > MAX_FILE_BYTES:
        raise HersheyError(f"the font would take {len(font)} bytes")
    return font


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=DEFAULT_SOURCE, help="Hershey .jhf font to convert")
    parser.add_argument("--root", default=REPO_ROOT, help="repository root to write into")
    args = parser.parse_args()
    try:
        font = build_font(read_jhf(args.source))
    except (OSError, ValueError, HersheyError) as error:
        print(f"convert_hershey: {error}", file=sys.stderr)
        return 1
    for output in DEFAULT_OUTPUTS:
        path = os.path.join(args.root, output)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(font)
        print(f"wrote {path} ({len(font)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
