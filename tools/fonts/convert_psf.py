#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""Converts the PC console fonts (PSF, version 1 or 2) into the bitmap tables
the default font is drawn from.

Glyphs are placed by their Unicode mapping, not by their slot in the file:
code c of the table is the glyph the font maps to the character c stands for
in the program's code page, Windows-1252 (U+00c for ASCII and 0xA0..0xFF,
the code page's own characters for 0x80..0x9F). Printable ASCII (32..126)
and the letters French needs must all be present; a code whose character the
font lacks, a control code and a code the code page leaves unassigned stay
blank.

Run from the repository root:
    /usr/bin/python3 tools/fonts/convert_psf.py
"""

import argparse
import gzip
import os
import sys
import textwrap
import unicodedata

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE512 = 0x01
PSF1_MODEHASTAB = 0x02
PSF1_SEPARATOR = 0xFFFF
PSF1_STARTSEQ = 0xFFFE

PSF2_MAGIC = b"\x72\xb5\x4a\x86"
PSF2_HAS_UNICODE_TABLE = 0x01

FIRST_PRINTABLE = 32
LAST_PRINTABLE = 126
FIRST_HIGH = 0x80
TABLE_SIZE = 256

# What French text needs beyond ASCII; a font without any of these is refused.
FRENCH = "àâäçéèêëîïôöùûüÿÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸ’«»œŒ"

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# (source font, output header, table name, rows per glyph, what it is for)
OUTPUTS = [
    ("/usr/share/consolefonts/Lat15-VGA8.psf.gz", "src/platform/graphics/fonts/default_font_8x8.h",
     "kDefaultFont8x8", 8, "The default font: 8x8 pixels, drawn n-fold enlarged at size n."),
    ("/usr/share/consolefonts/Lat15-VGA16.psf.gz", "src/platform/graphics/fonts/console_font_8x16.h",
     "kConsoleFont8x16", 16, "The text console's font: 8x16 pixels, used for the typed answer's echo."),
]


class PsfError(Exception):
    pass


def read_psf(path):
    """Returns (glyph rows per glyph, list of glyph byte strings, {codepoint: glyph index})."""
    with open(path, "rb") as f:
        raw = f.read()
    if path.endswith(".gz"):
        raw = gzip.decompress(raw)
    if raw[:2] == PSF1_MAGIC:
        return read_psf1(raw)
    if raw[:4] == PSF2_MAGIC:
        return read_psf2(raw)
    raise PsfError(f"{path}: not a PSF font")


def read_psf1(raw):
    if len(raw) < 4:
        raise PsfError("PSF1 header truncated")
    mode, charsize = raw[2], raw[3]
    count = 512 if mode & PSF1_MODE512 else 256
    glyphs_end = 4 + count * charsize
    if len(raw) < glyphs_end:
        raise PsfError("PSF1 glyph data truncated")
    glyphs = [raw[4 + i * charsize:4 + (i + 1) * charsize] for i in range(count)]
    mapping = {}
    if mode & PSF1_MODEHASTAB:
        pos = glyphs_end
        for index in range(count):
            in_sequence = False
            while True:
                if pos + 2 > len(raw):
                    raise PsfError("PSF1 unicode table truncated")
                value = raw[pos] | (raw[pos + 1] << 8)
                pos += 2
                if value == PSF1_SEPARATOR:
                    break
                if value == PSF1_STARTSEQ:
                    # Combining sequences follow; they name no single code point.
                    in_sequence = True
                    continue
                if not in_sequence:
                    mapping.setdefault(value, index)
    else:
        mapping = {i: i for i in range(count)}
    return charsize, glyphs, mapping


def read_psf2(raw):
    if len(raw) < 32:
        raise PsfError("PSF2 header truncated")
    def word(offset):
        return int.from_bytes(raw[offset:offset + 4], "little")
    headersize, flags, count, charsize, height, width = (word(o) for o in range(8, 32, 4))
    if width != 8 or charsize != height:
        raise PsfError(f"PSF2 glyphs are {width} pixels wide; only 8 is handled")
    glyphs_end = headersize + count * charsize
    if len(raw) < glyphs_end:
        raise PsfError("PSF2 glyph data truncated")
    glyphs = [raw[headersize + i * charsize:headersize + (i + 1) * charsize] for i in range(count)]
    mapping = {}
    if flags & PSF2_HAS_UNICODE_TABLE:
        pos = glyphs_end
        for index in range(count):
            end = raw.find(b"\xff", pos)
            if end < 0:
                raise PsfError("PSF2 unicode table truncated")
            entry = raw[pos:end]
            pos = end + 1
            single = entry.split(b"\xfe")[0].decode("utf-8")
            for ch in single:
                mapping.setdefault(ord(ch), index)
    else:
        mapping = {i: i for i in range(count)}
    return charsize, glyphs, mapping


def character_of(code):
    """The character a code stands for in Windows-1252; None for a control
    code or a code the code page leaves unassigned."""
    if code < FIRST_PRINTABLE or code == 0x7F:
        return None
    try:
        return bytes([code]).decode("cp1252")
    except UnicodeDecodeError:
        return None


def build_table(path, rows):
    """Returns (table, the codes whose character the font lacks)."""
    charsize, glyphs, mapping = read_psf(path)
    if charsize != rows:
        raise PsfError(f"{path}: glyphs have {charsize} rows, expected {rows}")
    table = [bytes(rows)] * TABLE_SIZE
    required = {chr(c) for c in range(FIRST_PRINTABLE, LAST_PRINTABLE + 1)} | set(FRENCH)
    lacking = []
    for code in range(TABLE_SIZE):
        ch = character_of(code)
        if ch is None:
            continue
        if ord(ch) not in mapping:
            if ch in required:
                raise PsfError(f"{path}: no glyph for U+{ord(ch):04X}")
            lacking.append(code)
            continue
        table[code] = glyphs[mapping[ord(ch)]]
    return table, lacking


def glyph_comment(code, lacking):
    ch = character_of(code)
    if ch is None:
        return "blank"
    if code <= LAST_PRINTABLE:
        return f"'{ch}'" if ch not in "\\'" else f"'\\{ch}'"
    name = unicodedata.name(ch, "").lower()
    return f"U+{ord(ch):04X} {name}" + (", blank: not in the font" if code in lacking else "")


def blank_codes_comment(lacking):
    if lacking:
        listed = ", ".join(f"0x{c:02X} U+{ord(character_of(c)):04X}" for c in lacking)
        rest = f"and the codes whose character the font lacks: {listed}."
    else:
        rest = "and no other: the font has every character of the code page."
    text = ("Blank: the control codes 0..31 and 127, the codes the code page leaves "
            "unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D), " + rest)
    return ["// " + line for line in textwrap.wrap(text, 77)]


def render_header(source, table_name, rows, purpose, table, lacking):
    lines = [
        "// SPDX-License-Identifier: LicenseRef-public-domain",
        f"// Generated by tools/fonts/convert_psf.py from {source}; do not edit.",
        "// Regenerate from the repository root with:",
        "//     /usr/bin/python3 tools/fonts/convert_psf.py",
        f"// {purpose}",
        "// One entry per character code of the program's code page (Windows-1252),",
        f"// {rows} row bytes from the top, bit 7 the leftmost pixel. Each code's glyph is",
        "// the one the font's Unicode table gives the code's character.",
        *blank_codes_comment(lacking),
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "",
        f"inline constexpr std::array<std::array<std::uint8_t, {rows}>, {TABLE_SIZE}> {table_name} = {{{{",
    ]
    for code, glyph in enumerate(table):
        row_bytes = ", ".join(f"0x{b:02x}" for b in glyph)
        lines.append(f"    {{{{{row_bytes}}}}},  // {code:3d} {glyph_comment(code, lacking)}")
    lines.append("}};")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=REPO_ROOT, help="repository root to write into")
    args = parser.parse_args()
    for source, output, table_name, rows, purpose in OUTPUTS:
        try:
            table, lacking = build_table(source, rows)
        except (OSError, PsfError) as error:
            print(f"convert_psf: {error}", file=sys.stderr)
            return 1
        path = os.path.join(args.root, output)
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(render_header(source, table_name, rows, purpose, table, lacking))
        print(f"wrote {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
