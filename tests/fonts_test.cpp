// SPDX-License-Identifier: LGPL-3.0-or-later
// The fonts: the stroked font file's reader refuses every malformed file,
// the font's measures keep the screens' text where the screens need it, the
// bitmap tables hold the printable characters the right way up, and all
// three fonts hold the letters French needs at their code page codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "map/waterway_catalogue.h"
#include "platform/graphics/fonts/console_font_8x16.h"
#include "platform/graphics/fonts/default_font_8x8.h"
#include "platform/graphics/fonts/stroked_font.h"
#include "platform/graphics/text_encoding.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sizes at which the tests measure text: 5 for the menu's small lines, 6 for the waterway
// list, 7 for the menu entries, a found name and the wrong-answer line.
constexpr int kSmallSize5 = 5;
constexpr int kListSize = 6;
constexpr int kLargeSize = 7;

// The accented letters French needs, each with its letter without the accent.
struct AccentedLetter {
    char32_t letter;
    char base;
};
constexpr std::array<AccentedLetter, 32> kAccentedLetters = {{
    {U'à', 'a'}, {U'â', 'a'}, {U'ä', 'a'}, {U'ç', 'c'}, {U'é', 'e'}, {U'è', 'e'}, {U'ê', 'e'}, {U'ë', 'e'},
    {U'î', 'i'}, {U'ï', 'i'}, {U'ô', 'o'}, {U'ö', 'o'}, {U'ù', 'u'}, {U'û', 'u'}, {U'ü', 'u'}, {U'ÿ', 'y'},
    {U'À', 'A'}, {U'Â', 'A'}, {U'Ä', 'A'}, {U'Ç', 'C'}, {U'É', 'E'}, {U'È', 'E'}, {U'Ê', 'E'}, {U'Ë', 'E'},
    {U'Î', 'I'}, {U'Ï', 'I'}, {U'Ô', 'O'}, {U'Ö', 'O'}, {U'Ù', 'U'}, {U'Û', 'U'}, {U'Ü', 'U'}, {U'Ÿ', 'Y'},
}};
// French's other signs beyond ASCII: the apostrophe, the quotation marks
// and the ligatures.
constexpr std::array<char32_t, 5> kFrenchSigns = {U'’', U'«', U'»', U'œ', U'Œ'};

bool hasCedilla(char32_t letter) { return letter == U'ç' || letter == U'Ç'; }

// A letter's code in the program's code page, which the fonts index by.
int codeOf(char32_t character) {
    const auto code = programCodeOf(character);
    EXPECT_TRUE(code.has_value()) << static_cast<unsigned>(character);
    return code.value_or(0);
}
std::string textOf(char32_t character) { return std::string(1, static_cast<char>(codeOf(character))); }

// A plotted line in pixels. Equality respects direction: a line and its reverse are different
// segments.
struct Segment {
    int x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

// Records what a drawing plots.
struct Recording {
    std::vector<Segment> segments;
    // The limits start inverted, so the first segment replaces all four. With nothing plotted,
    // right stays INT_MIN and would satisfy an upper bound; empty() tells that case apart.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;

    // The callback keeps a pointer to this recording, which must therefore stay alive and in place
    // while the callback is in use.
    LinePlotter plotter() {
        return [this](int x1, int y1, int x2, int y2) {
            segments.push_back({x1, y1, x2, y2});
            left = std::min({left, x1, x2});
            right = std::max({right, x1, x2});
            top = std::min({top, y1, y2});
            bottom = std::max({bottom, y1, y2});
        };
    }
    bool empty() const { return segments.empty(); }
};

Recording drawn(const StrokedFont& font, int x, int y, std::string_view text, int size) {
    Recording rec;
    font.draw(x, y, text, size, rec.plotter());
    return rec;
}


// --- A small font built by hand, to show one rule at a time. ---

struct TestGlyph {
    // Advance and points are in font units, not pixels: at 16 units per pixel an advance of 48 is
    // three pixels at size 4.
    std::uint16_t advance = 0;
    // One list of (x, y) points per stroke, joined in order, with y growing downwards.
    std::vector<std::vector<std::pair<std::uint8_t, std::uint8_t>>> strokes;
};

// Builds a font file in memory from plain fields. The defaults give an acceptable header, so a
// test can change one field to reach one rule. Nothing is checked here, which lets tests build
// fonts that the reader must refuse.
struct TestFont {
    std::uint8_t unitsPerPixel = 16;
    std::uint8_t firstCode = 'A';
    // Three heights measured downwards from the text origin. The reader refuses a baseline that
    // lies outside the span from cap to descender.
    std::uint16_t cap = 16;
    std::uint16_t baseline = 128;
    std::uint16_t descender = 160;
    std::vector<TestGlyph> glyphs;

