// SPDX-License-Identifier: LGPL-3.0-or-later
// The committed map picture against the catalogue: every waterway is
// highlighted and painted back through the real drawMapPicture and
// drawWaterway on a full screen, and what the highlighter relies on is
// checked for each one. The tests run in the build's data directory, where
// can.bgi is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "map/waterway_highlighter.h"
#include "mapbuilder/map_checks.h"
#include "platform/system/data_files.h"
#include "platform/graphics/graphics_access.h"
#include "test_support.h"

namespace {

using map_checks::at;
using map_checks::indexOf;

std::string names(const std::vector<int>& entries) {
    std::string out;
    for (int j : entries) out += (out.empty() ? "" : ", ") + std::string(waterwayNames[static_cast<std::size_t>(j)]);
    return out;
}

std::string segments(const std::vector<Segment>& list) {
    std::string out;
    for (const Segment& s : list) out += (out.empty() ? "" : "; ") + map_checks::segmentText(s);
    return out;
}

class MapValidator : public HeadlessScreen {
protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        picture_ = map_checks::freshPicture([] { drawMapPicture(); });
    }
    // The real picture with some pixels changed, painted on the screen.
    void paintAltered(const std::vector<std::pair<ScreenPoint, int>>& edits) {
        for (auto [p, colour] : edits) putpixel(p.x, p.y, colour);
        picture_ = screenPixels();
    }
    Framebuffer picture_{};
};

