#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""Converts a Hershey font (.jhf) into the small stroked font file LITT.CHR.

The file layout is described in tools/fonts/README.md. Coordinates are kept
exact: one Hershey unit is 5/16 of a pixel at the natural size (size 4), and
the file stores sixteenths of a pixel, so every point is an integer.

Hershey's simplex fonts hold printable ASCII only. The letters French needs
beyond it (codes of the program's code page, Windows-1252) are composed here:
the base letter's strokes, untouched, and an accent's strokes above it (a
cedilla below it), placed in sixteenths of a pixel so that they stay clear
of the letter at the sizes the screens use.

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
LAST_ASCII = 126
LAST_CODE = 255   # the composed letters reach ÿ, 0xFF; codes in between without a glyph stay empty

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


def hershey_glyph(left, right, strokes):
    """A Hershey glyph in file units: (advance, strokes, x of the glyph's
    middle), x from the pen, y from the top of the text box."""
    units = [[((hx - left) * UNITS_PER_HERSHEY, to_units_y(hy)) for hx, hy in stroke] for stroke in strokes]
    xs = [hx for stroke in strokes for hx, _ in stroke]
    middle = ((min(xs) + max(xs)) / 2 - left) * UNITS_PER_HERSHEY if xs else 0
    return (right - left) * UNITS_PER_HERSHEY, units, middle


# Accents in file units, x from the accent's middle, y from the box top.
#
# A lower-case letter's accent lies between the top of the i's dot (16, the
# letters' highest point, kept so that list lines stay apart) and 41, which
# leaves a clear pixel row above the x-height (56) at sizes 5, 6 and 7. A
# capital's lies between the box top and 11, which the cap line (21) clears
# by a row at size 7; the box top is as high as the file lets a point go.
# Dots are squares the size of the i's dot.
DOT_SIDE = 10
LOWER_DOT_TOP = 16
CAPITAL_DOT_TOP = 1
DIAERESIS_GAP = 24


def dot(x, top, side=DOT_SIDE):
    return [(x, top), (x + side, top), (x + side, top + side), (x, top + side), (x, top)]


LOWER_ACCENTS = {
    "acute": [[(-8, 41), (9, 19)]],
    "grave": [[(8, 41), (-9, 19)]],
    "circumflex": [[(-16, 41), (0, 21), (16, 41)]],
}
CAPITAL_ACCENTS = {
    "acute": [[(-6, 11), (9, 0)]],
    "grave": [[(6, 11), (-9, 0)]],
    "circumflex": [[(-13, 11), (0, 0), (13, 11)]],
}
# Hangs from the foot of the letter's bowl (the baseline, 126) into the
# descender space.
CEDILLA = [[(0, 126), (0, 136), (8, 140), (8, 148), (-8, 152)]]

# Code page letter: (base letter, accent). The i's with an accent lose the
# i's dot, as in every typeface.
COMPOSED = {
    "à": ("a", "grave"), "â": ("a", "circumflex"), "ä": ("a", "diaeresis"),
    "ç": ("c", "cedilla"),
    "è": ("e", "grave"), "é": ("e", "acute"), "ê": ("e", "circumflex"), "ë": ("e", "diaeresis"),
    "î": ("ı", "circumflex"), "ï": ("ı", "diaeresis"),
    "ô": ("o", "circumflex"), "ö": ("o", "diaeresis"),
    "ù": ("u", "grave"), "û": ("u", "circumflex"), "ü": ("u", "diaeresis"),
    "ÿ": ("y", "diaeresis"),
    "À": ("A", "grave"), "Â": ("A", "circumflex"), "Ä": ("A", "diaeresis"),
    "Ç": ("C", "cedilla"),
    "È": ("E", "grave"), "É": ("E", "acute"), "Ê": ("E", "circumflex"), "Ë": ("E", "diaeresis"),
    "Î": ("I", "circumflex"), "Ï": ("I", "diaeresis"),
    "Ô": ("O", "circumflex"), "Ö": ("O", "diaeresis"),
    "Ù": ("U", "grave"), "Û": ("U", "circumflex"), "Ü": ("U", "diaeresis"),
    "Ÿ": ("Y", "diaeresis"),
}


def code_of(ch):
    return ord(ch) if ord(ch) <= LAST_ASCII else ch.encode("cp1252")[0]


def diaeresis(middle, capital):
    """Two dots as far apart as a pixel's gap between them at size 5 needs,
    closer over the i, whose dots may not reach left of the pen."""
    half_gap = min(DIAERESIS_GAP // 2, middle - DOT_SIDE)
    top = CAPITAL_DOT_TOP if capital else LOWER_DOT_TOP
    return [dot(-half_gap - DOT_SIDE, top), dot(half_gap, top)]


def composed_glyph(base, accent, capital):
    advance, strokes, middle = base
    middle = int(middle + 0.5)  # halves up, as the reader rounds
    if accent == "cedilla":
        marks = CEDILLA
    elif accent == "diaeresis":
        marks = diaeresis(middle, capital)
    else:
        marks = (CAPITAL_ACCENTS if capital else LOWER_ACCENTS)[accent]
    placed = [[(middle + x, y) for x, y in mark] for mark in marks]
    return advance, strokes + placed


def oe_ligatures(glyphs):
    """œ and Œ in Hershey units, as (left, right, strokes) glyphs."""
    o_left, _, o = glyphs["o"]
    _, e_right, e = glyphs["e"]
    # œ: an e drawn over the o's right side, the two bowls sharing a stroke.
    shift = max(x for stroke in o for x, _ in stroke) - min(x for stroke in e for x, _ in stroke) - 2
    oe = (o_left, e_right + shift, o + [[(x + shift, y) for x, y in stroke] for stroke in e])
    # Œ: the left half of the O, closed by the stem of an E standing on the
    # O's middle.
    O_left, _, (O,) = glyphs["O"]
    _, E_right, E = glyphs["E"]
    stem = min(x for stroke in E for x, _ in stroke)
    middle = 2
    first_right = next(i for i, (x, _) in enumerate(O) if x > middle)
    last_right = max(i for i, (x, _) in enumerate(O) if x > middle)
    half = O[last_right + 1:-1] + O[:first_right]   # O starts and ends at the same point
    shift = middle - stem
    OE = (O_left, E_right + shift, [half] + [[(x + shift, y) for x, y in stroke] for stroke in E])
    return oe, OE


def guillemet(points_left):
    """Two chevrons around the middle of the x-height, pointing left or right."""
    top, apex, bottom = 68, 91, 114
    chevrons = []
    for x in (12, 36):
        tip, tail = (x, x + 20) if points_left else (x + 20, x)
        chevrons.append([(tail, top), (tip, apex), (tail, bottom)])
    return 80, chevrons


def glyph_table(glyphs):
    """Every code's glyph as (advance, strokes) in file units; None for a code
    the font has nothing for."""
    if len(glyphs) < LAST_ASCII - FIRST_CODE + 1:
        raise HersheyError(f"only {len(glyphs)} glyphs; need codes {FIRST_CODE}..{LAST_ASCII}")
    hershey = {chr(code): glyphs[code - FIRST_CODE] for code in range(FIRST_CODE, LAST_ASCII + 1)}
    # The i's dot is its highest stroke; without it, the dotless i.
    i_left, i_right, i_strokes = hershey["i"]
    hershey["ı"] = (i_left, i_right, [s for s in i_strokes if min(y for _, y in s) >= HERSHEY_CAP])
    hershey["œ"], hershey["Œ"] = oe_ligatures(hershey)
    units = {ch: hershey_glyph(*glyph) for ch, glyph in hershey.items()}

    table = {ch: units[ch][:2] for ch in units if ch != "ı"}
    for letter, (base, accent) in COMPOSED.items():
        table[letter] = composed_glyph(units[base], accent, letter.isupper())
    # The font's own apostrophe already has the curly shape of the
    # typographic one.
    table["’"] = table["'"]
    table["«"] = guillemet(True)
    table["»"] = guillemet(False)
    table["\u00a0"] = table[" "]  # the no-break space
    out = [None] * (LAST_CODE + 1)
    for ch, glyph in table.items():
        out[code_of(ch)] = glyph
    return out


def build_font(glyphs):
    table = glyph_table(glyphs)
    cap = to_units_y(HERSHEY_CAP)
    baseline = to_units_y(HERSHEY_BASELINE)
    descender = to_units_y(HERSHEY_DESCENDER)
    count = LAST_CODE - FIRST_CODE + 1
    directory = bytearray()
    data = bytearray()
    data_start = HEADER_SIZE + DIRECTORY_ENTRY_SIZE * count
    for code in range(FIRST_CODE, LAST_CODE + 1):
        advance, strokes = table[code] or (0, [])
        encoded = bytearray()
        if len(strokes) > MAX_STROKES_PER_GLYPH:
            raise HersheyError(f"code {code}: {len(strokes)} strokes")
        if sum(len(stroke) for stroke in strokes) > MAX_POINTS_PER_GLYPH:
            raise HersheyError(f"code {code}: more than {MAX_POINTS_PER_GLYPH} points")
        for stroke in strokes:
            if not 1 <= len(stroke) <= MAX_POINTS_PER_STROKE:
                raise HersheyError(f"code {code}: stroke of {len(stroke)} points")
            encoded.append(len(stroke))
            for x, y in stroke:
                if not (0 <= x <= min(255, MAX_EXTENT_UNITS) and 0 <= y <= descender):
                    raise HersheyError(f"code {code}: point ({x},{y}) falls outside the box")
                encoded += bytes((x, y))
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
