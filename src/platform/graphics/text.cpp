// SPDX-License-Identifier: LGPL-3.0-or-later
// Text: the style, outtextxy's one renderer for both fonts, text metrics,
// and telling an observing backend what a text changed.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "drawing_state.h"
#include "glyph_row_masks.h"
#include "platform/system/data_files.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/fonts/default_font_8x8.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/text_draw_watch.h"

using namespace drawing;

namespace {

// A font file that cannot be had in full and within the font's size limit,
// or that is not a regular file, counts as missing.
std::optional<StrokedFont> loadSmallFont() {
    const auto bytes = readDataFile("LITT.CHR", StrokedFont::kMaxFileBytes, state().fileDirectory);
    if (!bytes) return std::nullopt;
    return StrokedFont::parse(*bytes);
}

// The font text is drawn in: the small font when it could be loaded, else
// the default font at size 1.
bool drawingInSmallFont() {
    return state().textFont == SMALL_FONT && state().smallFont.has_value();
}

int bitmapSize() {
    return drawingInSmallFont() || state().textFont == SMALL_FONT ? 1 : state().textSize;
}

// Where the renderer's pixels go. The plain ink sets them as fast as it
// can; the recording ink also notes each pixel it changes, for a backend
// that observes text. Both get the very same pixels in the same order.
class PlainInk {
public:
    explicit PlainInk(std::uint8_t value) : value_(value) {}
    void put(std::size_t index) { pixels_[index] = value_; }
    void putSpan(std::size_t index, int count) { std::memset(pixels_ + index, value_, static_cast<std::size_t>(count)); }
    // Eight pixels from index on, where `mask` has 0xFF bytes.
    void putEight(std::size_t index, std::uint64_t mask) {
        const std::uint64_t ink = 0x0101010101010101u * value_;
        std::uint64_t word = 0;
        std::memcpy(&word, pixels_ + index, sizeof word);
        word = (word & ~mask) | (ink & mask);
        std::memcpy(pixels_ + index, &word, sizeof word);
    }
    void line(int x1, int y1, int x2, int y2) { rasteriseLine(x1, y1, x2, y2, value_); }

private:
    std::uint8_t value_;
    std::uint8_t* pixels_ = state().pixels.data();
};

class RecordingInk {
public:
    RecordingInk(std::uint8_t value, std::vector<std::uint32_t>& changed) : value_(value), changed_(changed) {}
    void put(std::size_t index) {
        if (pixels_[index] != value_) changed_.push_back(static_cast<std::uint32_t>(index));
        pixels_[index] = value_;
    }
    void putSpan(std::size_t index, int count) {
        for (int i = 0; i < count; ++i) put(index + static_cast<std::size_t>(i));
    }
    void putEight(std::size_t index, std::uint64_t mask) {
        for (int i = 0; i < 8; ++i)
            if ((mask >> (8 * i)) & 1) put(index + static_cast<std::size_t>(i));
    }
    void line(int x1, int y1, int x2, int y2) {
        forEachLinePixel(x1, y1, x2, y2, [this](std::size_t index) { put(index); });
    }

private:
    std::uint8_t value_;
    std::vector<std::uint32_t>& changed_;
    std::uint8_t* pixels_ = state().pixels.data();
};

// The default font at `size`: a glyph row at a time where the glyph lies
// wholly on screen, pixel by pixel, clipped, where it does not.
template <typename Ink>
void drawBitmapText(int x, int y, std::string_view text, int size, Ink& ink) {
    for (const char ch : text) {
        const auto& glyph = kDefaultFont8x8[static_cast<unsigned char>(ch)];
        const bool whollyOnScreen = x >= 0 && y >= 0 && x + 8 * size <= kScreenWidth && y + 8 * size <= kScreenHeight;
        if (whollyOnScreen && size == 1) {
            for (int row = 0; row < 8; ++row)
                ink.putEight(static_cast<std::size_t>((y + row) * kScreenWidth + x), kGlyphRowMasks[glyph[row]]);
        } else if (whollyOnScreen) {
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 8; ++col) {
                    if (!(glyph[row] & (0x80 >> col))) continue;
                    const int at = (y + row * size) * kScreenWidth + x + col * size;
                    for (int dy = 0; dy < size; ++dy) ink.putSpan(static_cast<std::size_t>(at + dy * kScreenWidth), size);
                }
        } else {
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 8; ++col) {
                    if (!(glyph[row] & (0x80 >> col))) continue;
                    for (int dy = 0; dy < size; ++dy)
                        for (int dx = 0; dx < size; ++dx) {
                            const int px = x + col * size + dx;
                            const int py = y + row * size + dy;
                            if (onScreen(px, py)) ink.put(static_cast<std::size_t>(py * kScreenWidth + px));
                        }
                }
        }
        x += 8 * size;
    }
}

