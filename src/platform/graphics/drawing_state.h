// SPDX-License-Identifier: LGPL-3.0-or-later
// The platform's drawing state and what the drawing files share: the one
// record of colour, fill, text style, position, palette and pixels, and
// the one line rasteriser. Only the graphics layer's own files include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <utility>

#include "fill_engines.h"
#include "platform/graphics/fonts/stroked_font.h"
#include "platform/graphics/graphics.h"

namespace drawing {

struct GraphicsState {
    bool active = false;  // initgraph succeeded and closegraph has not run
    // On a cache line's start, as a row of 640 pixels then is too: the fills
    // and copies run over whole blocks of a row.
    alignas(64) Framebuffer pixels{};
    Palette palette = kDefaultPalette;
    int colour = 15;
    int fillPattern = SOLID_FILL;
    int fillColour = 15;
    int textFont = DEFAULT_FONT;
    int textSize = 1;
    int currentX = 0;
    int currentY = 0;
    // The small font once loaded; empty while it could not be had.
    std::optional<StrokedFont> smallFont;
    // Where the font file is looked for: initgraph's directory, or the data
    // file places when that is empty.
    std::filesystem::path fileDirectory;
    // What the last whole fills that were not boxes reached (fill.cpp): a
    // water of the map is filled twice a turn, highlighted and restored, and
    // again in later turns, the same each time unless something was drawn
    // over its shores.
    KeptFills keptFills;
};

// A plain object rather than a function-local static: every pixel drawn
// reaches it, and a local static's guard on each access cost more than the
// drawing itself.
extern GraphicsState graphicsState;

inline GraphicsState& state() { return graphicsState; }

// Every drawing routine starts here: drawing without a screen ends the
// program the way the old graphics layer did.
void requireGraphics();

// True when the backend observes text, and so is told what is painted.
bool paintingObserved();
// Tells a backend that observes text what an operation painted over.
void notePainted(int left, int top, int right, int bottom, const Framebuffer* reached = nullptr);

inline bool onScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

inline void plot(int x, int y, int colour) {
    if (onScreen(x, y)) state().pixels[y * kScreenWidth + x] = static_cast<std::uint8_t>(colour & 15);
}

// The one line rasteriser: calls pixel(index) for each on-screen pixel of
// the line. End points are put in a canonical order first so that a line
// drawn in either direction covers exactly the same pixels.
template <typename Pixel>
void forEachLinePixel(int x1, int y1, int x2, int y2, Pixel pixel) {
    if (x2 < x1 || (x2 == x1 && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const long dx = std::labs(static_cast<long>(x2) - x1);
    const long dy = -std::labs(static_cast<long>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    auto walk = [&](auto clipped) {
        long err = dx + dy;
        long x = x1;
        long y = y1;
        for (;;) {
            if (!clipped || (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight))
                pixel(static_cast<std::size_t>(y * kScreenWidth + x));
            if (x == x2 && y == y2) break;
            const long e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    };
    // A line never leaves the box of its ends (checked for every pair of
    // ends on the screen), so one with both ends on screen needs no clipping.
    if (onScreen(x1, y1) && onScreen(x2, y2)) walk(std::false_type{});
    else walk(std::true_type{});
}

// Draws a line in the drawing colour's place: `colour`'s low four bits.
void rasteriseLine(int x1, int y1, int x2, int y2, int colour);

}  // namespace drawing
