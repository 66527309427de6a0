// SPDX-License-Identifier: LGPL-3.0-or-later
// The text console's character cells over the graphics screen: 80 columns by
// 30 rows of 8x16 pixels, drawn in the console font.
#pragma once

constexpr int kConsoleCellWidth = 8;
constexpr int kConsoleCellHeight = 16;

// Paints the whole cell whose top-left pixel is (x, y): the glyph of `ch` in
// `foreground`, the rest in `background`.
void drawConsoleCell(int x, int y, char ch, int foreground, int background);