    // Lays out a 16-byte header, an 8-byte directory entry for each glyph, and then the stroke
    // data. Numbers of two and four bytes are stored low byte first. Strokes are gathered apart in
    // data because the whole directory has to come before them.
    Bytes bytes() const {
        Bytes out = {'K', 'V', 'S', 'F', 1, unitsPerPixel, firstCode,
                     static_cast<std::uint8_t>(glyphs.size())};
        auto put16 = [&out](unsigned v) {
            out.push_back(static_cast<std::uint8_t>(v));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        put16(cap);
        put16(baseline);
        put16(descender);
        // The reserved header field; the reader refuses a file in which it is set.
        put16(0);
        Bytes data;
        // Offsets count from the start of the file. With two glyphs the stroke data begins at 16 +
        // 8 * 2 = 32; if the first glyph takes 5 bytes, the second one's offset is 37.
        std::size_t offset = 16 + 8 * glyphs.size();
        for (const TestGlyph& glyph : glyphs) {
            put16(glyph.advance);
            put16(static_cast<unsigned>(glyph.strokes.size()));
            // The 32-bit offset goes out as its low half and then its high half. It must be taken
            // before this glyph's strokes are appended, while data.size() still marks where they
            // begin.
            put16(static_cast<unsigned>((offset + data.size()) & 0xffff));
            put16(static_cast<unsigned>((offset + data.size()) >> 16));
            for (const auto& stroke : glyph.strokes) {
                // A stroke is one byte for the number of points and two for each point, so a
                // two-point stroke takes 5 bytes.
                data.push_back(static_cast<std::uint8_t>(stroke.size()));
                for (const auto& [x, y] : stroke) {
                    data.push_back(x);
                    data.push_back(y);
                }
            }
        }
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// 'A': a diagonal; 'B': a stroke whose points lie closer than a pixel.
TestFont twoGlyphFont() {
    TestFont font;
    font.glyphs = {
        {48, {{{0, 16}, {32, 80}}}},
        {40, {{{8, 40}, {10, 42}, {12, 40}}}},
    };
    return font;
}

// Overwrites two bytes in place, low byte first, so the file keeps its length. Bits above the
// sixteenth are dropped.
void put16(Bytes& bytes, std::size_t offset, unsigned value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}
void put32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    put16(bytes, offset, value & 0xffff);
    put16(bytes, offset + 2, value >> 16);
}
// The top byte is made unsigned before its shift, so that a value of 128 or more does not land in
// the sign bit of an int.
std::uint32_t get32(const Bytes& bytes, std::size_t offset) {
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

// Loads and parses the committed font afresh for each test. Tests use the raw bytes to make spoilt
// copies and the parsed font to measure text. A fatal failure in SetUp keeps the test body from
// running, so the bodies may use font without checking it.
class RealFontFile : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = committedFontBytes();
        ASSERT_GT(bytes.size(), 16u) << "data/LITT.CHR is missing";
        auto parsed = StrokedFont::parse(bytes);
        ASSERT_TRUE(parsed.has_value());
        font.emplace(std::move(*parsed));
    }
    // Directory entry of a character code in the real file (it starts at ' ').
    static std::size_t entryOf(char ch) { return 16 + 8 * static_cast<std::size_t>(ch - ' '); }

    Bytes bytes;
    std::optional<StrokedFont> font;
};

// --- Parsing ---

TEST_F(RealFontFile, EveryTruncationIsRejected) {
    // Length 0 covers the empty file. The full length is left out, because SetUp has already
    // required that it parses.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(StrokedFont::parse(std::span(bytes.data(), length)).has_value())
            << "accepted the file cut to " << length << " bytes";
    }
}

TEST_F(RealFontFile, TrailingBytesAreRejected) {
    // The last glyph's strokes must end exactly where the file ends, so a single zero byte more is
    // enough for a refusal.
    Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(StrokedFont::parse(longer).has_value());
}

// Each case spoils one thing in a fresh copy of the good file, so that a refusal can be put down
// to that one thing.
TEST_F(RealFontFile, MalformedFieldsAreRejected) {
    const std::size_t glyphCount = bytes[7];
    const std::size_t dataStart = 16 + 8 * glyphCount;
    // The offset lies four bytes into an entry, after the advance and the stroke count. 'H' is 40
    // codes after the space, so its entry is at 16 + 8 * 40 = 336.
    const std::size_t hStrokes = get32(bytes, entryOf('H') + 4);
    // Serves to give 'J' an offset one byte before the strokes of 'I', which breaks the ascending
    // order of offsets.
    const std::size_t iStrokes = get32(bytes, entryOf('I') + 4);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
    };
    // Header bytes used below: 4 version, 5 units per pixel, 6 first code, 7 glyph count, 8 cap
    // line, 10 baseline, 12 descender line, 14 reserved. In a directory entry the stroke count is
    // at 2 and the offset at 4. In the stroke data, byte 0 is the first stroke's point count and
    // byte 2 is the y of its first point.
    const std::vector<Case> cases = {
        {"bad magic", [](Bytes& b) { b[0] = 'X'; }},
        {"unknown version", [](Bytes& b) { b[4] = 2; }},
        {"zero units per pixel", [](Bytes& b) { b[5] = 0; }},
        {"absurd units per pixel", [](Bytes& b) { b[5] = 200; }},
        {"no glyphs", [](Bytes& b) { b[7] = 0; }},
        {"codes beyond 255", [](Bytes& b) { b[6] = 200; }},
        {"more glyphs than the directory holds", [](Bytes& b) {
             // 255 glyphs from code 1 end at code 255, which is still in range, so the codes give
             // no cause for refusal and the directory's size has to.
             b[6] = 1;
             b[7] = 255;
         }},
        {"fewer glyphs than the data holds", [](Bytes& b) { b[7] = b[7] - 1; }},
        {"cap line on the descender line", [](Bytes& b) { put16(b, 8, b[12] | (b[13] << 8)); }},
        {"baseline above the cap line", [](Bytes& b) { put16(b, 10, 0); }},
        {"baseline below the descender line", [](Bytes& b) { put16(b, 10, 0xffff); }},
        {"descender line above every glyph's foot", [](Bytes& b) { put16(b, 12, b[10] + 1); }},
        {"reserved field set", [](Bytes& b) { b[14] = 1; }},
        {"first glyph's strokes inside the directory", [](Bytes& b) { put32(b, 16 + 4, 16); }},
        {"first glyph's strokes past the directory", [dataStart](Bytes& b) { put32(b, 16 + 4, dataStart + 1); }},
        {"offset past the end of the file", [](Bytes& b) { put32(b, entryOf('H') + 4, 0xffffffffu); }},
        {"offset just past the end", [](Bytes& b) { put32(b, entryOf('~') + 4, b.size() + 1); }},
        {"offsets going backwards", [iStrokes](Bytes& b) { put32(b, entryOf('J') + 4, iStrokes - 1); }},
        {"absurd stroke count", [](Bytes& b) { put16(b, entryOf('H') + 2, 0xffff); }},
        {"one stroke too many", [](Bytes& b) { put16(b, entryOf('H') + 2, b[entryOf('H') + 2] + 1); }},
        {"one stroke too few", [](Bytes& b) { put16(b, entryOf('H') + 2, b[entryOf('H') + 2] - 1); }},
        {"a space with a stroke", [](Bytes& b) { put16(b, entryOf(' ') + 2, 1); }},
        {"point count of zero", [hStrokes](Bytes& b) { b[hStrokes] = 0; }},
        {"point count past the glyph", [hStrokes](Bytes& b) { b[hStrokes] = 255; }},
        {"point below the descender line", [hStrokes](Bytes& b) { b[hStrokes + 2] = 255; }},
    };
    for (const Case& c : cases) {
        Bytes spoilt = bytes;
        c.spoil(spoilt);
        // Catches a case whose edit changes nothing, for instance because the field already held
        // that value. Such a case would only parse the good file again.
        ASSERT_NE(spoilt, bytes) << c.what;
        EXPECT_FALSE(StrokedFont::parse(spoilt).has_value()) << c.what;
    }
}

