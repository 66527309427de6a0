// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/graphics/fonts/stroked_font.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// File layout (little-endian); tools/fonts/README.md has the full story.
constexpr std::array<std::uint8_t, 4> kMagic = {'K', 'V', 'S', 'F'};
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr int kMaxUnitsPerPixel = 64;

// Bounds-checked little-endian reads over the file.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Comparing with the space left, rather than adding offset and count, keeps a huge count from
    // wrapping around and passing. The subtraction is reached only once offset <= size holds.
    bool has(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    // The u8, u16 and u32 reads do no checking themselves; the caller must have established the
    // range with has() or an equivalent test.
    std::uint8_t u8(std::size_t offset) const { return bytes_[offset]; }
    std::uint16_t u16(std::size_t offset) const {
        return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
    }
    std::uint32_t u32(std::size_t offset) const {
        // The high half is widened before the shift, because a 16-bit value would promote to int
        // and could be shifted into its sign bit.
        return static_cast<std::uint32_t>(u16(offset)) |
               (static_cast<std::uint32_t>(u16(offset + 2)) << 16);
    }
    std::size_t size() const { return bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace

// Checks the header, then the directory, then each glyph's strokes, giving nullopt at the first
// rule broken. draw and textWidth index the tables without further checks, so they rely on what is
// enforced here.
std::optional<StrokedFont> StrokedFont::parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    const Reader in(bytes);
    if (!in.has(0, kHeaderSize)) return std::nullopt;
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return std::nullopt;
    if (in.u8(4) != kVersion) return std::nullopt;

    StrokedFont font;
    font.unitsPerPixel_ = in.u8(5);
    font.firstCode_ = in.u8(6);
    const std::size_t glyphCount = in.u8(7);
    font.capLine_ = in.u16(8);
    const int baseline = in.u16(10);
    font.descender_ = in.u16(12);
    // Zero must be refused here: scale and heightAtSize divide by this value.
    if (font.unitsPerPixel_ < 1 || font.unitsPerPixel_ > kMaxUnitsPerPixel) return std::nullopt;
    // Codes have to fit one byte: first code 32 with 224 glyphs ends at 255 and passes, with 225
    // it fails.
    if (glyphCount == 0 || font.firstCode_ + glyphCount > 256) return std::nullopt;
    if (font.capLine_ >= font.descender_) return std::nullopt;
    // The baseline is only checked for lying between the two lines; the font does not keep it.
    if (baseline < font.capLine_ || baseline > font.descender_) return std::nullopt;
    if (in.u16(14) != 0) return std::nullopt;
    // The pixel limit in file units: at 4 units per pixel, 16 pixels make 64 units.
    const int maxExtent = kMaxGlyphExtentPixels * font.unitsPerPixel_;
    if (font.descender_ > maxExtent) return std::nullopt;

    const std::size_t directoryEnd = kHeaderSize + kDirectoryEntrySize * glyphCount;
    if (!in.has(0, directoryEnd)) return std::nullopt;

    // Glyphs' strokes lie back to back in code order, from the end of the
    // directory to the end of the file; each glyph's ends where the next
    // one's begins.
    font.glyphs_.reserve(glyphCount);
    for (std::size_t i = 0; i < glyphCount; ++i) {
        const std::size_t entry = kHeaderSize + kDirectoryEntrySize * i;
        const std::size_t start = in.u32(entry + 4);
        // A glyph's end is read from the next directory entry, which the has() check on the whole
        // directory already covers. The last glyph has no next entry and ends with the file.
        const std::size_t end = i + 1 < glyphCount ? in.u32(entry + kDirectoryEntrySize + 4) : in.size();
        if (i == 0 && start != directoryEnd) return std::nullopt;
        // Offsets that run backwards fail here, so the end - pos below starts out non-negative.
        if (start > end || end > in.size()) return std::nullopt;

        Glyph glyph;
        glyph.advance = in.u16(entry);
        glyph.firstStroke = static_cast<std::uint32_t>(font.strokeStarts_.size());
        glyph.strokeCount = in.u16(entry + 2);
        if (glyph.strokeCount > kMaxStrokesPerGlyph) return std::nullopt;
        std::size_t pos = start;
        std::size_t glyphPoints = 0;
        for (std::uint32_t s = 0; s < glyph.strokeCount; ++s) {
            if (!in.has(pos, 1) || pos >= end) return std::nullopt;
            const std::size_t pointCount = in.u8(pos++);
            if (pointCount == 0 || pointCount > kMaxPointsPerStroke) return std::nullopt;
            glyphPoints += pointCount;
            if (glyphPoints > kMaxPointsPerGlyph) return std::nullopt;
            // pos is at most end here, as it was below end before the count byte was read, so the
            // subtraction cannot wrap. Once this passes, the point reads below need no check of
            // their own.
            if (end - pos < 2 * pointCount) return std::nullopt;
            font.strokeStarts_.push_back(static_cast<std::uint32_t>(font.points_.size()));
            for (std::size_t p = 0; p < pointCount; ++p, pos += 2) {
                const Point point{in.u8(pos), in.u8(pos + 1)};
                // Coordinates are unsigned bytes, so only the upper bounds need testing.
                if (point.y > font.descender_ || point.x > maxExtent) return std::nullopt;
                font.points_.push_back(point);
            }
        }
        // Strokes must use up the glyph's bytes exactly; leftover bytes mean the counts and
        // offsets disagree.
        if (pos != end) return std::nullopt;
        font.glyphs_.push_back(glyph);
    }
    // A closing entry, so that strokeStarts_[s + 1] exists for the last stroke too: strokes of 3
    // and 2 points give 0, 3, 5.
    font.strokeStarts_.push_back(static_cast<std::uint32_t>(font.points_.size()));
    return font;
}

StrokedFont::Ratio StrokedFont::ratioForSize(int size) {
    // Size 4 is the natural size; 5, 6 and 7 are 4/3, 5/3 and 2 of it.
    static constexpr std::array<Ratio, kMaxSize + 1> kRatios = {{
        {1, 1},  // unused
        {1, 2}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1},
    }};
    // The clamp keeps the index within 1..10, so entry 0 is never picked.
    return kRatios[static_cast<std::size_t>(std::clamp(size, kMinSize, kMaxSize))];
}

