#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""Writes the map picture fuzzer's seeds into tests/fuzz/corpus/map_picture_fuzz/:
whole pictures in both layouts, from a tiny one to a full-screen one, that
the fuzz target's memory budget lets through, and a few that take the
loader's other ways (gaps, trailing bytes, odd palettes, a cut file, a
block bigger than the budget).

Run from the repository root:
    /usr/bin/python3 tests/fuzz/make_map_seeds.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "map_picture_fuzz")
DEFAULT_PALETTE = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63]


def stored_image(width, height, colour_at):
    """A stored-image block: width-1, height-1, then per row four bit planes
    of ceil(width/8) bytes, leftmost pixel in the high bit, then 2 spare bytes
    (imagesize's length)."""
    stride = (width + 7) // 8
    out = bytearray(struct.pack("<HH", width - 1, height - 1))
    for y in range(height):
        planes = [bytearray(stride) for _ in range(4)]
        for x in range(width):
            c = colour_at(x, y)
            for p in range(4):
                if c & (1 << p):
                    planes[p][x >> 3] |= 0x80 >> (x & 7)
        for p in planes:
            out += p
    return bytes(out + b"\0\0")


def header(right, bottom, offset=27, count=16, palette=DEFAULT_PALETTE, leading=b"\0\0"):
    return leading + bytes([count]) + bytes(c & 0xFF for c in palette) + struct.pack("<hhi", right, bottom, offset)


def map_like(x, y):
    """White water, black shores, grey land: the kind of picture the game draws."""
    if (x - 300) ** 2 + (y - 200) ** 2 < 80 ** 2:
        return 15
    if (x - 300) ** 2 + (y - 200) ** 2 < 82 ** 2 or y % 97 == 0:
        return 0
    return 7 if (x // 16 + y // 16) % 2 else 6


def one_block(right, bottom, colour_at=map_like, **kw):
    return header(right, bottom, **kw) + stored_image(right + 1, bottom + 1, colour_at)


def strips(right, bottom, colour_at=map_like, **kw):
    step = (bottom + 1) // 5
    tops = [0, step, 2 * step + 1, 3 * step + 2, 4 * step + 3]
    body = b"".join(stored_image(right, step + 1, lambda x, y, t=t: colour_at(x, y + t)) for t in tops)
    return header(right, bottom, **kw) + body


SEEDS = {
    # One block: tiny, and the full width of the screen.
    "one_block.bgi": one_block(7, 3, lambda x, y: (x + y) % 16),
    "one_block_wide.bgi": one_block(639, 23),
    # The tallest one block there is (bottom 280), narrow.
    "one_block_tall.bgi": one_block(15, 280),
    # Five strips: the smallest picture cut into strips, a narrow tall one,
    # and one the size of the whole screen.
    "strips.bgi": strips(1, 281, lambda x, y: 15 if y % 2 else 0),
    "strips_narrow.bgi": strips(40, 299),
    "strips_full_screen.bgi": strips(640, 479),
    # The loader's other ways: data after a gap, bytes behind the last
    # block, a palette count above 16 with negative entries, anything in
    # the two leading bytes, a file cut inside its last strip.
    "gap_and_trailing.bgi": (lambda h, body: h + b"\xAA" * 13 + body + b"\x55" * 9)(
        header(31, 9, offset=40), stored_image(32, 10, map_like)),
    "palette_odd.bgi": one_block(15, 7, count=200, palette=[-1, 5, -128, 63] * 4, leading=b"\xff\x7f"),
    "cut_strips.bgi": strips(16, 299)[:-5],
    # A whole, full-width block bigger than the fuzz target lets one block
    # be (48,326 bytes against 40,000): memory runs out.
    "one_block_out_of_memory.bgi": one_block(639, 150),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