TEST(StrokedFontParse, HandBuiltFontIsAcceptedAndItsRulesHold) {
    EXPECT_TRUE(StrokedFont::parse(twoGlyphFont().bytes()).has_value());

    TestFont lastCode = twoGlyphFont();
    lastCode.firstCode = 254;  // codes 254 and 255: the last the file can name
    EXPECT_TRUE(StrokedFont::parse(lastCode.bytes()).has_value());

    TestFont dot = twoGlyphFont();
    dot.glyphs[0].strokes = {{{5, 20}}};  // a one-point stroke is a dot
    EXPECT_TRUE(StrokedFont::parse(dot.bytes()).has_value());

    TestFont onDescender = twoGlyphFont();
    // A point may use the full byte for x and may lie on the descender line at 160. One unit
    // lower, at 161, the font is refused.
    onDescender.glyphs[0].strokes = {{{0, 0}, {255, 160}}};
    EXPECT_TRUE(StrokedFont::parse(onDescender.bytes()).has_value());
    onDescender.glyphs[0].strokes = {{{0, 0}, {255, 161}}};
    EXPECT_FALSE(StrokedFont::parse(onDescender.bytes()).has_value());
}

TEST(StrokedFontParse, StrokesReadFromTheDirectoryAreRejected) {
    // 'A' claims one stroke starting at 'B''s directory entry; read from
    // there, the bytes happen to form a well-shaped four-point stroke that
    // ends exactly where 'B' (no strokes) begins.
    const Bytes bytes = {
        'K', 'V', 'S', 'F', 1, 16, 'A', 2, 16, 0, 128, 0, 160, 0, 0, 0,  // header
        48, 0, 1, 0, 24, 0, 0, 0,                                       // 'A'
        4, 1, 0, 0, 33, 0, 0, 0,                                        // 'B'
        5,
    };
    // The entry of 'B' at 24 reads as a count of 4 and the points (1,0), (0,33), (0,0) and (0,5).
    // That is nine bytes, ending at 33, the offset of 'B'. The stroke's shape and end are in
    // order; its start lies before 32, where the directory ends.
    EXPECT_FALSE(StrokedFont::parse(bytes).has_value());
}

TEST(StrokedFontParse, OversizedFileIsRefused) {
    // A valid font followed by an absurd amount of anything.
    Bytes huge = twoGlyphFont().bytes();
    // Zero bytes fill the file up to one byte over the limit.
    huge.resize(StrokedFont::kMaxFileBytes + 1);
    EXPECT_FALSE(StrokedFont::parse(huge).has_value());
}

// Each bound on the work a font can cause: a font right at the bound is
// taken, one just past it is refused.
TEST(StrokedFontParse, FontsPastTheWorkBoundsAreRefused) {
    using Stroke = std::vector<std::pair<std::uint8_t, std::uint8_t>>;
    // Makes a stroke of any length. x is constant and y runs from 16 to 115 before starting over,
    // which stays above the default descender line at 160, so a long stroke strains no limit but
    // those on points.
    auto stroke = [](std::size_t points, std::uint8_t x = 8) {
        Stroke out;
        for (std::size_t i = 0; i < points; ++i) out.push_back({x, static_cast<std::uint8_t>(16 + i % 100)});
        return out;
    };
    // A coarse unit, so that the extent bound falls inside a byte.
    constexpr std::uint8_t kUnits = 4;
    constexpr int kExtent = kUnits * StrokedFont::kMaxGlyphExtentPixels;
    // Keeps kExtent + 1 within the single byte a coordinate has, and keeps the 48-unit descender
    // line of the pen-distance case inside the depth bound.
    static_assert(kExtent < 255 && kExtent > 48);
    struct Case {
        const char* what;
        std::function<TestFont(std::size_t excess)> make;  // excess 0: at the bound, 1: past it
    };
    const std::vector<Case> cases = {
        {"strokes in a glyph", [&](std::size_t excess) {
             TestFont f = twoGlyphFont();
             f.glyphs[0].strokes.assign(StrokedFont::kMaxStrokesPerGlyph + excess, stroke(2));
             return f;
         }},
        {"points in a stroke", [&](std::size_t excess) {
             TestFont f = twoGlyphFont();
             f.glyphs[0].strokes = {stroke(StrokedFont::kMaxPointsPerStroke + excess)};
             return f;
         }},
        {"points in a glyph", [&](std::size_t excess) {
             TestFont f = twoGlyphFont();
             // The glyph is filled with strokes of the greatest length. The excess goes into a
             // stroke of its own, because lengthening one of the others would break the limit per
             // stroke instead.
             const std::size_t full = StrokedFont::kMaxPointsPerGlyph / StrokedFont::kMaxPointsPerStroke;
             f.glyphs[0].strokes.assign(full, stroke(StrokedFont::kMaxPointsPerStroke));
             if (excess) f.glyphs[0].strokes.push_back(stroke(excess));
             return f;
         }},
        {"a point's distance right of the pen", [&](std::size_t excess) {
             TestFont f = twoGlyphFont();
             // At 4 units per pixel the descender line set below is only 12 pixels down, which
             // leaves x as the measure that reaches the bound.
             f.unitsPerPixel = kUnits;
             f.cap = 0;
             f.baseline = 40;
             f.descender = 48;
             f.glyphs[0].strokes = {stroke(2, static_cast<std::uint8_t>(kExtent + excess))};
             f.glyphs[1].strokes = {};
             return f;
         }},
        {"the text box's depth", [&](std::size_t excess) {
             TestFont f = twoGlyphFont();
             f.unitsPerPixel = kUnits;
             f.cap = 0;
             f.baseline = 40;
             // The strokes stay at y 16 and 17, so here the descender line alone reaches the
             // bound.
             f.descender = static_cast<std::uint16_t>(kExtent + excess);
             f.glyphs[0].strokes = {stroke(2)};
             f.glyphs[1].strokes = {};
             return f;
         }},
    };
    // Acceptance at the bound shows that the font is otherwise valid, so the refusal one step
    // further comes from the bound itself.
    for (const Case& c : cases) {
        EXPECT_TRUE(StrokedFont::parse(c.make(0).bytes()).has_value()) << c.what << " at the bound";
        EXPECT_FALSE(StrokedFont::parse(c.make(1).bytes()).has_value()) << c.what << " past the bound";
    }
}

