#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "map/waterway_catalogue.h"
#include "map/waterway_highlighter.h"
#include "test_support.h"

namespace {

constexpr int kBlack = 0;
constexpr int kLightBlue = 9;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

int indexOf(std::string_view name) {
    const auto it = std::find(waterwayNames.begin(), waterwayNames.end(), name);
    EXPECT_NE(it, waterwayNames.end()) << name;
    return static_cast<int>(it - waterwayNames.begin());
}

void paintBox(int left, int top, int right, int bottom, int colour) {
    setfillstyle(SOLID_FILL, colour);
    bar(left, top, right, bottom);
}

void paintScreen(int colour) { paintBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, colour); }

using PixelChanges = std::map<std::pair<int, int>, int>;  // (x, y) -> new colour

PixelChanges changesSince(const Framebuffer& before) {
    PixelChanges changes;
    const Framebuffer& now = screenPixels();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (now[y * kScreenWidth + x] != before[y * kScreenWidth + x]) changes[{x, y}] = now[y * kScreenWidth + x];
    return changes;
}

bool boxIs(int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (getpixel(x, y) != colour) return false;
    return true;
}

}  // namespace

using WaterwayHighlighter = HeadlessScreen;

TEST_F(WaterwayHighlighter, IndexOutsideTheCataloguePaintsNothing) {
    // Water with a shore, so any fill or line would show.
    paintScreen(kWhite);
    paintBox(200, 200, 400, 210, kBlack);
    for (const int index : {-1, 51, 52, 1000, -32768, 32767}) {
        for (const DrawPass pass : {DrawPass::Highlight, DrawPass::Restore}) {
            setcolor(5);
            setfillstyle(SOLID_FILL, 6);
            const Framebuffer before = screenPixels();
            drawWaterway(index, pass);
            EXPECT_TRUE(changesSince(before).empty()) << index;
            EXPECT_EQ(getcolor(), 5) << index;
            EXPECT_EQ(getFillColour(), 6) << index;
        }
    }
}

TEST_F(WaterwayHighlighter, NiagaraRiverAccentsInBothPasses) {
    paintScreen(2);
    const Framebuffer land = screenPixels();
    auto expected = [](int strokeColour, int accentColour) {
        PixelChanges pixels;
        for (int i = 0; i <= 4; ++i) pixels[{481 + i, 345 - i}] = strokeColour;
        for (int i = 0; i <= 4; ++i) pixels[{484, 345 + i}] = accentColour;
        for (int i = 0; i <= 4; ++i) pixels[{484 + i, 345}] = accentColour;
        for (int i = 0; i <= 6; ++i) pixels[{484 + i, 345 + i}] = accentColour;
        return pixels;
    };
    drawWaterway(indexOf("niagara river"), DrawPass::Highlight);
    EXPECT_EQ(changesSince(land), expected(kYellow, kLightBlue));
    drawWaterway(indexOf("niagara river"), DrawPass::Restore);
    EXPECT_EQ(changesSince(land), expected(kBlack, kWhite));
}

TEST_F(WaterwayHighlighter, StLawrenceRiverStrokeSegmentAndFillInOrder) {
    // Black land; the river's basin on the left of its closer (x 541), a
    // neighbouring water body (another colour, as if highlighted) on the right.
    paintBox(520, 255, 540, 275, kWhite);
    paintBox(541, 261, 541, 267, kWhite);
    paintBox(542, 255, 560, 275, 11);
    const Framebuffer map = screenPixels();

    drawWaterway(indexOf("st. lawrence river"), DrawPass::Highlight);
    EXPECT_EQ(getpixel(497, 328), kYellow);
    EXPECT_EQ(getpixel(506, 313), kYellow);
    EXPECT_TRUE(boxIs(520, 255, 540, 275, kYellow));
    EXPECT_TRUE(boxIs(541, 261, 541, 267, kBlack));  // closed before the fill ran
    EXPECT_TRUE(boxIs(542, 255, 560, 275, 11));
    EXPECT_EQ(countColour(kYellow), 21 * 21 + 16);  // the basin and the 16-pixel stroke

    // The white fill runs while the closer is still black; only then is the
    // closer painted white. The neighbour keeps its colour throughout.
    drawWaterway(indexOf("st. lawrence river"), DrawPass::Restore);
    EXPECT_TRUE(changesSince(map).empty());
}

