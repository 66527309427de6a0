// SPDX-License-Identifier: LGPL-3.0-or-later
// The small stroked font: glyphs as pen strokes, loaded from the font file
// LITT.CHR (our own format, written by tools/fonts, described in
// tools/fonts/README.md). Parsing never trusts the file: a malformed one is
// rejected, never read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

using LinePlotter = std::function<void(int x1, int y1, int x2, int y2)>;

class StrokedFont {
public:
    static std::optional<StrokedFont> parse(std::span<const std::uint8_t> bytes);

    // Full height (cap line to descender line) scaled for `size`, truncated.
    int heightAtSize(int size) const;
    int textWidth(std::string_view text, int size) const;
    // Draws with (x, y) as the top-left corner of the text box. The box's top
    // lies a small margin above the letters, so text never touches the row
    // it is placed at. A stroke that shrinks to one pixel is plotted as a
    // segment from that pixel to itself.
    void draw(int x, int y, std::string_view text, int size, const LinePlotter& plot) const;

    // (implementation-defined members follow)

    // Sizes 1..10 scale the natural size (size 4) by these ratios; other
    // sizes are taken as the nearest of them. Characters the font lacks
    // draw nothing and advance nothing.
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 10;
    // What a real stroked font needs, with room to spare (the largest of
    // the Hershey fonts has 27 strokes in a glyph, 56 points in a stroke,
    // 124 points in a glyph and would take 15 KB in this format). Anything
    // bigger is refused as a broken font, so no font file can make drawing
    // a line of text slow.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr std::size_t kMaxStrokesPerGlyph = 32;
    static constexpr std::size_t kMaxPointsPerStroke = 64;
    static constexpr std::size_t kMaxPointsPerGlyph = 256;
    // Every point lies within this many natural pixels right of the pen and
    // below the top of the text box (the real font's box is 10 deep), so
    // text at the screens' largest size is at most 32 pixels tall.
    static constexpr int kMaxGlyphExtentPixels = 16;

private:
    struct Point {
        std::uint8_t x;
        std::uint8_t y;
    };
    struct Glyph {
        std::uint16_t advance = 0;      // in file units
        std::uint32_t firstStroke = 0;  // index into strokeStarts_
        std::uint32_t strokeCount = 0;
    };
    struct Ratio {
        int num;
        int den;
    };

    StrokedFont() = default;
    static Ratio ratioForSize(int size);
    // Scales a non-negative length in file units to pixels, rounding halves up.
    std::int64_t scale(std::int64_t units, Ratio ratio) const;
    const Glyph* glyphFor(char ch) const;

    int unitsPerPixel_ = 1;
    int firstCode_ = 0;
    int capLine_ = 0;
    int descender_ = 0;
    std::vector<Glyph> glyphs_;
    // Stroke k's points are points_[strokeStarts_[k] .. strokeStarts_[k + 1]).
    std::vector<std::uint32_t> strokeStarts_;
    std::vector<Point> points_;
};