// The one text renderer: the small font's strokes, or the default font.
template <typename Ink>
void drawText(int x, int y, std::string_view text, Ink& ink) {
    if (drawingInSmallFont())
        state().smallFont->draw(x, y, text, state().textSize,
                                [&ink](int x1, int y1, int x2, int y2) { ink.line(x1, y1, x2, y2); });
    else
        drawBitmapText(x, y, text, bitmapSize(), ink);
}

}  // namespace

void settextstyle(int font, int /*direction*/, int charsize) {
    requireGraphics();
    state().textFont = font;
    state().textSize = std::clamp(charsize, 1, 10);
    // A font that could not be had is tried again at every selection; one
    // that loaded is kept until closegraph.
    if (font == SMALL_FONT && !state().smallFont) state().smallFont = loadSmallFont();
}

void outtextxy(int x, int y, std::string_view text) {
    requireGraphics();
    const auto value = static_cast<std::uint8_t>(state().colour & 15);
    DisplayBackend& backend = displayBackend();
    if (!backend.observesText()) {
        PlainInk ink(value);
        drawText(x, y, text, ink);
        return;
    }
    // For an observing backend, the pixels the text changes: those it draws
    // that were not its colour yet, and the box it is drawn in.
    std::vector<std::uint32_t> changed;
    RecordingInk ink(value, changed);
    drawText(x, y, text, ink);
    const int right = x + textwidth(text) - 1;
    const int bottom = y + textheight(text) - 1;
    backend.textDrawn(DrawnText{std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1),
                                std::clamp(right, 0, kScreenWidth - 1), std::clamp(bottom, 0, kScreenHeight - 1),
                                text, value, false, changed});
}

TextDrawWatch::TextDrawWatch(int left, int top, int right, int bottom, std::string_view text, int colour,
                             bool consoleCell) {
    if (!displayBackend().observesText()) return;
    left_ = std::max(left, 0);
    top_ = std::max(top, 0);
    right_ = std::min(right, kScreenWidth - 1);
    bottom_ = std::min(bottom, kScreenHeight - 1);
    if (left_ > right_ || top_ > bottom_) return;
    watching_ = true;
    text_ = text;
    colour_ = colour & 15;
    consoleCell_ = consoleCell;
    const auto& pixels = state().pixels;
    for (int y = top_; y <= bottom_; ++y)
        before_.insert(before_.end(), pixels.begin() + y * kScreenWidth + left_,
                       pixels.begin() + y * kScreenWidth + right_ + 1);
}

void TextDrawWatch::report() {
    if (!watching_) return;
    watching_ = false;
    const auto& pixels = state().pixels;
    std::vector<std::uint32_t> changed;
    const auto colour = static_cast<std::uint8_t>(colour_);
    const int width = right_ - left_ + 1;
    for (int y = top_; y <= bottom_; ++y) {
        const std::uint8_t* now = pixels.data() + y * kScreenWidth + left_;
        const std::uint8_t* was = before_.data() + static_cast<std::size_t>(y - top_) * width;
        for (int x = 0; x < width; ++x)
            if (now[x] == colour && was[x] != colour)
                changed.push_back(static_cast<std::uint32_t>(y * kScreenWidth + left_ + x));
    }
    displayBackend().textDrawn(DrawnText{left_, top_, right_, bottom_, text_, colour_, consoleCell_, changed});
}

int textheight(std::string_view /*text*/) {
    requireGraphics();
    if (drawingInSmallFont()) return state().smallFont->heightAtSize(state().textSize);
    return 8 * bitmapSize();
}

int textwidth(std::string_view text) {
    requireGraphics();
    if (drawingInSmallFont()) return state().smallFont->textWidth(text, state().textSize);
    return static_cast<int>(text.size()) * 8 * bitmapSize();
}