TEST_F(WaterwayHighlighter, ArcticOceanFillsFromOneSeedAndRestoresFromTheOther) {
    paintBox(100, 50, 140, 64, kWhite);  // holds (120,60)
    paintBox(100, 66, 140, 80, 13);      // holds (120,70)
    drawWaterway(indexOf("arctic ocean"), DrawPass::Highlight);
    EXPECT_TRUE(boxIs(100, 50, 140, 64, kYellow));
    EXPECT_TRUE(boxIs(100, 66, 140, 80, 13));
    drawWaterway(indexOf("arctic ocean"), DrawPass::Restore);
    EXPECT_TRUE(boxIs(100, 66, 140, 80, kWhite));
    EXPECT_TRUE(boxIs(100, 50, 140, 64, kYellow));
}

TEST_F(WaterwayHighlighter, PacificOceanRestoreSegmentEndsOnePixelShort) {
    paintScreen(kWhite);
    const Framebuffer sea = screenPixels();
    drawWaterway(indexOf("pacific ocean"), DrawPass::Highlight);
    EXPECT_EQ(getpixel(137, 306), kYellow);
    EXPECT_TRUE(boxIs(0, 142, 81, 142, kBlack));
    EXPECT_TRUE(boxIs(198, 346, 198, 365, kBlack));
    drawWaterway(indexOf("pacific ocean"), DrawPass::Restore);
    EXPECT_EQ(changesSince(sea), (PixelChanges{{{198, 365}, kBlack}}));
}

TEST_F(WaterwayHighlighter, ClosedOffWaterComesBackWhite) {
    // On open water every closed-off entry closes itself off, fills, and
    // paints back to plain water: both passes draw the same closers (pacific
    // ocean's one pixel aside).
    for (int i = 0; i < kWaterwayCount; ++i) {
        const WaterwayShape& shape = waterwayShapes[i];
        if (waterwayKind(shape) != WaterwayKind::ClosedOffWater) continue;
        paintScreen(kWhite);
        const Framebuffer sea = screenPixels();
        drawWaterway(i, DrawPass::Highlight);
        EXPECT_EQ(getpixel(shape.fillSeed->x, shape.fillSeed->y), kYellow) << waterwayNames[i];
        for (const Segment& s : shape.closingSegments) {
            EXPECT_EQ(getpixel(s.from.x, s.from.y), kBlack) << waterwayNames[i];
            EXPECT_EQ(getpixel(s.to.x, s.to.y), kBlack) << waterwayNames[i];
        }
        drawWaterway(i, DrawPass::Restore);
        const PixelChanges left = changesSince(sea);
        if (waterwayNames[i] == "pacific ocean")
            EXPECT_EQ(left, (PixelChanges{{{198, 365}, kBlack}}));
        else
            EXPECT_TRUE(left.empty()) << waterwayNames[i] << ": " << left.size() << " pixels left changed";
    }
}