class MapValidatorEntry : public MapValidator, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_F(MapValidator, FileHasFiveStripsOfTheWholeWidthAndAPaletteThatKeepsTheScreensColours) {
    std::ifstream in(findDataFile("can.bgi"), std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GE(bytes.size(), kMapPictureHeaderSize);
    const MapPictureHeader header =
        parseMapPictureHeader(std::span<const std::uint8_t, kMapPictureHeaderSize>(bytes.data(), kMapPictureHeaderSize));
    EXPECT_EQ(header.right, 640);
    EXPECT_EQ(header.bottom, 364);
    EXPECT_EQ(header.dataOffset, static_cast<std::int32_t>(kMapPictureHeaderSize));
    EXPECT_EQ(bytes.size(), kMapPictureHeaderSize + 5 * static_cast<std::size_t>(imagesize(0, 0, 639, 73)));
    EXPECT_EQ(header.palette.size, 16);
    // The menu, list and farewell screens are drawn through this palette.
    for (int i : {0, 7, 10, 11, 14, 15})
        EXPECT_EQ(static_cast<std::uint8_t>(header.palette.colors[static_cast<std::size_t>(i)]), kDefaultPalette[static_cast<std::size_t>(i)])
            << "index " << i;
    // 9 and 12, drawn there by no text, stay a blue and a red: their own
    // channel the strongest (EGA codes: bits rgbRGB).
    auto channels = [](int code) {
        return std::array<int, 3>{((code >> 2) & 1) * 2 + ((code >> 5) & 1), ((code >> 1) & 1) * 2 + ((code >> 4) & 1),
                                  (code & 1) * 2 + ((code >> 3) & 1)};
    };
    const auto blue = channels(header.palette.colors[9]), red = channels(header.palette.colors[12]);
    EXPECT_TRUE(blue[2] == 3 && blue[0] < blue[2] && blue[1] < blue[2]) << int{header.palette.colors[9]};
    EXPECT_TRUE(red[0] >= 2 && red[1] < red[0] && red[2] < red[0]) << int{header.palette.colors[12]};
    // The land colours differ from black, white and each other.
    std::set<int> land;
    for (int i : {1, 2, 3, 4, 5, 6, 8, 13}) {
        const int code = header.palette.colors[static_cast<std::size_t>(i)];
        EXPECT_NE(code, 0) << i;
        EXPECT_NE(code, 63) << i;
        land.insert(code);
    }
    EXPECT_GE(land.size(), 7u);  // neutral land may share the grey of index 7's light grey, nothing else repeats
}

TEST_F(MapValidator, PictureHasWaterShoresAndLandColoursOnlyAndBlackBelowIt) {
    EXPECT_EQ(map_checks::rowsBelowNotBlack(picture_), 0);
    std::array<int, 16> counts{};
    for (int y = 0; y <= map_checks::kPictureBottom; ++y)
        for (int x = 0; x < kScreenWidth; ++x) ++counts[at(picture_, x, y)];
    // Water white, shores and rivers black, land in the land colours; none
    // of the colours the highlighter and the screens paint with.
    for (int c : {7, 9, 10, 11, 12, 14}) EXPECT_EQ(counts[static_cast<std::size_t>(c)], 0) << "colour " << c;
    EXPECT_GT(counts[15], 640 * 365 / 5);
    EXPECT_GT(counts[0], 5000);
    // Each of the six province colours, the neutral land and the borders show.
    for (int c : {1, 2, 3, 4, 5, 6, 8, 13}) EXPECT_GT(counts[static_cast<std::size_t>(c)], 200) << "colour " << c;
}

TEST_P(MapValidatorEntry, HighlightAndRestoreFitThePicture) {
    const int i = GetParam();
    const auto r = map_checks::checkEntry(i, picture_, map_checks::catalogueLines());
    std::string all;
    for (const auto& f : r.faults) all += "\n  " + f;
    SCOPED_TRACE(std::string(waterwayNames[static_cast<std::size_t>(i)]) + all);

    EXPECT_TRUE(r.restoredExactly) << r.pixelsRestoredWrong << " pixels differ after Restore";
    EXPECT_EQ(r.landPixelsChanged, 0);
    EXPECT_GE(r.pixelsPainted, r.pixelsNeeded);
    EXPECT_GE(r.pixelsNeeded, 19);
    EXPECT_EQ(r.strokePixelsLit, r.strokePixels);
    EXPECT_TRUE(r.seedsNotWater.empty());
    EXPECT_TRUE(r.ownSeedsMissed.empty());
    EXPECT_TRUE(r.seedsReachedWrongly.empty()) << names(r.seedsReachedWrongly);
    EXPECT_TRUE(r.leakingClosers.empty()) << segments(r.leakingClosers);
    EXPECT_TRUE(r.dryCrossings.empty()) << segments(r.dryCrossings);
    EXPECT_EQ(r.riverPixelsContrasting, r.riverPixelsBesideLand) << "lowest " << r.lowestContrast << ":1";
    EXPECT_LE(r.highlightPieces, std::max(1, r.strokePieces));
    EXPECT_TRUE(r.pockets.empty()) << r.pocketPixels << " px, first at " << (r.pockets.empty() ? "" : map_checks::pointText(r.pockets[0]));
    if (waterwayShapes[static_cast<std::size_t>(i)].fillSeed) {
        EXPECT_GE(r.fillPixels, 30);
    }
    if (waterwayKind(waterwayShapes[static_cast<std::size_t>(i)]) == WaterwayKind::EnclosedWater) {
        EXPECT_EQ(r.lakeWaterMissed, 0) << "of " << r.lakeWaterPixels;
        EXPECT_GE(r.yellowPixels, 20);
    }
    EXPECT_TRUE(r.faults.empty());
}

INSTANTIATE_TEST_SUITE_P(AllWaterways, MapValidatorEntry, ::testing::Range(0, kWaterwayCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name(waterwayNames[static_cast<std::size_t>(info.param)]);
                             std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '.'; }, '_');
                             return std::to_string(info.param) + "_" + name;
                         });

TEST_F(MapValidator, ExpectedOverlapsAreTheOnlyOnesAndAllOccur) {
    // The oceans hold the straits and gulfs that open onto them; nothing else
    // holds another entry's seed.
    const auto lines = map_checks::catalogueLines();
    for (const auto& overlap : map_checks::expectedOverlaps()) {
        const int outer = indexOf(overlap.outer);
        ASSERT_GE(outer, 0);
        const auto r = map_checks::checkEntry(outer, picture_, lines);
        std::vector<int> expected;
        for (std::string_view inner : overlap.inner) expected.push_back(indexOf(inner));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(r.seedsReached, expected) << overlap.outer << " reaches " << names(r.seedsReached);
    }
}

