// SPDX-License-Identifier: LGPL-3.0-or-later
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "map/waterway_catalogue.h"
#include "map/waterway_highlighter.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics_access.h"
#include "test_support.h"

namespace {



// Both corners are inclusive, so 520 to 540 covers 21 columns. The fill style stays changed
// afterwards; a test that cares about it must set its own after painting.
void paintBox(int left, int top, int right, int bottom, int colour) {
    setfillstyle(SOLID_FILL, colour);
    bar(left, top, right, bottom);
}

void paintScreen(int colour) { paintBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, colour); }

using PixelChanges = std::map<std::pair<int, int>, int>;  // (x, y) -> new colour

// Compares the live screen with a copy taken earlier, row by row. Only the net result counts: a
// pixel painted over and then put back does not appear. Comparing the whole map with an expected
// one therefore checks the painted pixels and also that nothing else was touched.
PixelChanges changesSince(const Framebuffer& before) {
    PixelChanges changes;
    const Framebuffer& now = screenPixels();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (now[y * kScreenWidth + x] != before[y * kScreenWidth + x]) changes[{x, y}] = now[y * kScreenWidth + x];
    return changes;
}

// Inclusive on all four sides, like paintBox, so the same coordinates can be used to paint a box
// and to check it.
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
    paintScreen(colour::White);
    paintBox(200, 200, 400, 210, colour::Black);
    // The valid indices are 0 to 50, so -1 and 51 are the nearest misses on either side; the last
    // two are the limits of a 16-bit integer.
    for (const int index : {-1, 51, 52, 1000, -32768, 32767}) {
        for (const DrawPass pass : {DrawPass::Highlight, DrawPass::Restore}) {
            // Two distinct colours are set before the call, so a change to the drawing state shows
            // even if no pixel was painted.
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
    // Colour 2 is used by neither pass, so a painted pixel cannot blend into the background and go
    // missing from the changes.
    paintScreen(2);
    const Framebuffer land = screenPixels();
    // The stroke and the accents do not overlap: at x 484 the stroke is on row 342, while the
    // accents start on row 345. The three accents share that starting pixel, which leaves 5 + 5 +
    // 7 - 2 = 15 accent pixels beside the 5 of the stroke.
    auto expected = [](int strokeColour, int accentColour) {
        PixelChanges pixels;
        for (int i = 0; i <= 4; ++i) pixels[{481 + i, 345 - i}] = strokeColour;
        for (int i = 0; i <= 4; ++i) pixels[{484, 345 + i}] = accentColour;
        for (int i = 0; i <= 4; ++i) pixels[{484 + i, 345}] = accentColour;
        for (int i = 0; i <= 6; ++i) pixels[{484 + i, 345 + i}] = accentColour;
        return pixels;
    };
    drawWaterway(waterwayIndexOf("niagara river").value(), DrawPass::Highlight);
    EXPECT_EQ(changesSince(land), expected(colour::Yellow, colour::LightBlue));
    drawWaterway(waterwayIndexOf("niagara river").value(), DrawPass::Restore);
    // Still measured against the bare land: the second pass must cover the same pixels as the
    // first, in its own colours.
    EXPECT_EQ(changesSince(land), expected(colour::Black, colour::White));
}

TEST_F(WaterwayHighlighter, StLawrenceRiverStrokeSegmentAndFillInOrder) {
    // Black land; the river's basin on the left of its closer (x 541), a
    // neighbouring water body (another colour, as if highlighted) on the right.
    paintBox(520, 255, 540, 275, colour::White);
    // A gap seven pixels high is the only way from the basin to the neighbour. The fill stops at
    // black alone, so with the gap open it would run on into the neighbour's colour.
    paintBox(541, 261, 541, 267, colour::White);
    paintBox(542, 255, 560, 275, 11);
    const Framebuffer map = screenPixels();

    drawWaterway(waterwayIndexOf("st. lawrence river").value(), DrawPass::Highlight);
    EXPECT_EQ(getpixel(497, 328), colour::Yellow);
    EXPECT_EQ(getpixel(506, 313), colour::Yellow);
    EXPECT_TRUE(boxIs(520, 255, 540, 275, colour::Yellow));
    EXPECT_TRUE(boxIs(541, 261, 541, 267, colour::Black));  // closed before the fill ran
    EXPECT_TRUE(boxIs(542, 255, 560, 275, 11));
    // The stroke climbs from row 328 to row 313, one pixel to a row, hence 16. With the basin's
    // 441 that makes 457, and any yellow elsewhere would break the count.
    EXPECT_EQ(countColour(colour::Yellow), 21 * 21 + 16);  // the basin and the 16-pixel stroke

    // The white fill runs while the closer is still black; only then is the
    // closer painted white. The neighbour keeps its colour throughout.
    drawWaterway(waterwayIndexOf("st. lawrence river").value(), DrawPass::Restore);
    EXPECT_TRUE(changesSince(map).empty());
}

TEST_F(WaterwayHighlighter, ArcticOceanFillsFromOneSeedAndRestoresFromTheOther) {
    // Row 65 stays black between the two boxes, so a fill started in one cannot reach the other
    // and the colours tell which seed was used.
    paintBox(100, 50, 140, 64, colour::White);  // holds (120,60)
    paintBox(100, 66, 140, 80, 13);      // holds (120,70)
    drawWaterway(waterwayIndexOf("arctic ocean").value(), DrawPass::Highlight);
    EXPECT_TRUE(boxIs(100, 50, 140, 64, colour::Yellow));
    EXPECT_TRUE(boxIs(100, 66, 140, 80, 13));
    drawWaterway(waterwayIndexOf("arctic ocean").value(), DrawPass::Restore);
    // The fill replaces colour 13 as well, since only black bounds it. The first box keeps its
    // yellow because the restore never starts there.
    EXPECT_TRUE(boxIs(100, 66, 140, 80, colour::White));
    EXPECT_TRUE(boxIs(100, 50, 140, 64, colour::Yellow));
}

TEST_F(WaterwayHighlighter, PacificOceanRestoreSegmentEndsOnePixelShort) {
    paintScreen(colour::White);
    const Framebuffer sea = screenPixels();
    drawWaterway(waterwayIndexOf("pacific ocean").value(), DrawPass::Highlight);
    EXPECT_EQ(getpixel(137, 306), colour::Yellow);
    EXPECT_TRUE(boxIs(0, 142, 81, 142, colour::Black));
    EXPECT_TRUE(boxIs(198, 346, 198, 365, colour::Black));
    drawWaterway(waterwayIndexOf("pacific ocean").value(), DrawPass::Restore);
    // The highlight blackens column 198 down to row 365, but the restore whitens it only to row
    // 364. Comparing the whole screen shows that this one pixel is all that remains.
    EXPECT_EQ(changesSince(sea), (PixelChanges{{{198, 365}, colour::Black}}));
}

TEST_F(WaterwayHighlighter, ClosedOffWaterComesBackWhite) {
    // On open water every closed-off entry closes itself off, fills, and
    // paints back to plain water: both passes draw the same closers (pacific
    // ocean's one pixel aside).
    for (int i = 0; i < kWaterwayCount; ++i) {
        const WaterwayShape& shape = waterwayShapes[i];
        // The filter comes before the seed is dereferenced: the checks below need an entry that
        // has one.
        if (waterwayKind(shape) != WaterwayKind::ClosedOffWater) continue;
        paintScreen(colour::White);
        const Framebuffer sea = screenPixels();
        drawWaterway(i, DrawPass::Highlight);
        EXPECT_EQ(getpixel(shape.fillSeed->x, shape.fillSeed->y), colour::Yellow) << waterwayNames[i];
        for (const Segment& s : shape.closingSegments) {
            // The ends are read after the fill has run, so black here also means that the fill did
            // not paint over the closer.
            EXPECT_EQ(getpixel(s.from.x, s.from.y), colour::Black) << waterwayNames[i];
            EXPECT_EQ(getpixel(s.to.x, s.to.y), colour::Black) << waterwayNames[i];
        }
        drawWaterway(i, DrawPass::Restore);
        // Kept in a variable so that the failure message can tell how many pixels were left.
        const PixelChanges left = changesSince(sea);
        if (waterwayNames[i] == "pacific ocean")
            EXPECT_EQ(left, (PixelChanges{{{198, 365}, colour::Black}}));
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
        // The order of the ends matters: the left wall is drawn up to the first end and the right
        // wall from the second.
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
        // Rebuilt before each use, as the fills change it. For hudson bay and james bay the walls
        // cover x 400 to 433 and 453 to 470 on row 246, leaving x 434 to 452 open. Each wall takes
        // the row of its own end, so a sloping segment such as (213,278) to (217,276) still meets
        // both.
        auto drawFixture = [&c] {
            clearviewport();
            paintBox(c.left, c.top, c.right, c.bottom, colour::White);
            setcolor(colour::Black);
            line(c.left, c.shared.from.y, c.shared.from.x - 1, c.shared.from.y);
            line(c.shared.to.x + 1, c.shared.to.y, c.right, c.shared.to.y);
        };
        const int first = waterwayIndexOf(c.first).value();
        const int second = waterwayIndexOf(c.second).value();
        const ScreenPoint firstSeed = *waterwayShapes[first].fillSeed;
        const ScreenPoint secondSeed = *waterwayShapes[second].fillSeed;

        // Without the closer the two seeds lie in one body of water.
        drawFixture();
        setfillstyle(SOLID_FILL, colour::Yellow);
        floodfill(firstSeed.x, firstSeed.y, colour::Black);
        // Proves the fixture first: if the seeds were already apart, the checks below would pass
        // without any closer.
        ASSERT_EQ(getpixel(secondSeed.x, secondSeed.y), colour::Yellow);

        // Each neighbour takes its turn as the one highlighted, since both must carry the shared
        // segment among their own closers.
        for (const auto& [named, other] : {std::pair{first, second}, std::pair{second, first}}) {
            const ScreenPoint namedSeed = *waterwayShapes[named].fillSeed;
            const ScreenPoint otherSeed = *waterwayShapes[other].fillSeed;
            drawFixture();
            drawWaterway(named, DrawPass::Highlight);
            EXPECT_EQ(getpixel(namedSeed.x, namedSeed.y), colour::Yellow) << waterwayNames[named];
            EXPECT_EQ(getpixel(otherSeed.x, otherSeed.y), colour::White) << waterwayNames[named];
            drawWaterway(named, DrawPass::Restore);
            // Only yellow is counted here. The restore paints closers white, so one that ran over
            // the black surround would differ from the fixture without being an error.
            EXPECT_EQ(countColour(colour::Yellow), 0) << waterwayNames[named];
        }
    }
}

TEST_F(WaterwayHighlighter, EnclosedLakesFillToTheirShoreAndBack) {
    for (int i = 0; i < kWaterwayCount; ++i) {
        const WaterwayShape& shape = waterwayShapes[i];
        if (waterwayKind(shape) != WaterwayKind::EnclosedWater) continue;
        const ScreenPoint seed = *shape.fillSeed;
        // A square lake in open water, its black shore five pixels from the seed.
        paintScreen(colour::White);
        setcolor(colour::Black);
        rectangle(seed.x - 5, seed.y - 5, seed.x + 5, seed.y + 5);
        const Framebuffer map = screenPixels();
        drawWaterway(i, DrawPass::Highlight);
        PixelChanges lake;
        // The shore lies five pixels out, so the water inside spans four each way: 9 by 9, or 81
        // pixels. An exact match also rules out any closer drawn in the open water around the
        // lake.
        for (int y = seed.y - 4; y <= seed.y + 4; ++y)
            for (int x = seed.x - 4; x <= seed.x + 4; ++x) lake[{x, y}] = colour::Yellow;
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
        paintScreen(colour::White);
        setcolor(colour::Black);
        for (const Polyline stroke : shape.strokes) {
            // Joining the points in their stored order, each line starting where the last one
            // ended, reproduces the river as a connected black line.
            moveto(stroke[0].x, stroke[0].y);
            for (const ScreenPoint p : stroke.subspan(1)) lineto(p.x, p.y);
        }
        const Framebuffer map = screenPixels();
        // Counted from the screen, so a pixel shared by two lines or strokes counts once.
        const int riverPixels = countColour(colour::Black);
        drawWaterway(i, DrawPass::Highlight);
        const PixelChanges changed = changesSince(map);
        EXPECT_EQ(static_cast<int>(changed.size()), riverPixels) << waterwayNames[i];
        // No yellow existed before, so the two equal counts mean that the changed pixels are
        // exactly the yellow ones. They would not notice a line of the same size drawn beside the
        // river; the restore does, because it would leave black on the water there.
        EXPECT_EQ(countColour(colour::Yellow), riverPixels) << waterwayNames[i];
        drawWaterway(i, DrawPass::Restore);
        EXPECT_TRUE(changesSince(map).empty()) << waterwayNames[i];
    }
}