// The largest font the reader takes is still a small file.
TEST(StrokedFontParse, TheBoundsKeepEveryFontWithinTheFileSizeLimit) {
    TestFont widest = twoGlyphFont();
    widest.firstCode = 0;
    // Replaces the two small glyphs with 95 equal ones, each holding as many full-length strokes
    // as the limit on points per glyph allows. The file's size follows from these counts and not
    // from the coordinates, which are set to the greatest x a byte holds and to the descender
    // line.
    widest.glyphs.clear();
    const std::size_t strokes = StrokedFont::kMaxPointsPerGlyph / StrokedFont::kMaxPointsPerStroke;
    for (int i = 0; i < 95; ++i) {
        TestGlyph glyph{48, {}};
        for (std::size_t s = 0; s < strokes; ++s)
            glyph.strokes.push_back(std::vector<std::pair<std::uint8_t, std::uint8_t>>(StrokedFont::kMaxPointsPerStroke, {255, 160}));
        widest.glyphs.push_back(glyph);
    }
    const Bytes bytes = widest.bytes();
    EXPECT_LT(bytes.size(), StrokedFont::kMaxFileBytes);
    EXPECT_TRUE(StrokedFont::parse(bytes).has_value());
}

// --- Drawing and measuring, on the hand-built font ---

TEST(StrokedFontDraw, PointsScaleFromTheTextOriginRoundingHalvesUp) {
    const auto font = StrokedFont::parse(twoGlyphFont().bytes());
    ASSERT_TRUE(font);
    // A point is divided by 16, multiplied by the size's ratio, rounded and added to the origin.
    // Size 7 has ratio 2, so (32,80) becomes 4 across and 10 down, hence (104,210). The ratios
    // with halves and thirds show that values are rounded and not cut off.
    struct Case {
        int size;
        Segment expected;  // 'A' drawn at (100, 200)
    };
    // (0,16)-(32,80) in sixteenths: 1 and 5 pixels down, 2 across at size 4.
    const std::vector<Case> cases = {
        {4, {100, 201, 102, 205}},
        {7, {100, 202, 104, 210}},
        {5, {100, 201, 103, 207}},  // 4/3: 1.33->1, 2.67->3, 6.67->7
        {6, {100, 202, 103, 208}},  // 5/3: 1.67->2, 3.33->3, 8.33->8
        {1, {100, 201, 101, 203}},  // 1/2: 0.5->1, 1->1, 2.5->3
    };
    for (const Case& c : cases) {
        const Recording rec = drawn(*font, 100, 200, "A", c.size);
        // Fatal on a mismatch, because the next line reads the first segment.
        ASSERT_EQ(rec.segments.size(), 1u) << "size " << c.size;
        EXPECT_EQ(rec.segments[0], c.expected) << "size " << c.size;
    }
}

TEST(StrokedFontDraw, PenAdvancesInUnitsSoRoundingDoesNotAccumulate) {
    TestFont spaced;
    spaced.glyphs = {{24, {{{0, 16}}}}};  // 1.5 pixels per letter at size 4
    const auto font = StrokedFont::parse(spaced.bytes());
    ASSERT_TRUE(font);
    // Each letter is a single dot at x 0, so x1 shows the rounded pen position itself.
    const Recording rec = drawn(*font, 0, 0, "AAAA", 4);
    ASSERT_EQ(rec.segments.size(), 4u);
    // Pens at 0, 1.5, 3, 4.5 pixels: rounded each from the origin.
    const std::array<int, 4> expectedX = {0, 2, 3, 5};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(rec.segments[i].x1, expectedX[i]);
    // Four advances of 24 units make 96, exactly 6 pixels. Rounding each 1.5 by itself would give
    // 8.
    EXPECT_EQ(font->textWidth("AAAA", 4), 6);
    EXPECT_EQ(font->textWidth("AAA", 4), 5);  // 4.5 rounds up
}

TEST(StrokedFontDraw, StrokeShrunkToOnePixelIsADot) {
    const auto font = StrokedFont::parse(twoGlyphFont().bytes());
    ASSERT_TRUE(font);
    // 'B' spans 4/16 of a pixel across: it lands on one pixel at size 4.
    const Recording small = drawn(*font, 10, 10, "B", 4);
    // At size 4 the x values 8, 10 and 12 are 0.5, 0.625 and 0.75 pixels and all round to 1, while
    // y 40 and 42 round to 3. At size 10 the points become (2,10), (3,11) and (3,10), which are
    // distinct and need two lines.
    ASSERT_EQ(small.segments.size(), 1u);
    EXPECT_EQ(small.segments[0], (Segment{11, 13, 11, 13}));
    // At size 10 (ratio 4) its three points are apart again.
    EXPECT_EQ(drawn(*font, 10, 10, "B", 10).segments.size(), 2u);
}

TEST(StrokedFontDraw, CharactersOutsideTheFontDrawAndAdvanceNothing) {
    const auto font = StrokedFont::parse(twoGlyphFont().bytes());
    ASSERT_TRUE(font);
    // The font knows only the first and last of these six characters. The space also ends the \xff
    // escape; a B directly after it would be read as another hex digit.
    const std::string_view mixed("A\x01z\xff B", 6);
    EXPECT_EQ(font->textWidth(mixed, 7), font->textWidth("AB", 7));
    EXPECT_EQ(drawn(*font, 3, 4, mixed, 7).segments, drawn(*font, 3, 4, "AB", 7).segments);
    // '@' is the code just before 'A', the first in this font, and the other three lie beyond its
    // last, 'B'.
    EXPECT_TRUE(drawn(*font, 3, 4, "xyz@", 7).empty());
    EXPECT_EQ(font->textWidth("xyz@", 7), 0);
}