TEST_F(MapValidator, EntriesSharingAClosingSegmentNeverReachEachOther) {
    const auto lines = map_checks::catalogueLines();
    std::vector<std::pair<int, int>> pairs;
    for (int a = 0; a < kWaterwayCount; ++a)
        for (int b = 0; b < kWaterwayCount; ++b)
            if (a != b && map_checks::sharesClosingSegment(a, b)) pairs.push_back({a, b});
    // hudson bay and james bay, lake huron and lake superior, strait of
    // georgia with queen charlotte strait and with the strait of juan de fuca;
    // each pair both ways round.
    ASSERT_EQ(pairs.size(), 8u);
    for (auto [a, b] : pairs) {
        const auto r = map_checks::checkEntry(a, picture_, lines);
        EXPECT_EQ(std::count(r.seedsReached.begin(), r.seedsReached.end(), b), 0)
            << waterwayNames[static_cast<std::size_t>(a)] << " reaches " << waterwayNames[static_cast<std::size_t>(b)];
    }
}

TEST_F(MapValidator, ArcticOceansTwoSeedsLieInOneRegion) {
    const int arctic = indexOf("arctic ocean");
    const WaterwayShape& shape = waterwayShapes[static_cast<std::size_t>(arctic)];
    ASSERT_TRUE(shape.fillSeed && shape.restoreFillSeed);
    drawWaterway(arctic, DrawPass::Highlight);
    EXPECT_EQ(getpixel(shape.fillSeed->x, shape.fillSeed->y), 14);
    EXPECT_EQ(getpixel(shape.restoreFillSeed->x, shape.restoreFillSeed->y), 14);
}

// The saskatchewan river is both its branches: its highlight lights every
// pixel that the north and the south saskatchewan's highlights light, and
// the stretch below the fork that neither has.
TEST_F(MapValidator, SaskatchewanRiverLightsBothBranchesAndTheMainStem) {
    auto lit = [](std::string_view name) {
        clearviewport();
        drawMapPicture();
        drawWaterway(indexOf(name), DrawPass::Highlight);
        std::set<int> yellow;
        const Framebuffer& shown = screenPixels();
        for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
            if (shown[static_cast<std::size_t>(i)] == 14) yellow.insert(i);
        return yellow;
    };
    const std::set<int> main = lit("saskatchewan river");
    const std::set<int> north = lit("north saskatchewan river");
    const std::set<int> south = lit("south saskatchewan river");
    ASSERT_GT(north.size(), 20u);
    ASSERT_GT(south.size(), 20u);
    EXPECT_TRUE(std::includes(main.begin(), main.end(), north.begin(), north.end()));
    EXPECT_TRUE(std::includes(main.begin(), main.end(), south.begin(), south.end()));
    std::set<int> branches = north;
    branches.insert(south.begin(), south.end());
    EXPECT_GT(main.size(), branches.size() + 10);
}

TEST_F(MapValidator, SaguenayRiverIsDrawnOnThePicture) {
    const int saguenay = indexOf("saguenay river");
    const auto& shape = waterwayShapes[static_cast<std::size_t>(saguenay)];
    ASSERT_EQ(waterwayKind(shape), WaterwayKind::River);
    // Every pixel of its strokes is black on the picture, as a river's are.
    for (const Polyline& p : shape.strokes)
        for (ScreenPoint q : map_checks::polylinePixels(p)) EXPECT_EQ(at(picture_, q.x, q.y), 0) << map_checks::pointText(q);
    // It ends on the St. Lawrence's shore at Tadoussac: water right beside it.
    const ScreenPoint mouth = shape.strokes[0].back();
    EXPECT_EQ(at(picture_, mouth.x + 1, mouth.y), 15);
}

// The checks themselves find the faults they are for, on the real picture
// with one small thing broken.

TEST_F(MapValidator, ChecksFindACloserEndThatMissesTheShore) {
    // The land that hudson strait's east closer (477,169)-(477,175) ends on.
    paintAltered({{{476, 176}, 15}, {{476, 177}, 15}});
    const auto r = map_checks::checkEntry(indexOf("hudson strait"), picture_, map_checks::catalogueLines());
    EXPECT_FALSE(r.leakingClosers.empty());
    EXPECT_FALSE(r.seedsReachedWrongly.empty());
}

TEST_F(MapValidator, ChecksFindLandUnderAClosingSegment) {
    paintAltered({{{560, 278}, 2}});  // on the gulf's closer (546,278)-(571,278)
    const auto r = map_checks::checkEntry(indexOf("gulf of st. lawrence"), picture_, map_checks::catalogueLines());
    ASSERT_EQ(r.dryCrossings.size(), 1u);
    EXPECT_EQ(r.dryCrossings[0], (Segment{{546, 278}, {571, 278}}));
    EXPECT_GT(r.landPixelsChanged, 0);  // the highlight paints that land pixel black
}

