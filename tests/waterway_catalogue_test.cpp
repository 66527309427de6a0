// SPDX-License-Identifier: LGPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "map/waterway_catalogue.h"
#include "printed_spellings.h"
#include "map/waterway_spellings.h"
#include "platform/graphics/graphics.h"

// Checks the catalogue's tables and lookups as plain data; nothing is drawn. Names and shapes are
// parallel arrays joined by one index, so the tests either walk that index or obtain it from a
// name through waterwayIndexOf. The spelled-out list of names fixes what the index means, and the
// later tests lean on it when they look up single entries. The compile-time checks tie both array
// lengths to the count, which lets a loop bounded by kWaterwayCount index either array.
static_assert(kWaterwayCount == 51);
static_assert(waterwayNames.size() == 51 && waterwayShapes.size() == 51);

namespace {

// The answers the player types, in catalogue order.
const char* const kExpectedNames[] = {
    "albany river", "arctic ocean", "assiniboine river", "athabaska river", "atlantic ocean",
    "bow river", "cabot strait", "churchill river", "columbia river", "davis strait",
    "fraser river", "great bear lake", "great slave lake", "gulf of st. lawrence", "hudson bay",
    "hudson strait", "james bay", "laird river", "lake athabaska", "lake erie",
    "lake huron", "lake manitoba", "lake nipigon", "lake of the woods", "lake ontario",
    "lake simcoe", "lake superior", "lake winnipeg", "lake winnipegosis", "mackenzie river",
    "nelson river", "niagara river", "north saskatchewan river", "northumberland strait", "ottawa river",
    "pacific ocean", "peace river", "queen charlotte strait", "red river", "reindeer lake",
    "saguenay river", "saskatchewan river", "severn river", "slave river", "south saskatchewan river",
    "st. john river", "st. lawrence river", "strait of belle isle", "strait of georgia", "strait of juan de fuca",
    "ungava bay",
};


// Copies the view into a vector that owns its elements, so the two closer lists can be held side
// by side and indexed.
std::vector<Segment> segmentsOf(std::span<const Segment> segments) { return {segments.begin(), segments.end()}; }

}  // namespace

TEST(WaterwayCatalogue, NamesAreTheAnswersByteForByte) {
    // This has to stop the test on a mismatch, because the loop indexes the expected list by the
    // catalogue's length.
    ASSERT_EQ(std::size(kExpectedNames), waterwayNames.size());
    for (std::size_t i = 0; i < waterwayNames.size(); ++i) {
        // A string_view compares with a C string by characters, not by address.
        EXPECT_EQ(waterwayNames[i], kExpectedNames[i]) << i;
        // The modes hand the name on as a C string.
        EXPECT_EQ(waterwayNames[i].data()[waterwayNames[i].size()], '\0') << i;
    }
}

TEST(WaterwayCatalogue, NamesAscendInByteOrderAreUniqueAndShort) {
    // Strictly less, so equal neighbours fail too. A space sorts before a full stop and both
    // before letters: "st. lawrence river" precedes "strait of belle isle", and "lake winnipeg"
    // precedes the longer "lake winnipegosis".
    for (std::size_t i = 1; i < waterwayNames.size(); ++i)
        EXPECT_LT(waterwayNames[i - 1], waterwayNames[i]) << i;
    EXPECT_EQ(std::set<std::string_view>(waterwayNames.begin(), waterwayNames.end()).size(), waterwayNames.size());
    std::size_t longest = 0;
    for (const std::string_view name : waterwayNames) {
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 24u) << name;
        longest = std::max(longest, name.size());
        for (const char ch : name) EXPECT_TRUE((ch >= 'a' && ch <= 'z') || ch == ' ' || ch == '.') << name;
    }
    // Together with the upper bound in the loop this makes 24 the exact maximum, not just a limit.
    // The entries at 32 and 44, north and south saskatchewan river, reach it: 5 + 1 + 12 + 1 + 5.
    EXPECT_EQ(longest, 24u);
    EXPECT_EQ(waterwayNames[32].size(), 24u);
    EXPECT_EQ(waterwayNames[44].size(), 24u);
}

TEST(WaterwayCatalogue, IndexOfExactlyTheName) {
    for (int i = 0; i < kWaterwayCount; ++i) EXPECT_EQ(waterwayIndexOf(waterwayNames[static_cast<std::size_t>(i)]), i);
    // The lookup folds no case, trims no blanks and accepts no prefix.
    for (const std::string_view text : {"", "Lake erie", "lake erie ", " lake erie", "lake eri", "list", "end"})
        EXPECT_EQ(waterwayIndexOf(text), std::nullopt) << text;
}

TEST(WaterwayCatalogue, AnswersAreTheNamesAndTheirPrintedSpellings) {
    for (int i = 0; i < kWaterwayCount; ++i) EXPECT_EQ(waterwayAnswered(waterwayNames[static_cast<std::size_t>(i)]), i);
    for (const auto& s : kPrintedSpellings) {
        // Without this stop a misspelt entry would make both sides of the next comparison nullopt,
        // and it would pass.
        ASSERT_TRUE(waterwayIndexOf(s.entry).has_value()) << s.entry;
        EXPECT_EQ(waterwayAnswered(s.typed), waterwayIndexOf(s.entry)) << s.typed;
        EXPECT_EQ(waterwayIndexOf(s.typed), std::nullopt) << s.typed;  // never a name of its own
    }
    // Near misses: the wider lookup still wants a whole spelling, with the right case, word order
    // and ending.
    for (const std::string_view text : {"Liard river", "liard river ", "liard", "athabasca", "lake athabasca.",
                                        "athabasca lake", "lake athabask", ""})
        EXPECT_EQ(waterwayAnswered(text), std::nullopt) << text;
}