TEST(StrokedFontDraw, SizesOutsideTheTableTakeTheNearest) {
    const auto font = StrokedFont::parse(twoGlyphFont().bytes());
    ASSERT_TRUE(font);
    // Sizes below 1 count as 1 and sizes above 10 as 10. INT_MAX is included because multiplying
    // it before it is limited would overflow.
    for (const auto& [asked, nearest] : std::vector<std::pair<int, int>>{{0, 1}, {-3, 1}, {11, 10}, {INT_MAX, 10}}) {
        EXPECT_EQ(font->heightAtSize(asked), font->heightAtSize(nearest)) << asked;
        EXPECT_EQ(font->textWidth("AB", asked), font->textWidth("AB", nearest)) << asked;
        EXPECT_EQ(drawn(*font, 0, 0, "AB", asked).segments, drawn(*font, 0, 0, "AB", nearest).segments);
    }
}

TEST(StrokedFontDraw, HeightIsCapToDescenderScaledAndTruncated) {
    const auto font = StrokedFont::parse(twoGlyphFont().bytes());
    ASSERT_TRUE(font);
    // Cap line 16, descender 160: 144 units, 9 pixels at size 4.
    const std::vector<std::pair<int, int>> cases = {{4, 9}, {5, 12}, {6, 15}, {7, 18}, {1, 4}, {3, 6}, {10, 36}};
    // Unlike points and widths, heights drop their fraction: size 1 gives 4.5 pixels and a height
    // of 4.
    for (const auto& [size, height] : cases) EXPECT_EQ(font->heightAtSize(size), height) << size;
}

// --- The real font: measures the screens rely on ---

TEST_F(RealFontFile, ListLineStepAtSizeSixIsAtMostSeventeen) {
    // The 2 is the gap that printAtFormatted adds below a line. At a step of 17 the 26th line of a
    // column starts at 25 * 17 = 425, above the closing line at 440.
    EXPECT_LE(font->heightAtSize(kListSize) + 2, 17);
    // The drawn letters of one list line stay above the next line's.
    int lowest = INT_MIN;
    // Takes the lowest and then the highest pixel over all the names, so the comparison holds
    // whichever two names are neighbours.
    for (std::string_view name : waterwayNames) lowest = std::max(lowest, drawn(*font, 70, 0, name, kListSize).bottom);
    int highest = INT_MAX;
    for (std::string_view name : waterwayNames) highest = std::min(highest, drawn(*font, 70, 0, name, kListSize).top);
    EXPECT_LT(lowest, highest + font->heightAtSize(kListSize) + 2);
}

TEST_F(RealFontFile, ListColumnsStayApartAndClearOfTheBottomLine) {
    const int step = font->heightAtSize(kListSize) + 2;
    const Recording bottomLine = drawn(*font, 200, 440, "PRESS A KEY TO RETURN TO MAP", kListSize);
    EXPECT_GE(bottomLine.left, 0);
    EXPECT_LE(bottomLine.right, 639);
    EXPECT_LE(bottomLine.bottom, 479);
    for (std::size_t k = 0; k < waterwayNames.size(); ++k) {
        const bool leftColumn = k <= 25;
        const int line = static_cast<int>(leftColumn ? k : k - 26);
        const Recording rec = drawn(*font, leftColumn ? 70 : 350, line * step, waterwayNames[k], kListSize);
        // A left name must end before the right column starts at x 350, and a right name by the
        // screen's last column, 639.
        EXPECT_LT(rec.right, leftColumn ? 350 : 640) << waterwayNames[k];
        EXPECT_GE(rec.top, 0) << waterwayNames[k];
        if (leftColumn) {
            EXPECT_LT(rec.bottom, bottomLine.top) << waterwayNames[k];
        }
    }
}

TEST_F(RealFontFile, FoundNameStaysInsideTheInputPanel) {
    // Drawn at (175,363) at size 7; the panel (165,365)-(475,384) erases it.
    for (std::string_view name : waterwayNames) {
        const Recording rec = drawn(*font, 175, 363, name, kLargeSize);
        // Without strokes the limits keep their starting values and would pass the checks below,
        // so that case is ruled out first.
        ASSERT_FALSE(rec.empty()) << name;
        EXPECT_GE(rec.left, 175) << name;
        EXPECT_LT(rec.right, 475) << name;
        // The advance width is checked as well as the ink, since the pen can end to the right of
        // the last stroke.
        EXPECT_LE(175 + font->textWidth(name, kLargeSize), 475) << name;
        // The text origin is two pixels above the panel, so the highest ink has to start at least
        // two pixels below the origin.
        EXPECT_GE(rec.top, 365) << name;
        EXPECT_LE(rec.bottom, 384) << name;
    }
    // Every letter and the full stop, not only those the names happen to use.
    const Recording all = drawn(*font, 175, 363, "abcdefghijklmnopqrstuvwxyz.", kLargeSize);
    EXPECT_GE(all.top, 365);
    EXPECT_LE(all.bottom, 384);
}

TEST_F(RealFontFile, WrongAnswerLineFitsTheScreen) {
    for (std::string_view name : waterwayNames) {
        const std::string line = "WRONG:The waterway is " + std::string(name);
        // The frame drawn by clearMessagePanel takes rows 385 and 476, so the text has rows 386 to
        // 475 to itself.
        const Recording rec = drawn(*font, 5, 400, line, kLargeSize);
        EXPECT_LT(rec.right, 640) << line;
        EXPECT_LE(5 + font->textWidth(line, kLargeSize), 640) << line;
        EXPECT_GE(rec.top, 386) << line;     // inside the message panel's frame
        EXPECT_LE(rec.bottom, 475) << line;
    }
}