TEST_F(MapValidator, ChecksFindALakeCutInTwo) {
    // A black line across Great Slave Lake's water beside its seed.
    const ScreenPoint seed = *waterwayShapes[static_cast<std::size_t>(indexOf("great slave lake"))].fillSeed;
    std::vector<std::pair<ScreenPoint, int>> cut;
    for (int y = seed.y - 12; y <= seed.y + 12; ++y)
        if (at(picture_, seed.x + 3, y) == 15) cut.push_back({{seed.x + 3, y}, 0});
    ASSERT_FALSE(cut.empty());
    paintAltered(cut);
    auto lines = map_checks::catalogueLines();
    for (auto [p, colour] : cut) lines.riverPixel[static_cast<std::size_t>(p.y * kScreenWidth + p.x)] = 1;
    const auto r = map_checks::checkEntry(indexOf("great slave lake"), picture_, lines);
    EXPECT_GT(r.lakeWaterMissed, 0);
}

TEST_F(MapValidator, ChecksFindARestoreThatLeavesPixelsBehind) {
    // A yellow pixel inside lake erie on the picture comes back white.
    const ScreenPoint seed = *waterwayShapes[static_cast<std::size_t>(indexOf("lake erie"))].fillSeed;
    paintAltered({{{seed.x + 1, seed.y}, 14}});
    const auto r = map_checks::checkEntry(indexOf("lake erie"), picture_, map_checks::catalogueLines());
    EXPECT_FALSE(r.restoredExactly);
    EXPECT_EQ(r.pixelsRestoredWrong, 1);
}

// The picture as a whole and name mode played over it.

TEST_F(MapValidator, NameModeThroughEveryEntryKeepsEachHighlightAndRestoreExact) {
    const auto faults = map_checks::nameModeFaults(picture_);
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << all;
    EXPECT_EQ(screenPixels(), picture_);  // the check leaves the picture on the screen
}

TEST_F(MapValidator, EveryRiverStandsOutWhenHighlightedAndShoresStandOutOnEveryLand) {
    const auto lines = map_checks::catalogueLines();
    int beside = 0, contrasting = 0;
    for (int i = 0; i < kWaterwayCount; ++i) {
        const auto r = map_checks::checkEntry(i, picture_, lines);
        beside += r.riverPixelsBesideLand;
        contrasting += r.riverPixelsContrasting;
        if (r.riverPixelsBesideLand) {
            EXPECT_GE(r.lowestContrast, 3.0) << waterwayNames[static_cast<std::size_t>(i)];
        }
    }
    EXPECT_GT(beside, 1000);  // the rivers' pixels were measured, not skipped
    EXPECT_EQ(contrasting, beside);
    const auto whole = map_checks::checkPicture(picture_, lines);
    EXPECT_TRUE(whole.faintLandColours.empty());
}

TEST_F(MapValidator, RiversMeetTheirWatersLakesAreWholeAndNoSpecks) {
    const auto r = map_checks::checkPicture(picture_, map_checks::catalogueLines());
    std::string all;
    for (const auto& f : r.faults) all += "\n  " + f;
    EXPECT_TRUE(r.faults.empty()) << all;
    EXPECT_TRUE(r.specks.empty());
    EXPECT_EQ(screenPixels(), picture_);
}

TEST_F(MapValidator, StLawrenceRiverIsOneYellowRiverFromLakeOntarioToTheGulf) {
    const int stl = indexOf("st. lawrence river");
    const auto r = map_checks::checkEntry(stl, picture_, map_checks::catalogueLines());
    EXPECT_EQ(r.strokePieces, 1);
    EXPECT_EQ(r.highlightPieces, 1);
    EXPECT_TRUE(r.restoredExactly);
}

