// The small stroked font: glyphs as pen strokes, loaded from the font file
// LITT.CHR (our own format, written by tools/fonts). Parsing never trusts the
// file: a malformed one is rejected, never read past.
#pragma once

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
    // Draws with (x, y) as the top-left corner (the cap line's top).
    void draw(int x, int y, std::string_view text, int size, const LinePlotter& plot) const;

    // (implementation-defined members follow)
};