TEST_F(RealFontFile, MenuLinesFitTheScreenWithoutTouching) {
    // Positions, sizes and texts repeat those in drawMenuScreen; a change there has to be made
    // here too, or this test measures an old menu.
    struct Line {
        int x, y, size;
        std::string_view text;
    };
    const std::array<Line, 4> menu = {{
        {160, 80, kLargeSize, "(1) FIND A WATERWAY"},
        {160, 120, kLargeSize, "(2) NAME THE WATERWAY"},
        {250, 240, kSmallSize5, "Type 1,  2"},
        {230, 280, kSmallSize5, "Press ESC to QUIT."},
    }};
    // Eight rows at scale 3 make 24 pixels, so a heading drawn at y 10 ends on row 33.
    int previousBottom = 10 + 24 - 1;  // the heading in the 24-pixel default font
    for (const Line& line : menu) {
        const Recording rec = drawn(*font, line.x, line.y, line.text, line.size);
        ASSERT_FALSE(rec.empty()) << line.text;
        EXPECT_GE(rec.left, line.x) << line.text;
        EXPECT_LT(rec.right, 640) << line.text;
        EXPECT_GT(rec.top, previousBottom) << line.text;
        EXPECT_LE(rec.bottom, 479) << line.text;
        // The lines must be listed from top to bottom, because each is compared with the one
        // before it.
        previousBottom = rec.bottom;
    }
}

TEST_F(RealFontFile, EveryPrintableCharacterIsThereAndAdvances) {
    // These are the printable ASCII characters apart from the space, which advances without
    // drawing and is checked by itself below.
    for (int code = 33; code <= 126; ++code) {
        const std::string text(1, static_cast<char>(code));
        EXPECT_FALSE(drawn(*font, 0, 0, text, 4).empty()) << text;
        EXPECT_GT(font->textWidth(text, 4), 0) << text;
    }
    EXPECT_TRUE(drawn(*font, 0, 0, " ", 4).empty());
    EXPECT_GT(font->textWidth(" ", 4), 0);
    // 0x7f and 0x1f lie just outside the range from the space to '~', one at each end.
    EXPECT_EQ(font->textWidth("\x7f\x1f", 7), 0);
}

TEST_F(RealFontFile, DrawingMovesWithItsOrigin) {
    const std::string_view text = "Saskatchewan (2) WRONG:";
    for (int size = StrokedFont::kMinSize; size <= StrokedFont::kMaxSize; ++size) {
        const Recording here = drawn(*font, 0, 0, text, size);
        const Recording there = drawn(*font, 37, 411, text, size);
        // Fatal on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(here.segments.size(), there.segments.size());
        for (std::size_t i = 0; i < here.segments.size(); ++i) {
            const Segment& a = here.segments[i];
            // The origin must play no part in the rounding: both ends of each line move by exactly
            // 37 across and 411 down.
            EXPECT_EQ(there.segments[i], (Segment{a.x1 + 37, a.y1 + 411, a.x2 + 37, a.y2 + 411}));
        }
    }
}

TEST_F(RealFontFile, HeightGrowsWithSizeByItsRatio) {
    const int natural = font->heightAtSize(4);
    EXPECT_GT(natural, 0);
    for (int size = StrokedFont::kMinSize; size < StrokedFont::kMaxSize; ++size) {
        // Equal heights are allowed, since dropping the fraction can bring two neighbouring sizes
        // to the same number.
        EXPECT_LE(font->heightAtSize(size), font->heightAtSize(size + 1)) << size;
    }
    // Size 7 has twice the ratio of size 4, but each height loses its own fraction. A true height
    // of 9.5 pixels gives 9 at size 4 and 19 at size 7, one more than twice 9.
    EXPECT_GE(font->heightAtSize(7), 2 * natural);
    EXPECT_LE(font->heightAtSize(7), 2 * natural + 1);
    // The letters drawn fill the height: tall and deep letters span it.
    const Recording rec = drawn(*font, 0, 0, "Hg", 7);
    // A span of rows is one less than their number, so the height minus 1 means that the two
    // letters fill it.
    EXPECT_GE(rec.bottom - rec.top, font->heightAtSize(7) - 1);
}

// --- The French letters in the small font ---

// A glyph as the file stores it: its advance, stroke count and stroke bytes.
struct StoredGlyph {
    unsigned advance, strokes;
    Bytes data;
    bool operator==(const StoredGlyph&) const = default;
};
StoredGlyph storedGlyph(const Bytes& file, int code) {
    const std::size_t index = static_cast<std::size_t>(code - file[6]);
    const std::size_t entry = 16 + 8 * index;
    const std::size_t start = get32(file, entry + 4);
    const std::size_t end = index + 1 < file[7] ? get32(file, entry + 8 + 4) : file.size();
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(file[at] | (file[at + 1] << 8)); };
    return {u16(entry), u16(entry + 2),
            Bytes(file.begin() + static_cast<std::ptrdiff_t>(start), file.begin() + static_cast<std::ptrdiff_t>(end))};
}

TEST_F(RealFontFile, AFileWithoutTheFrenchLettersReadsAsBefore) {
    const Bytes old = asciiOnlyFontBytes();
    ASSERT_EQ(old[6], ' ');
    ASSERT_EQ(old[7], 95);
    const auto asciiOnly = StrokedFont::parse(old);
    ASSERT_TRUE(asciiOnly.has_value());
    // The ASCII glyphs are stored byte for byte as they were, under the
    // same header lines.
    ASSERT_EQ(bytes[6], ' ');
    EXPECT_TRUE(std::equal(old.begin() + 8, old.begin() + 16, bytes.begin() + 8));
    for (int code = ' '; code <= '~'; ++code) EXPECT_EQ(storedGlyph(old, code), storedGlyph(bytes, code)) << code;

    std::string ascii;
    for (int code = ' '; code <= '~'; ++code) ascii.push_back(static_cast<char>(code));
    for (int size = StrokedFont::kMinSize; size <= StrokedFont::kMaxSize; ++size) {
        EXPECT_EQ(asciiOnly->heightAtSize(size), font->heightAtSize(size)) << size;
        EXPECT_EQ(asciiOnly->textWidth(ascii, size), font->textWidth(ascii, size)) << size;
        EXPECT_EQ(drawn(*asciiOnly, 3, 5, ascii, size).segments, drawn(*font, 3, 5, ascii, size).segments) << size;
    }
    // What it lacks draws nothing and advances nothing, as any code outside
    // a font's range.
    for (const AccentedLetter& a : kAccentedLetters) {
        EXPECT_TRUE(drawn(*asciiOnly, 0, 0, textOf(a.letter), kLargeSize).empty()) << codeOf(a.letter);
        EXPECT_EQ(asciiOnly->textWidth(textOf(a.letter), kLargeSize), 0) << codeOf(a.letter);
    }
    const std::string eleve = programTextFromUtf8("\u00c9l\u00e8ve");
    EXPECT_EQ(drawn(*asciiOnly, 0, 0, eleve, kListSize).segments, drawn(*font, 0, 0, "lve", kListSize).segments);
}

