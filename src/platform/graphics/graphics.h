// SPDX-License-Identifier: LGPL-3.0-or-later
// The graphics layer the program draws through: a 640x480 screen of 16
// palette indices, with the classic routine names the screens are written
// against. Drawing state (colour, fill, text style, position, palette) is
// global and persists from call to call. What backends, tools and tests
// need beyond these routines has headers of its own: graphics_access.h
// (the screen and the state read back), stored_image.h (the image codec),
// frame_conversion.h (palette indices to displayable pixels) and
// text_draw_watch.h (texts drawn outside outtextxy, for observing backends).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kPaletteSize = 16;

// Driver, mode, fill, font, direction and put-operation numbers.
constexpr int DETECT = 0;
constexpr int VGA = 9;
constexpr int VGAHI = 2;
constexpr int SOLID_FILL = 1;
constexpr int DEFAULT_FONT = 0;
constexpr int SMALL_FONT = 2;
constexpr int HORIZ_DIR = 0;
constexpr int COPY_PUT = 0;

// Palette record as stored in picture files: a count, then 16 signed EGA
// colour codes (0..63, bits rgbRGB); a negative code leaves its entry alone.
struct palettetype {
    std::uint8_t size = kPaletteSize;
    std::array<std::int8_t, kPaletteSize> colors{};
};

using Framebuffer = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;
using Palette = std::array<std::uint8_t, kPaletteSize>;  // EGA colour codes

// The palette the screen starts with, as EGA colour codes.
constexpr Palette kDefaultPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// `pathtodriver`, when not empty, is the one directory the font file is
// looked for in; empty (as the program passes it), the data file places.
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
void closegraph();
void clearviewport();
void setcolor(int colour);
void moveto(int x, int y);
void lineto(int x, int y);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void setfillstyle(int pattern, int colour);
void bar(int left, int top, int right, int bottom);
void floodfill(int x, int y, int border);
void settextstyle(int font, int direction, int charsize);
void outtextxy(int x, int y, std::string_view text);
int textheight(std::string_view text);
int textwidth(std::string_view text);
unsigned imagesize(int left, int top, int right, int bottom);
// The block is bounds-checked against its own span: a block whose leading
// words claim more pixels than it holds draws nothing.
void putimage(int x, int y, std::span<const std::uint8_t> block, int op);
void setallpalette(const palettetype& palette);