TEST(MapContrast, RatiosFollowRelativeLuminance) {
    EXPECT_NEAR(map_checks::contrastRatio(63, 0), 21.0, 1e-9);    // white on black
    EXPECT_NEAR(map_checks::contrastRatio(62, 63), 1.07, 0.005);  // yellow on white
    EXPECT_NEAR(map_checks::contrastRatio(62, 23), 1.12, 0.005);  // yellow on pale green
    EXPECT_NEAR(map_checks::contrastRatio(0, 56), 2.82, 0.005);   // black on dark grey
    EXPECT_EQ(map_checks::contrastRatio(20, 62), map_checks::contrastRatio(62, 20));
}

TEST_F(MapValidator, ChecksFindARiverOnPaleLand) {
    // A pale land pixel right beside red river's stroke.
    const int red = indexOf("red river");
    const ScreenPoint end = waterwayShapes[static_cast<std::size_t>(red)].strokes[0].front();
    paintAltered({{{end.x + 1, end.y + 3}, 1}});
    const auto r = map_checks::checkEntry(red, picture_, map_checks::catalogueLines());
    EXPECT_LT(r.riverPixelsContrasting, r.riverPixelsBesideLand);
    EXPECT_LT(r.lowestContrast, 1.2);
}

TEST_F(MapValidator, ChecksFindALandColourThatBlackShoresVanishOn) {
    Palette palette = currentPalette();
    palette[13] = 1;  // the banks' index made dark blue
    const auto faint = map_checks::landColoursFaintAgainstBlack(picture_, palette);
    EXPECT_EQ(faint, std::vector<int>{13});
}

TEST_F(MapValidator, ChecksFindAScoreLineThatBreaksTheMap) {
    // The cartouche's frame opened where the arctic ocean lies below it:
    // the ocean's fill runs into the box and the score line's white erase
    // then changes what later highlights paint.
    std::vector<std::pair<ScreenPoint, int>> opening;
    for (int x = map_checks::kCartoucheLeft + 1; x < map_checks::kCartoucheRight && opening.size() < 3; ++x)
        if (at(picture_, x, map_checks::kCartoucheBottom + 1) == 15) opening.push_back({{x, map_checks::kCartoucheBottom}, 15});
    ASSERT_EQ(opening.size(), 3u);
    paintAltered(opening);
    EXPECT_FALSE(map_checks::nameModeFaults(picture_).empty());
}

TEST_F(MapValidator, ChecksFindAScoreLineOverLand) {
    paintAltered({{{300, 24}, 2}});  // a land pixel in the score line's box
    const auto faults = map_checks::nameModeFaults(picture_);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("not white"), std::string::npos) << faults[0];
}

namespace {

std::string faultsText(const std::vector<std::string>& faults) {
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    return all;
}

bool anyFault(const std::vector<std::string>& faults, std::string_view part) {
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(part) != std::string::npos; });
}

}  // namespace

TEST_F(MapValidator, ChecksFindARiverEndShortOfItsWater) {
    // Great Slave Lake's water beside slave river's mouth made shore.
    const ScreenPoint end{296, 207};
    std::vector<std::pair<ScreenPoint, int>> shore;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (at(picture_, end.x + dx, end.y + dy) == 15) shore.push_back({{end.x + dx, end.y + dy}, 0});
    ASSERT_FALSE(shore.empty());
    paintAltered(shore);
    const auto r = map_checks::checkPicture(picture_, map_checks::catalogueLines());
    EXPECT_TRUE(anyFault(r.faults, "slave river at Fort Resolution")) << faultsText(r.faults);
}

TEST_F(MapValidator, ChecksFindALakeBasinCutOff) {
    // A shore drawn across lake manitoba at the Narrows, north of its south basin.
    std::vector<std::pair<ScreenPoint, int>> cut;
    for (int x = 350; x <= 362; ++x)
        if (at(picture_, x, 295) == 15) cut.push_back({{x, 295}, 0});
    ASSERT_FALSE(cut.empty());
    paintAltered(cut);
    const auto r = map_checks::checkPicture(picture_, map_checks::catalogueLines());
    EXPECT_TRUE(anyFault(r.faults, "lake manitoba: its south basin")) << faultsText(r.faults);
}