// The pixels a text lights on the screen, as (row, column) from where it was
// drawn, in the committed small font.
using Pixels = std::set<std::pair<int, int>>;

class SmallFontOnScreen : public HeadlessScreen {
protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        settextstyle(SMALL_FONT, HORIZ_DIR, kListSize);
        ASSERT_EQ(textheight("A"), 14) << "the small font did not load";
    }

    static Pixels pixelsOf(std::string_view text, int size) {
        constexpr int kX = 100, kY = 100;
        clearviewport();
        settextstyle(SMALL_FONT, HORIZ_DIR, size);
        setcolor(15);
        outtextxy(kX, kY, text);
        Pixels lit;
        for (int y = kY - 10; y < kY + 40; ++y)
            for (int x = kX - 10; x < kX + 80; ++x)
                if (getpixel(x, y) == 15) lit.insert({y - kY, x - kX});
        return lit;
    }
    static Pixels minus(const Pixels& a, const Pixels& b) {
        Pixels out;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
        return out;
    }
    static bool contains(const Pixels& outer, const Pixels& inner) {
        return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
    }
    static int top(const Pixels& p) { return p.begin()->first; }
    static int leftmostIn(const Pixels& p, int row) { return p.lower_bound({row, INT_MIN})->second; }
    static int rightmostIn(const Pixels& p, int row) { return std::prev(p.lower_bound({row + 1, INT_MIN}))->second; }
    static int bottom(const Pixels& p) { return p.rbegin()->first; }
    static double middle(const Pixels& p) {
        const auto [left, right] = std::minmax_element(p.begin(), p.end(), [](auto& a, auto& b) { return a.second < b.second; });
        return (left->second + right->second) / 2.0;
    }
};

// Each accented letter is its base letter, every pixel of it, with the
// accent clear above it (the cedilla below): above the letters' highest
// point (the i's dot) for no letter, with a clear row over a small letter
// at every size and over a capital at size 7. Drawn after other letters
// too, since where a point lands depends on the pen's fraction of a pixel.
TEST_F(SmallFontOnScreen, AccentedLettersAreTheirBaseLettersWithTheAccentClearOfThem) {
    for (const int size : {kSmallSize5, kListSize, kLargeSize}) {
        const Pixels i = pixelsOf("i", size);
        const int letterTop = top(i);
        const int xHeight = top(pixelsOf("u", size));
        const int descender = bottom(pixelsOf("y", size));
        for (const AccentedLetter& a : kAccentedLetters) {
            const std::string letter = textOf(a.letter);
            const bool capital = a.base >= 'A' && a.base <= 'Z';
            SCOPED_TRACE(testing::Message() << "size " << size << ", code " << codeOf(a.letter));
            EXPECT_EQ(textwidth(letter), textwidth(std::string(1, a.base)));
            for (const std::string_view before : {"", "i", "ii", "l", "ll"}) {
                SCOPED_TRACE(testing::Message() << "after \"" << before << "\"");
                const Pixels lead = pixelsOf(before, size);
                Pixels base = minus(pixelsOf(std::string(before) + a.base, size), lead);
                // Over the i the accent takes the place of its dot.
                if (a.base == 'i') std::erase_if(base, [&](const auto& p) { return p.first < xHeight; });
                const Pixels accented = minus(pixelsOf(std::string(before) + letter, size), lead);
                ASSERT_FALSE(base.empty());
                EXPECT_TRUE(contains(accented, base));
                const Pixels accent = minus(accented, base);
                ASSERT_FALSE(accent.empty());
                if (hasCedilla(a.letter)) {
                    EXPECT_GE(top(accent), bottom(base));
                    EXPECT_GT(bottom(accent), bottom(base));
                    EXPECT_LE(bottom(accent), descender);
                    continue;
                }
                EXPECT_GE(top(accent), capital ? 0 : letterTop);
                const bool clearRow = !capital || size == kLargeSize;
                EXPECT_LT(bottom(accent), top(base) - (clearRow ? 1 : 0));
                if (before.empty()) {
                    EXPECT_NEAR(middle(accent), middle(base), 1.0);
                }
            }
        }
    }
}

TEST_F(SmallFontOnScreen, TheOtherFrenchSignsAreThere) {
    for (const int size : {kSmallSize5, kListSize, kLargeSize}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        const Pixels x = pixelsOf("x", size);
        for (const char32_t sign : kFrenchSigns) {
            const Pixels drawn = pixelsOf(textOf(sign), size);
            ASSERT_FALSE(drawn.empty()) << codeOf(sign);
            EXPECT_GT(textwidth(textOf(sign)), 0) << codeOf(sign);
            EXPECT_GE(top(drawn), top(pixelsOf("i", size))) << codeOf(sign);
            EXPECT_LE(bottom(drawn), bottom(x)) << codeOf(sign);
        }
        // The quotation marks stand within the small letters' height, their
        // points (their middle rows' ends) left and right of their tails.
        for (const char32_t mark : {U'«', U'»'}) {
            const Pixels drawn = pixelsOf(textOf(mark), size);
            EXPECT_GE(top(drawn), top(x));
            const int point = (top(drawn) + bottom(drawn)) / 2;
            if (mark == U'«') {
                EXPECT_LT(leftmostIn(drawn, point), leftmostIn(drawn, top(drawn)));
            } else {
                EXPECT_GT(rightmostIn(drawn, point), rightmostIn(drawn, top(drawn)));
            }
        }
        EXPECT_LT(top(pixelsOf(textOf(U'’'), size)), top(x));
        // The ligatures: an o with an e drawn into it, an O halved by an E.
        EXPECT_TRUE(contains(pixelsOf(textOf(U'œ'), size), pixelsOf("o", size)));
        EXPECT_GT(textwidth(textOf(U'œ')), textwidth("o"));
        EXPECT_LT(textwidth(textOf(U'œ')), textwidth("oe"));
        EXPECT_GT(textwidth(textOf(U'Œ')), textwidth("O"));
        EXPECT_LT(textwidth(textOf(U'Œ')), textwidth("OE"));
    }
}

