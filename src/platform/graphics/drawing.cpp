// SPDX-License-Identifier: LGPL-3.0-or-later
// The drawing state and its primitives: the screen's lifetime, colours,
// the current position, lines, rectangles, bars and the palette.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "drawing_state.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/system/process.h"

namespace drawing {

// Holds the one global drawing record and the routines that change it. Apart from the pixel access
// and the plain getters, the public drawing calls first pass requireGraphics, so initgraph must
// have succeeded before them. They then clip to the screen and write palette indices straight into
// the pixels. Lines go through rasteriseLine, while clearviewport and bar fill memory directly and
// report the painted box to a backend that observes text.
GraphicsState graphicsState;

void requireGraphics() {
    if (state().active) return;
    std::fputs("\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n", stdout);
    std::fflush(stdout);
    endProcess(255);
}

bool paintingObserved() { return displayBackend().observesText(); }

void notePainted(int left, int top, int right, int bottom, const Framebuffer* reached) {
    DisplayBackend& backend = displayBackend();
    if (backend.observesText()) backend.areaPainted(PaintedArea{left, top, right, bottom, reached});
}

void rasteriseLine(int x1, int y1, int x2, int y2, int colour) {
    auto& pixels = state().pixels;
    const auto value = static_cast<std::uint8_t>(colour & 15);
    if (y1 == y2) {
        // A row: the same pixels the rasteriser would give, set at once.
        if (y1 < 0 || y1 >= kScreenHeight) return;
        // Sorting the ends and then clamping gives the visible part: x from 700 to -5 becomes 0 to
        // 639, or 640 bytes. A row wholly off one side, such as 650 to 700, gives left 650 and
        // right 639, and the check below skips it before the length can go negative.
        const int left = std::max(std::min(x1, x2), 0);
        const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
        if (left <= right) std::memset(pixels.data() + y1 * kScreenWidth + left, value, static_cast<std::size_t>(right - left + 1));
        return;
    }
    // A column off the screen falls through to the general rasteriser, which clips pixel by pixel
    // and sets nothing.
    if (x1 == x2 && x1 >= 0 && x1 < kScreenWidth) {
        // A column: the same pixels the rasteriser would give, clipped at once.
        const int top = std::max(std::min(y1, y2), 0);
        const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
        for (int y = top; y <= bottom; ++y) pixels[static_cast<std::size_t>(y * kScreenWidth + x1)] = value;
        return;
    }
    forEachLinePixel(x1, y1, x2, y2, [&pixels, value](std::size_t index) { pixels[index] = value; });
}

}  // namespace drawing

using namespace drawing;

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver) {
    GraphicsState& s = state();
    // Made afresh in place: a temporary would be a second whole screen to
    // clear and copy.
    std::destroy_at(&s);
    // Every field returns to its default, so a repeated call drops earlier pixels, palette, font
    // and kept fills. The reference s stays usable because the new object has the same type and
    // storage.
    std::construct_at(&s);
    if (pathtodriver != nullptr) s.fileDirectory = pathtodriver;
    // On failure active stays false, and the next call that checks it ends the program.
    s.active = displayBackend().openScreen();
    if (graphdriver) *graphdriver = s.active ? VGA : -2;  // -2: no adapter found
    if (graphmode) *graphmode = VGAHI;
}

void closegraph() {
    // A second close does nothing. Pixels and palette are kept, so screenPixels still returns the
    // last picture.
    if (!state().active) return;
    displayBackend().closeScreen();
    state().active = false;
    state().smallFont.reset();
}

void clearviewport() {
    requireGraphics();
    state().pixels.fill(0);
    notePainted(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    state().currentX = 0;
    state().currentY = 0;
}

void setcolor(int colour) {
    requireGraphics();
    state().colour = colour & 15;
}

void moveto(int x, int y) {
    requireGraphics();
    state().currentX = x;
    state().currentY = y;
}

void lineto(int x, int y) {
    requireGraphics();
    rasteriseLine(state().currentX, state().currentY, x, y, state().colour);
    // The position is stored unclipped, so a following lineto starts from the true end point even
    // when it lies off the screen.
    state().currentX = x;
    state().currentY = y;
}

void line(int x1, int y1, int x2, int y2) {
    requireGraphics();
    rasteriseLine(x1, y1, x2, y2, state().colour);
}

void rectangle(int left, int top, int right, int bottom) {
    requireGraphics();
    const int c = state().colour;
    rasteriseLine(left, top, right, top, c);
    rasteriseLine(right, top, right, bottom, c);
    rasteriseLine(right, bottom, left, bottom, c);
    rasteriseLine(left, bottom, left, top, c);
}

void setfillstyle(int pattern, int colour) {
    requireGraphics();
    state().fillPattern = pattern;
    state().fillColour = colour & 15;
}

void bar(int left, int top, int right, int bottom) {
    requireGraphics();
    const int x0 = std::max(std::min(left, right), 0);
    const int x1 = std::min(std::max(left, right), kScreenWidth - 1);
    const int y0 = std::max(std::min(top, bottom), 0);
    const int y1 = std::min(std::max(top, bottom), kScreenHeight - 1);
    // Only the width needs this early exit, as it would become a huge memset length; an empty
    // height just skips the loop.
    if (x0 > x1) return;
    const auto value = static_cast<std::uint8_t>(state().fillColour);
    for (int y = y0; y <= y1; ++y)
        std::memset(state().pixels.data() + y * kScreenWidth + x0, value, static_cast<std::size_t>(x1 - x0 + 1));
    if (y0 <= y1) notePainted(x0, y0, x1, y1);
}

void setallpalette(const palettetype& palette) {
    requireGraphics();
    // Entries past the record's count keep their colours, and a count above 16 is capped to stay
    // inside both arrays. Pixels hold indices, so they need no rewriting.
    const int count = std::min<int>(palette.size, kPaletteSize);
    for (int i = 0; i < count; ++i)
        if (palette.colors[i] >= 0) state().palette[i] = static_cast<std::uint8_t>(palette.colors[i] & 63);
}

const Framebuffer& screenPixels() { return state().pixels; }
const Palette& currentPalette() { return state().palette; }
bool graphicsActive() { return state().active; }
int getcolor() { return state().colour; }
int getFillColour() { return state().fillColour; }
int getCurrentX() { return state().currentX; }
int getCurrentY() { return state().currentY; }
int getTextFont() { return state().textFont; }
int getTextSize() { return state().textSize; }

int getpixel(int x, int y) { return onScreen(x, y) ? state().pixels[y * kScreenWidth + x] : 0; }
void putpixel(int x, int y, int colour) { plot(x, y, colour); }