std::int64_t StrokedFont::scale(std::int64_t units, Ratio ratio) const {
    const std::int64_t den = static_cast<std::int64_t>(ratio.den) * unitsPerPixel_;
    // Adding half the divisor before dividing rounds to nearest: 6 units at 4 per pixel and ratio
    // 1/1 give (12 + 4) / 8 = 2 for 1.5 pixels. Division truncates toward zero, so this holds only
    // for non-negative units.
    return (2 * units * ratio.num + den) / (2 * den);
}

const StrokedFont::Glyph* StrokedFont::glyphFor(char ch) const {
    // Goes through unsigned char because plain char may be signed, which would turn codes above
    // 127 negative.
    const int code = static_cast<unsigned char>(ch);
    if (code < firstCode_ || code - firstCode_ >= static_cast<int>(glyphs_.size())) return nullptr;
    return &glyphs_[static_cast<std::size_t>(code - firstCode_)];
}

int StrokedFont::heightAtSize(int size) const {
    const Ratio ratio = ratioForSize(size);
    // Truncates where scale rounds: 8 units at 1 per pixel and ratio 2/3 give 16 / 3 = 5.
    return static_cast<int>(static_cast<std::int64_t>(descender_ - capLine_) * ratio.num /
                            (static_cast<std::int64_t>(ratio.den) * unitsPerPixel_));
}

int StrokedFont::textWidth(std::string_view text, int size) const {
    std::int64_t pen = 0;
    for (const char ch : text) {
        if (const Glyph* glyph = glyphFor(ch)) pen += glyph->advance;
    }
    // The advances are summed in file units and rounded once, just as draw places its pen, and a
    // width beyond int is capped at INT_MAX.
    return static_cast<int>(std::min<std::int64_t>(scale(pen, ratioForSize(size)), INT_MAX));
}

void StrokedFont::draw(int x, int y, std::string_view text, int size, const LinePlotter& plot) const {
    const Ratio ratio = ratioForSize(size);
    // The pen advances in file units and every point is scaled from the
    // text's origin, so rounding never accumulates along a line.
    std::int64_t pen = 0;
    for (const char ch : text) {
        const Glyph* glyph = glyphFor(ch);
        if (glyph == nullptr) continue;
        for (std::uint32_t s = glyph->firstStroke; s < glyph->firstStroke + glyph->strokeCount; ++s) {
            bool havePrevious = false;
            bool plotted = false;
            std::int64_t prevX = 0;
            std::int64_t prevY = 0;
            for (std::uint32_t p = strokeStarts_[s]; p < strokeStarts_[s + 1]; ++p) {
                const std::int64_t px = x + scale(pen + points_[p].x, ratio);
                const std::int64_t py = y + scale(points_[p].y, ratio);
                // Leaves the whole text, not just this stroke, when a point no longer fits the
                // plotter's int; segments already plotted stay.
                if (px < INT_MIN || px > INT_MAX || py < INT_MIN || py > INT_MAX) return;
                // At small sizes neighbouring points can land on the same pixel. Skipping the
                // repeat leaves the previous point in place, so the next distinct one still joins
                // up.
                if (havePrevious && px == prevX && py == prevY) continue;
                if (havePrevious) {
                    plot(static_cast<int>(prevX), static_cast<int>(prevY), static_cast<int>(px),
                         static_cast<int>(py));
                    plotted = true;
                }
                prevX = px;
                prevY = py;
                havePrevious = true;
            }
            // True when all the stroke's points fell on one pixel, a one-point stroke included;
            // without this such a dot would vanish.
            if (havePrevious && !plotted) {
                plot(static_cast<int>(prevX), static_cast<int>(prevY), static_cast<int>(prevX),
                     static_cast<int>(prevY));
            }
        }
        pen += glyph->advance;
    }
}
