#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""Writes the font fuzzer's largest seed into tests/fuzz/corpus/stroked_font_fuzz/:
a font the reader takes that is exactly as long as a font file may be
(64 KiB), every one of its 255 glyphs full of strokes, so the fuzzer starts
at the size limit and its mutations cross it both ways.

Run from the repository root:
    /usr/bin/python3 tests/fuzz/make_font_seeds.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "stroked_font_fuzz")
MAX_FILE_BYTES = 64 * 1024
UNITS = 16                              # units per natural pixel
CAP, BASELINE, DESCENDER = 16, 128, 160
FIRST, COUNT = 1, 255                   # codes 1..255
HEADER, ENTRY = 16, 8


def stroke(points, phase):
    """A zigzag of `points` points inside the glyph box (x up to 255 units)."""
    out = bytearray([points])
    for p in range(points):
        x = (p * 6 + phase * 7) % 250
        y = CAP + ((p * 37 + phase * 11) % (DESCENDER - CAP + 1))
        out += bytes([x, y])
    return bytes(out)


def glyph(size, code):
    """Strokes taking exactly `size` bytes: k strokes of P points take k + 2P bytes."""
    strokes = 3 if size % 2 else 2
    points = (size - strokes) // 2
    assert points <= 256 and points <= 64 * strokes
    share = [points // strokes + (1 if s < points % strokes else 0) for s in range(strokes)]
    return strokes, b"".join(stroke(n, code + s) for s, n in enumerate(share))


def font():
    directory_end = HEADER + ENTRY * COUNT
    room = MAX_FILE_BYTES - directory_end
    sizes = [room // COUNT + (1 if g < room % COUNT else 0) for g in range(COUNT)]
    head = b"KVSF" + bytes([1, UNITS, FIRST, COUNT]) + struct.pack("<HHHH", CAP, BASELINE, DESCENDER, 0)
    entries = bytearray()
    strokes = bytearray()
    for g, size in enumerate(sizes):
        count, data = glyph(size, FIRST + g)
        entries += struct.pack("<HHI", 80 + g % 64, count, directory_end + len(strokes))
        strokes += data
    out = head + entries + strokes
    assert len(out) == MAX_FILE_BYTES, len(out)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "at_size_limit.chr"), "wb") as f:
        f.write(font())


if __name__ == "__main__":
    main()