TEST_F(MapValidator, ChecksFindSpecksOfLandAndWater) {
    // One pixel of water in the middle of the prairie, one of shore in the
    // open Pacific.
    ScreenPoint inland{-1, -1};
    for (int y = 300; y < 320 && inland.x < 0; ++y)
        for (int x = 300; x < 340 && inland.x < 0; ++x) {
            bool land = true;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) land &= map_checks::isLand(at(picture_, x + dx, y + dy));
            if (land) inland = {x, y};
        }
    ASSERT_GE(inland.x, 0);
    ASSERT_EQ(at(picture_, 100, 250), 15);
    paintAltered({{inland, 15}, {{100, 250}, 0}});
    const auto r = map_checks::checkPicture(picture_, map_checks::catalogueLines());
    ASSERT_EQ(r.specks.size(), 2u) << faultsText(r.faults);
    EXPECT_TRUE(r.specks[0].water);
    EXPECT_EQ(r.specks[0].at, inland);
    EXPECT_FALSE(r.specks[1].water);
    EXPECT_EQ(r.specks[1].at, (ScreenPoint{100, 250}));
}

TEST_F(MapValidator, ChecksFindAWhitePocketInsideAHighlight) {
    // A ring of shore in the open Pacific with water left inside it.
    std::vector<std::pair<ScreenPoint, int>> ring;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) ring.push_back({{100 + dx, 250 + dy}, 0});
    paintAltered(ring);
    const auto r = map_checks::checkEntry(indexOf("pacific ocean"), picture_, map_checks::catalogueLines());
    ASSERT_EQ(r.pockets.size(), 1u);
    EXPECT_EQ(r.pockets[0], (ScreenPoint{100, 250}));
    EXPECT_EQ(r.pocketPixels, 1);
}

TEST_F(MapValidator, ChecksFindARiverBrokenInTwo) {
    // The St. Lawrence's channel between Montreal and the estuary dammed.
    std::vector<std::pair<ScreenPoint, int>> dam;
    for (int x = 505; x <= 520; ++x)
        if (at(picture_, x, 304) == 15) dam.push_back({{x, 304}, 0});
    ASSERT_FALSE(dam.empty());
    paintAltered(dam);
    const auto lines = map_checks::catalogueLines();
    const auto r = map_checks::checkEntry(indexOf("st. lawrence river"), picture_, lines);
    EXPECT_EQ(r.highlightPieces, 2);
    const auto whole = map_checks::checkPicture(picture_, lines);
    EXPECT_TRUE(anyFault(whole.faults, "st. lawrence river at Montreal")) << faultsText(whole.faults);
}

TEST_F(MapValidator, ChecksFindAnIslandLost) {
    // Prince Edward Island drowned but for a dash of shore.
    std::vector<std::pair<ScreenPoint, int>> sea;
    for (int y = 279; y <= 282; ++y)
        for (int x = 553; x <= 568; ++x)
            if (at(picture_, x, y) != 15 && y != 281) sea.push_back({{x, y}, 15});
    paintAltered(sea);
    const auto r = map_checks::checkPicture(picture_, map_checks::catalogueLines());
    EXPECT_TRUE(anyFault(r.faults, "Prince Edward Island")) << faultsText(r.faults);
}

TEST_F(MapValidator, ChecksFindAFillTooSmallToSee) {
    // Johnstone Strait dammed: queen charlotte strait's fill shrinks to its
    // northern end.
    std::vector<std::pair<ScreenPoint, int>> dam;
    for (int y = 273; y <= 277; ++y)
        for (int x = 211; x <= 216; ++x)
            if (at(picture_, x, y) == 15) dam.push_back({{x, y}, 0});
    ASSERT_FALSE(dam.empty());
    paintAltered(dam);
    const auto r = map_checks::checkEntry(indexOf("queen charlotte strait"), picture_, map_checks::catalogueLines());
    EXPECT_EQ(r.pixelsNeeded, 30);
    EXPECT_LT(r.fillPixels, 30);
    EXPECT_FALSE(r.faults.empty());
}

TEST_F(MapValidator, EveryTextOfTheMapScreensReadsAtFourAndAHalfToOne) {
    const auto texts = map_checks::textContrasts(picture_, currentPalette());
    ASSERT_EQ(texts.size(), map_checks::mapScreenTexts().size());
    for (const auto& t : texts) EXPECT_GE(t.lowest, 4.5) << t.what;
}