TEST(WaterwayCatalogue, CountsOfEachKind) {
    std::map<WaterwayKind, int> counts;
    for (int i = 0; i < kWaterwayCount; ++i) {
        // An empty result means that the shape fits no kind, which is a failure distinct from
        // WaterwayKind::None.
        const std::optional<WaterwayKind> kind = waterwayKind(waterwayShapes[i]);
        ASSERT_TRUE(kind.has_value()) << waterwayNames[i];
        ++counts[*kind];
    }
    // saguenay river has a drawing of its own: a river like the others.
    EXPECT_EQ(counts[WaterwayKind::River], 20);
    EXPECT_EQ(counts[WaterwayKind::EnclosedWater], 12);
    EXPECT_EQ(counts[WaterwayKind::ClosedOffWater], 17);
    EXPECT_EQ(counts[WaterwayKind::RiverWithAccents], 1);
    EXPECT_EQ(counts[WaterwayKind::RiverAndClosedOffWater], 1);
    // Reading a missing key from the map inserts zero, so this works when no entry was counted.
    // The other counts already add up to 51: 20 + 12 + 17 + 1 + 1.
    EXPECT_EQ(counts[WaterwayKind::None], 0);
    // The counts alone would still hold if two entries swapped kinds, so the single ones are also
    // pinned by name.
    EXPECT_EQ(waterwayKind(waterwayShapes[waterwayIndexOf("niagara river").value()]), WaterwayKind::RiverWithAccents);
    EXPECT_EQ(waterwayKind(waterwayShapes[waterwayIndexOf("st. lawrence river").value()]), WaterwayKind::RiverAndClosedOffWater);
    EXPECT_EQ(waterwayKind(waterwayShapes[waterwayIndexOf("saguenay river").value()]), WaterwayKind::River);
}

TEST(WaterwayCatalogue, ShapesAreWellFormedAndOnTheScreen) {
    // The upper bounds are exclusive: the last valid column is kScreenWidth - 1.
    auto onScreen = [](ScreenPoint p) { return p.x >= 0 && p.x < kScreenWidth && p.y >= 0 && p.y < kScreenHeight; };
    for (int i = 0; i < kWaterwayCount; ++i) {
        const WaterwayShape& shape = waterwayShapes[i];
        for (const auto strokes : {shape.strokes, shape.accentStrokes})
            for (const Polyline stroke : strokes) {
                // A stroke needs a start and at least one further point to make a line.
                EXPECT_GE(stroke.size(), 2u) << waterwayNames[i];
                for (const ScreenPoint p : stroke) EXPECT_TRUE(onScreen(p)) << waterwayNames[i];
            }
        for (const Segment& s : shape.closingSegments) EXPECT_TRUE(onScreen(s.from) && onScreen(s.to)) << waterwayNames[i];
        if (shape.fillSeed) {
            EXPECT_TRUE(onScreen(*shape.fillSeed)) << waterwayNames[i];
        }
        // Painting back differs only where it must.
        if (shape.restoreClosingSegments) {
            EXPECT_EQ(waterwayNames[i], "pacific ocean");
            EXPECT_EQ(shape.restoreClosingSegments->size(), shape.closingSegments.size());
        }
        if (shape.restoreFillSeed) {
            EXPECT_EQ(waterwayNames[i], "arctic ocean");
        }
    }
}

// Two entries paint back otherwise than they highlight, in ways the picture
// never shows (the map validator covers every closer and seed it does
// show): the arctic ocean restores from a seed of its own, and the pacific
// ocean's restore ends its second closer on the picture's last row, one
// short of the highlight's, which leaves that pixel black.
TEST(WaterwayCatalogue, EntriesThatPaintBackDifferently) {
    const WaterwayShape& arctic = waterwayShapes[waterwayIndexOf("arctic ocean").value()];
    // Both seeds must exist before they are dereferenced below.
    ASSERT_TRUE(arctic.fillSeed && arctic.restoreFillSeed);
    EXPECT_NE(*arctic.fillSeed, *arctic.restoreFillSeed);

    const WaterwayShape& pacific = waterwayShapes[waterwayIndexOf("pacific ocean").value()];
    ASSERT_TRUE(pacific.restoreClosingSegments.has_value());
    const std::vector<Segment> highlight = segmentsOf(pacific.closingSegments);
    const std::vector<Segment> restore = segmentsOf(*pacific.restoreClosingSegments);
    // The sizes are settled first because the checks below index both lists up to 1.
    ASSERT_EQ(highlight.size(), 2u);
    ASSERT_EQ(restore.size(), 2u);
    EXPECT_EQ(restore[0], highlight[0]);
    EXPECT_EQ(restore[1].from, highlight[1].from);
    EXPECT_EQ(restore[1].to, (ScreenPoint{highlight[1].to.x, highlight[1].to.y - 1}));
    // The absolute row pins the pair: with the restore ending at 364, the check above puts the
    // highlight's end at 365.
    EXPECT_EQ(restore[1].to.y, 364);
}