// --- Bitmap fonts ---

// The first and the last row of a glyph with a lit pixel, from the top.
template <std::size_t Rows>
std::size_t firstLitRowOf(const std::array<std::array<std::uint8_t, Rows>, 256>& table, int code) {
    std::size_t r = 0;
    while (r < Rows && table[code][r] == 0) ++r;
    return r;
}

template <std::size_t Rows>
std::size_t lastLitRowOf(const std::array<std::array<std::uint8_t, Rows>, 256>& table, int code) {
    std::size_t r = Rows;
    while (r > 0 && table[code][r - 1] == 0) --r;
    return r - 1;
}

template <std::size_t Rows>
void expectReadableBitmapFont(const std::array<std::array<std::uint8_t, Rows>, 256>& table, const char* name) {
    auto lit = [&](int code) {
        return std::any_of(table[code].begin(), table[code].end(), [](std::uint8_t row) { return row != 0; });
    };
    for (int code = 33; code <= 126; ++code) EXPECT_TRUE(lit(code)) << name << " code " << code;
    EXPECT_FALSE(lit(' ')) << name;
    for (int code = 0; code < 32; ++code) EXPECT_FALSE(lit(code)) << name << " code " << code;
    // DEL and the codes the code page leaves unassigned have no character.
    for (int code : {0x7f, 0x81, 0x8d, 0x8f, 0x90, 0x9d}) EXPECT_FALSE(lit(code)) << name << " code " << code;
    EXPECT_EQ(table[0xa0], table[' ']) << name << ": the no-break space";
    for (int a = 33; a <= 126; ++a) {
        for (int b = a + 1; b <= 126; ++b) EXPECT_NE(table[a], table[b]) << name << ": " << a << " and " << b;
    }

    auto firstLitRow = [&](int code) { return firstLitRowOf(table, code); };
    auto lastLitRow = [&](int code) { return lastLitRowOf(table, code); };
    // Rows run from the top: the full stop sits low, the caret high.
    EXPECT_GT(firstLitRow('.'), Rows / 2) << name;
    EXPECT_LT(lastLitRow('^'), Rows / 2) << name;
    // Bit 7 is the leftmost pixel: '/' starts right at the top and ends left
    // at the bottom; 'L' and 'F' have their stem on the left.
    EXPECT_LT(table['/'][firstLitRow('/')], table['/'][lastLitRow('/')]) << name;
    EXPECT_GT(table['\\'][firstLitRow('\\')], table['\\'][lastLitRow('\\')]) << name;
    EXPECT_NE(table['L'][firstLitRow('L')] & 0xc0, 0) << name;
    // 'H' has two stems and a crossbar wider than either.
    const auto& h = table['H'];
    EXPECT_EQ(h[firstLitRow('H')], h[lastLitRow('H')]) << name;
    EXPECT_GT(*std::max_element(h.begin(), h.end()), h[firstLitRow('H')]) << name;
}

TEST(BitmapFonts, DefaultFontHoldsThePrintableCharacters) {
    // The number of rows is deduced from the table, so the half-height limits are 4 here and 8 for
    // the console font.
    expectReadableBitmapFont(kDefaultFont8x8, "8x8");
}

TEST(BitmapFonts, ConsoleFontHoldsThePrintableCharacters) {
    expectReadableBitmapFont(kConsoleFont8x16, "8x16");
}

// Each French letter at its code page code: a glyph of its own, its base
// letter's with an accent above (the cedilla below).
template <std::size_t Rows>
void expectFrenchLetters(const std::array<std::array<std::uint8_t, Rows>, 256>& table, const char* name) {
    auto lit = [&](int code) {
        return std::any_of(table[code].begin(), table[code].end(), [](std::uint8_t row) { return row != 0; });
    };
    auto firstLitRow = [&](int code) { return firstLitRowOf(table, code); };
    auto lastLitRow = [&](int code) { return lastLitRowOf(table, code); };
    std::vector<int> codes;
    for (int code = 33; code <= 126; ++code) codes.push_back(code);
    for (const AccentedLetter& a : kAccentedLetters) {
        const int code = codeOf(a.letter);
        const int base = a.base;
        codes.push_back(code);
        ASSERT_TRUE(lit(code)) << name << " code " << code;
        EXPECT_NE(table[code], table[base]) << name << " code " << code;
        if (hasCedilla(a.letter)) {
            EXPECT_EQ(firstLitRow(code), firstLitRow(base)) << name << " code " << code;
            EXPECT_GT(lastLitRow(code), lastLitRow(base)) << name << " code " << code;
        } else {
            // The accent stands above the letter (over the i, in place of
            // its dot); a capital that fills the cell from its top row is
            // squeezed under its accent instead.
            if (base == 'i') {
                EXPECT_LE(firstLitRow(code), firstLitRow(base)) << name << " code " << code;
            } else if (firstLitRow(base) > 0) {
                EXPECT_LT(firstLitRow(code), firstLitRow(base)) << name << " code " << code;
            } else {
                EXPECT_EQ(firstLitRow(code), 0u) << name << " code " << code;
            }
            EXPECT_GE(lastLitRow(code), lastLitRow(base)) << name << " code " << code;
        }
    }
    for (const char32_t sign : kFrenchSigns) {
        codes.push_back(codeOf(sign));
        EXPECT_TRUE(lit(codeOf(sign))) << name << " code " << codeOf(sign);
    }
    // None of them stands in for another or for an ASCII character.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        for (std::size_t j = i + 1; j < codes.size(); ++j)
            EXPECT_NE(table[codes[i]], table[codes[j]]) << name << ": " << codes[i] << " and " << codes[j];
    }
}

TEST(BitmapFonts, DefaultFontHoldsTheFrenchLetters) {
    expectFrenchLetters(kDefaultFont8x8, "8x8");
}

TEST(BitmapFonts, ConsoleFontHoldsTheFrenchLetters) {
    expectFrenchLetters(kConsoleFont8x16, "8x16");
}

}  // namespace