TEST_F(WaterwayHighlighter, SharedClosingSegmentsCloseOffBothNeighbours) {
    // One box of water holding both seeds, cut in two by walls that run from
    // the box's sides to the shared segment's ends, leaving the segment as
    // the only way through.
    struct Case {
        const char* first;
        const char* second;
        Segment shared;  // from its left end to its right end
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"hudson bay", "james bay", {{434, 246}, {452, 246}}, 400, 195, 470, 270},
        {"lake superior", "lake huron", {{440, 323}, {441, 323}}, 410, 300, 475, 345},
        {"queen charlotte strait", "strait of georgia", {{213, 278}, {217, 276}}, 200, 262, 235, 292},
        {"strait of georgia", "strait of juan de fuca", {{220, 295}, {222, 295}}, 200, 280, 240, 310},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        auto drawFixture = [&c] {
            clearviewport();
            paintBox(c.left, c.top, c.right, c.bottom, kWhite);
            setcolor(kBlack);
            line(c.left, c.shared.from.y, c.shared.from.x - 1, c.shared.from.y);
            line(c.shared.to.x + 1, c.shared.to.y, c.right, c.shared.to.y);
        };
        const int first = indexOf(c.first);
        const int second = indexOf(c.second);
        const ScreenPoint firstSeed = *waterwayShapes[first].fillSeed;
        const ScreenPoint secondSeed = *waterwayShapes[second].fillSeed;

        // Without the closer the two seeds lie in one body of water.
        drawFixture();
        setfillstyle(SOLID_FILL, kYellow);
        floodfill(firstSeed.x, firstSeed.y, kBlack);
        ASSERT_EQ(getpixel(secondSeed.x, secondSeed.y), kYellow);

        for (const auto& [named, other] : {std::pair{first, second}, std::pair{second, first}}) {
            const ScreenPoint namedSeed = *waterwayShapes[named].fillSeed;
            const ScreenPoint otherSeed = *waterwayShapes[other].fillSeed;
            drawFixture();
            drawWaterway(named, DrawPass::Highlight);
            EXPECT_EQ(getpixel(namedSeed.x, namedSeed.y), kYellow) << waterwayNames[named];
            EXPECT_EQ(getpixel(otherSeed.x, otherSeed.y), kWhite) << waterwayNames[named];
            drawWaterway(named, DrawPass::Restore);
            EXPECT_EQ(countColour(kYellow), 0) << waterwayNames[named];
        }
    }
}

TEST_F(WaterwayHighlighter, EnclosedLakesFillToTheirShoreAndBack) {
    for (int i = 0; i < kWaterwayCount; ++i) {
        const WaterwayShape& shape = waterwayShapes[i];
        if (waterwayKind(shape) != WaterwayKind::EnclosedWater) continue;
        const ScreenPoint seed = *shape.fillSeed;
        // A square lake in open water, its black shore five pixels from the seed.
        paintScreen(kWhite);
        setcolor(kBlack);
        rectangle(seed.x - 5, seed.y - 5, seed.x + 5, seed.y + 5);
        const Framebuffer map = screenPixels();
        drawWaterway(i, DrawPass::Highlight);
        PixelChanges lake;
        for (int y = seed.y - 4; y <= seed.y + 4; ++y)
            for (int x = seed.x - 4; x <= seed.x + 4; ++x) lake[{x, y}] = kYellow;
        EXPECT_EQ(changesSince(map), lake) << waterwayNames[i];
        drawWaterway(i, DrawPass::Restore);
        EXPECT_TRUE(changesSince(map).empty()) << waterwayNames[i];
    }
}

TEST_F(WaterwayHighlighter, RiversCoverTheirBlackLinesExactlyAndPaintThemBack) {
    for (int i = 0; i < kWaterwayCount; ++i) {
        const WaterwayShape& shape = waterwayShapes[i];
        if (waterwayKind(shape) != WaterwayKind::River) continue;
        // The map shows each river as black lines drawn through the same points.
        paintScreen(kWhite);
        setcolor(kBlack);
        for (const Polyline stroke : shape.strokes) {
            moveto(stroke[0].x, stroke[0].y);
            for (const ScreenPoint p : stroke.subspan(1)) lineto(p.x, p.y);
        }
        const Framebuffer map = screenPixels();
        const int riverPixels = countColour(kBlack);
        drawWaterway(i, DrawPass::Highlight);
        const PixelChanges changed = changesSince(map);
        EXPECT_EQ(static_cast<int>(changed.size()), riverPixels) << waterwayNames[i];
        EXPECT_EQ(countColour(kYellow), riverPixels) << waterwayNames[i];
        drawWaterway(i, DrawPass::Restore);
        EXPECT_TRUE(changesSince(map).empty()) << waterwayNames[i];
    }
}
