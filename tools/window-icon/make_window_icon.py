#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""Writes the desktop window's icon as a constexpr table, from the package's
own 64x64 icon (packaging/icons/hicolor/64x64/apps/, which web/make-icons.py
draws from the map): the program then needs no image decoder to set it.

Run from the repository root after the icons are drawn again:
    /usr/bin/python3 tools/window-icon/make_window_icon.py

With --check it only compares the table with the icon, and fails when they
differ (tests/replay/icons_check.sh).
"""
import argparse
import sys
from pathlib import Path

from PIL import Image

ICON = Path("packaging/icons/hicolor/64x64/apps/io.github.korvanda.Korvanda.png")
TABLE = Path("src/platform/backends/window_icon.h")
PER_LINE = 8


def table_text(root):
    icon_path = root / ICON
    image = Image.open(icon_path).convert("RGBA")
    width, height = image.size
    if width != height:
        sys.exit(f"{icon_path}: not square ({width}x{height})")
    # ARGB8888: one 32-bit value a pixel, the same on every byte order.
    values = [(a << 24) | (r << 16) | (g << 8) | b for r, g, b, a in image.getdata()]
    lines = []
    for start in range(0, len(values), PER_LINE):
        lines.append("    " + ", ".join(f"0x{v:08x}" for v in values[start:start + PER_LINE]) + ",")
    return (
        "// SPDX-License-Identifier: LGPL-3.0-or-later\n"
        f"// The window's icon, {ICON.name}\n"
        f"// of {ICON.parent}/, as 0xAARRGGBB values a row at a time.\n"
        "// Written by tools/window-icon/make_window_icon.py; do not edit.\n"
        "#pragma once\n"
        "\n"
        "#include <array>\n"
        "#include <cstdint>\n"
        "\n"
        f"inline constexpr int kWindowIconSize = {width};\n"
        "\n"
        f"inline constexpr std::array<std::uint32_t, {width * height}> kWindowIconPixels = {{\n"
        + "\n".join(lines) + "\n"
        "};\n"
    )


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--root", default=".")
    args = parser.parse_args()
    root = Path(args.root)
    text = table_text(root)
    if args.check:
        if (root / TABLE).read_text() != text:
            sys.exit(f"{TABLE} is not {ICON}: run tools/window-icon/make_window_icon.py")
        return
    (root / TABLE).write_text(text)


if __name__ == "__main__":
    main()