TEST_F(MapValidator, ChecksFindTextsTooFaintToRead) {
    // The default light red on the score's white, the default light blue of
    // "WRONG:" on the black panel.
    Palette palette = currentPalette();
    palette[12] = kDefaultPalette[12];
    palette[9] = kDefaultPalette[9];
    std::vector<std::string_view> faint;
    for (const auto& t : map_checks::textContrasts(picture_, palette))
        if (t.lowest < 4.5) faint.push_back(t.what);
    ASSERT_EQ(faint.size(), 2u);
    EXPECT_EQ(faint[0], "the score line");
    EXPECT_NE(faint[1].find("WRONG"), std::string_view::npos);
    // And the picture's own palette made faint: the check of the whole
    // picture says so.
    setallpalette([&] {
        palettetype p;
        p.size = kPaletteSize;
        for (int i = 0; i < kPaletteSize; ++i) p.colors[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(palette[static_cast<std::size_t>(i)]);
        return p;
    }());
    const auto r = map_checks::checkPicture(picture_, map_checks::catalogueLines());
    EXPECT_TRUE(anyFault(r.faults, "the score line is 3.14:1")) << faultsText(r.faults);
}

TEST_F(MapValidator, ScoreBoxIsTheScoreLineAndItsMarginInAWholeFrame) {
    const auto box = map_checks::scoreBoxOf(picture_);
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.left, map_checks::kCartoucheLeft);
    EXPECT_EQ(box.top, map_checks::kCartoucheTop);
    EXPECT_EQ(box.right, map_checks::kCartoucheRight);
    EXPECT_EQ(box.bottom, map_checks::kCartoucheBottom);
}

TEST_F(MapValidator, ChecksFindAScoreBoxThatHidesTheArctic) {
    // The box as it was, framing the title too: 280 x 35 pixels over
    // Ellesmere Island and Greenland.
    std::vector<std::pair<ScreenPoint, int>> box;
    for (int y = 0; y <= 34; ++y)
        for (int x = 212; x <= 491; ++x) box.push_back({{x, y}, (y == 0 || y == 34 || x == 212 || x == 491) ? 0 : 15});
    paintAltered(box);
    const auto r = map_checks::checkPicture(picture_, map_checks::catalogueLines());
    EXPECT_TRUE(anyFault(r.faults, "the score's box (212,0)-(491,34) is larger")) << faultsText(r.faults);
}

TEST_F(MapValidator, ChecksFindAScoreBoxWithAnOpenFrame) {
    paintAltered({{{map_checks::kCartoucheLeft, 24}, 15}, {{map_checks::kCartoucheLeft - 1, 24}, 0}});
    const auto r = map_checks::checkPicture(picture_, map_checks::catalogueLines());
    EXPECT_TRUE(anyFault(r.faults, "frame pixels that are not black")) << faultsText(r.faults);
}

TEST_F(MapValidator, NiagaraCrossesThePeninsulaWithItsAccentsInLakeErie) {
    map_checks::PictureResult r;
    map_checks::checkRiverCrossings(picture_, map_checks::catalogueLines(), r);
    EXPECT_TRUE(r.faults.empty()) << faultsText(r.faults);
}

TEST_F(MapValidator, ChecksFindNiagaraAlongLakeOntariosShore) {
    // Lake Ontario's water brought back against the stroke, as the warp left
    // it: every pixel of the river runs along the lake.
    std::vector<std::pair<ScreenPoint, int>> shore;
    for (ScreenPoint p : {ScreenPoint{482, 342}, {483, 342}, {482, 343}, {484, 343}}) shore.push_back({p, 15});
    paintAltered(shore);
    map_checks::PictureResult r;
    map_checks::checkRiverCrossings(picture_, map_checks::catalogueLines(), r);
    EXPECT_TRUE(anyFault(r.faults, "niagara river does not cross land from lake erie to lake ontario")) << faultsText(r.faults);
}

TEST_F(MapValidator, ChecksFindNiagarasAccentsCarvingTheShore) {
    // Land on both sides of the vertical accent stroke: a claw cut into it.
    paintAltered({{{483, 347}, 3}, {{485, 347}, 3}});
    map_checks::PictureResult r;
    map_checks::checkRiverCrossings(picture_, map_checks::catalogueLines(), r);
    EXPECT_TRUE(anyFault(r.faults, "accent pixels in channels cut into the shore, first at (484,347)")) << faultsText(r.faults);
}
