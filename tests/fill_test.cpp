// SPDX-License-Identifier: LGPL-3.0-or-later
// The flood fill, in every engine the processor can run.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/graphics_access.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/stored_image.h"
#include "test_support.h"

namespace {

// The fill's tests run in each engine the processor can run, whichever one
// the program would pick on it.
class FillInEachEngine : public HeadlessScreen, public ::testing::WithParamInterface<PixelEngine> {
protected:
    static void fill(int x, int y, int border) { floodfillWith(GetParam(), x, y, border); }
};

INSTANTIATE_TEST_SUITE_P(Engines, FillInEachEngine, ::testing::ValuesIn(runnablePixelEngines()), engineName);

}  // namespace

// Every engine the build has runs here but AVX2 on a processor without it:
// a machine that picks AVX2 tests the others too.
TEST(PixelEngines, EveryEngineTheProcessorHasIsTried) {
    const std::vector<PixelEngine> engines = runnablePixelEngines();
    std::vector<PixelEngine> expected;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) expected.push_back(PixelEngine::Avx2);
#endif
    expected.push_back(PixelEngine::BaselineVectors);
    expected.push_back(PixelEngine::Portable);
    EXPECT_EQ(engines, expected);
    EXPECT_EQ(fastestPixelEngine(), engines.front());
}

TEST_P(FillInEachEngine, FloodFillCrossesOtherColoursAndStopsAtTheBorderColour) {
    setcolor(0);
    // A box of border colour 3 with pixels of several colours inside,
    // including the fill colour itself.
    setcolor(3);
    rectangle(10, 10, 50, 50);
    putpixel(20, 20, 14);
    putpixel(21, 20, 5);
    setfillstyle(SOLID_FILL, 5);
    bar(30, 30, 40, 40);
    setfillstyle(SOLID_FILL, 14);
    fill(15, 15, 3);
    EXPECT_EQ(countColour(14, 11, 11, 49, 49), 39 * 39);
    EXPECT_EQ(countColour(3), 4 * 40);
    EXPECT_EQ(getpixel(5, 5), 0);
    EXPECT_EQ(getpixel(60, 60), 0);
}

TEST_P(FillInEachEngine, FloodFillIsHeldByADiagonalLine) {
    // A one-pixel diagonal of the border colour from corner to corner of the
    // screen splits it: 4-connected steps cannot cross it.
    setcolor(2);
    line(0, 0, 479, 479);
    setfillstyle(SOLID_FILL, 11);
    fill(300, 10, 2);
    EXPECT_EQ(getpixel(10, 300), 0);
    EXPECT_EQ(getpixel(300, 10), 11);
    EXPECT_EQ(getpixel(11, 10), 11);
    EXPECT_EQ(getpixel(10, 11), 0);
}

TEST_P(FillInEachEngine, FloodFillFromABorderPixelOrOffScreenPaintsNothing) {
    setcolor(6);
    line(0, 100, 639, 100);
    setfillstyle(SOLID_FILL, 13);
    fill(50, 100, 6);
    fill(-1, 5, 6);
    fill(700, 5, 6);
    EXPECT_EQ(countColour(13), 0);
    fill(0, 0, 6);
    EXPECT_EQ(countColour(13), kScreenWidth * 100);
}
namespace {

// What a plain 4-connected search from the seed reaches, painted.
Framebuffer plainSearchFill(const Framebuffer& before, int sx, int sy, int border, int fillColour) {
    Framebuffer expected = before;
    if (before[sy * 640 + sx] == border) return expected;
    std::vector<std::uint8_t> seen(before.size(), 0);
    std::vector<int> todo{sy * 640 + sx};
    seen[todo[0]] = 1;
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        expected[i] = static_cast<std::uint8_t>(fillColour);
        const int x = i % 640, y = i / 640;
        for (const int j : {x > 0 ? i - 1 : -1, x < 639 ? i + 1 : -1, y > 0 ? i - 640 : -1, y < 479 ? i + 640 : -1})
            if (j >= 0 && !seen[j] && before[j] != border) seen[j] = 1, todo.push_back(j);
    }
    return expected;
}

}  // namespace

// The fill must reach exactly what a plain 4-connected search reaches, on
// pictures full of odd shapes.
TEST_P(FillInEachEngine, FloodFillMatchesAPlainSearchOnRandomPictures) {
    std::uint32_t random = 12345;
    auto next = [&random] { return (random = random * 1103515245u + 12345u) >> 16; };
    for (int picture = 0; picture < 20; ++picture) {
        clearviewport();
        const int border = static_cast<int>(next() % 16);
        const int fillColour = picture % 2 ? (border + 5) % 16 : 5;
        for (int i = 0; i < 400; ++i) {
            int colour = next() % 3 == 0 ? border : static_cast<int>(next() % 16);
            if (picture % 2 && colour == fillColour) colour = (colour + 1) % 16;  // no fill colour on screen
            setcolor(colour);
            line(next() % 700 - 30, next() % 540 - 30, next() % 700 - 30, next() % 540 - 30);
        }
        const int sx = static_cast<int>(next() % 640), sy = static_cast<int>(next() % 480);
        const Framebuffer expected = plainSearchFill(screenPixels(), sx, sy, border, fillColour);
        setfillstyle(SOLID_FILL, fillColour);
        fill(sx, sy, border);
        EXPECT_EQ(screenPixels(), expected) << "picture " << picture;
    }
}

// The same on speckled pictures, where the region breaks into thousands of
// short runs that branch and rejoin on every row (as the map's archipelagos
// do), seeded in the corners, on the edges and inside, with the fill colour
// and the border colour speckled in.
TEST_P(FillInEachEngine, FloodFillMatchesAPlainSearchOnSpeckledPictures) {
    std::uint32_t random = 2024;
    auto next = [&random] { return (random = random * 1103515245u + 12345u) >> 16; };
    struct Seed {
        int x, y;
    };
    const Seed seeds[] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 0}, {0, 240}, {639, 17}, {15, 479}, {16, 200}, {333, 251}};
    for (const int blackPercent : {20, 35, 40, 45, 55}) {
        for (const Seed& seed : seeds) {
            const int border = static_cast<int>(next() % 16);
            const int fillColour = static_cast<int>(next() % 16);
            Framebuffer picture{};
            for (auto& pixel : picture)
                pixel = static_cast<std::uint8_t>(static_cast<int>(next() % 100) < blackPercent ? border : next() % 16);
            const auto block = encodeStoredImage(kScreenWidth, kScreenHeight, picture);
            putimage(0, 0, block, COPY_PUT);
            ASSERT_EQ(screenPixels(), picture);
            const Framebuffer expected = plainSearchFill(picture, seed.x, seed.y, border, fillColour);
            setfillstyle(SOLID_FILL, fillColour);
            fill(seed.x, seed.y, border);
            EXPECT_EQ(screenPixels(), expected) << blackPercent << "% border, seed " << seed.x << "," << seed.y;
        }
    }
}

// Boxes, which the fill paints a row at a time once it has proved them
// boxes, and shapes that are nearly boxes and must be filled as any other:
// a gap in a wall at its first or last pixel, a pocket past a wall, a
// border pixel inside, boxes closed by the screen's edges, one row or one
// column high, and the fill colour the border's own. Speckled inside, so
// that the fill crosses other colours.
TEST_P(FillInEachEngine, FloodFillMatchesAPlainSearchOnBoxesAndNearBoxes) {
    constexpr int kBorder = 7;
    struct Box {
        const char* name;
        int left, top, right, bottom;  // the walls, drawn with rectangle()
        std::vector<std::array<int, 3>> pixels;  // then these, {x, y, colour}
        int seedX, seedY, fillColour;
    };
    const Box boxes[] = {
        {"the message panel", 0, 385, 639, 476, {}, 5, 390, 0},
        {"the whole screen", -1, -1, 640, 480, {}, 320, 200, 4},
        {"the screen's top left corner", -5, -5, 100, 60, {}, 0, 0, 2},
        {"the screen's bottom right corner", 600, 470, 700, 500, {}, 639, 479, 2},
        {"one row", 10, 10, 90, 12, {}, 50, 11, 3},
        {"one column", 10, 10, 12, 90, {}, 11, 50, 3},
        {"one pixel", 10, 10, 12, 12, {}, 11, 11, 3},
        {"a gap at the right wall's last row", 100, 100, 300, 200, {{300, 199, 0}}, 150, 150, 9},
        {"a gap at the left wall's first row", 100, 100, 300, 200, {{100, 101, 0}}, 150, 150, 9},
        {"a gap at the top wall's first pixel", 100, 100, 300, 200, {{101, 100, 0}}, 150, 150, 9},
        {"a gap at the bottom wall's last pixel", 100, 100, 300, 200, {{299, 200, 0}}, 150, 150, 9},
        {"a pocket past the right wall", 100, 100, 300, 200, {{301, 149, kBorder}, {301, 151, kBorder},
                                                               {302, 150, kBorder}, {300, 150, 0}}, 150, 150, 9},
        {"a border pixel inside", 100, 100, 300, 200, {{200, 150, kBorder}}, 150, 150, 9},
        {"a border pixel in the seed's row", 100, 100, 300, 200, {{101, 150, kBorder}}, 150, 150, 9},
        {"open corners", 100, 100, 300, 200, {{100, 100, 0}, {300, 200, 0}}, 150, 150, 9},
        {"the fill colour the border's", 100, 100, 300, 200, {}, 150, 150, kBorder},
        {"outside a box", 100, 100, 300, 200, {}, 50, 50, 9},
    };
    std::uint32_t random = 99;
    auto next = [&random] { return (random = random * 1103515245u + 12345u) >> 16; };
    for (const Box& box : boxes) {
        clearviewport();
        for (int i = 0; i < 3000; ++i) {
            const int colour = static_cast<int>(next() % 16);
            putpixel(static_cast<int>(next() % 640), static_cast<int>(next() % 480), colour == kBorder ? 1 : colour);
        }
        setcolor(kBorder);
        rectangle(box.left, box.top, box.right, box.bottom);
        for (const auto& [x, y, colour] : box.pixels) putpixel(x, y, colour);
        const Framebuffer expected = plainSearchFill(screenPixels(), box.seedX, box.seedY, kBorder, box.fillColour);
        setfillstyle(SOLID_FILL, box.fillColour);
        fill(box.seedX, box.seedY, kBorder);
        EXPECT_EQ(screenPixels(), expected) << box.name;
    }
}

// A fill keeps what it reached and uses it again for the next fill in the
// same region, once it has checked it against the screen: the second fill
// must reach what a plain search reaches whatever was drawn in between,
// from nothing at all to a shore opened or closed on the region's very
// edges, and from a seed elsewhere in the region.
TEST_P(FillInEachEngine, FloodFillMatchesAPlainSearchWhenFilledAgainAfterChanges) {
    std::uint32_t random = 77;
    auto next = [&random] { return (random = random * 1103515245u + 12345u) >> 16; };
    constexpr int kBorder = 4;
    constexpr std::uint8_t kReached = 16;  // no screen colour
    using Pixels = std::vector<int>;       // indices into the frame
    struct Change {
        const char* name;
        // From the region's pixels and the shore's (its border pixels beside
        // it), the pixels to paint and their colour.
        Pixels (*pick)(const Pixels& region, const Pixels& shore);
        int colour;
    };
    const Change changes[] = {
        {"nothing", [](const Pixels&, const Pixels&) { return Pixels{}; }, 0},
        {"a pixel inside another colour", [](const Pixels& region, const Pixels&) { return Pixels{region[region.size() / 2]}; }, 9},
        {"a border pixel inside", [](const Pixels& region, const Pixels&) { return Pixels{region[region.size() / 2]}; }, kBorder},
        {"the region's first pixel a border pixel", [](const Pixels& region, const Pixels&) { return Pixels{region.front()}; }, kBorder},
        {"the region's last pixel a border pixel", [](const Pixels& region, const Pixels&) { return Pixels{region.back()}; }, kBorder},
        {"the shore's first pixel opened", [](const Pixels&, const Pixels& shore) { return Pixels{shore.front()}; }, 1},
        {"the shore's last pixel opened", [](const Pixels&, const Pixels& shore) { return Pixels{shore.back()}; }, 1},
        {"a shore pixel opened", [](const Pixels&, const Pixels& shore) { return Pixels{shore[shore.size() / 3]}; }, 1},
        {"the whole shore opened", [](const Pixels&, const Pixels& shore) { return shore; }, 2},
    };
    int filledAgain = 0;
    for (int picture = 0; picture < 12; ++picture) {
        for (const Change& change : changes) {
            clearviewport();
            for (int i = 0; i < 300; ++i) {
                setcolor(next() % 3 == 0 ? kBorder : static_cast<int>(next() % 4));
                line(next() % 700 - 30, next() % 540 - 30, next() % 700 - 30, next() % 540 - 30);
            }
            int sx = static_cast<int>(next() % 640), sy = static_cast<int>(next() % 480);
            if (screenPixels()[sy * 640 + sx] == kBorder) continue;
            const Framebuffer before = screenPixels();
            const Framebuffer reached = plainSearchFill(before, sx, sy, kBorder, kReached);
            setfillstyle(SOLID_FILL, 14);
            fill(sx, sy, kBorder);
            ASSERT_EQ(screenPixels(), plainSearchFill(before, sx, sy, kBorder, 14)) << change.name;
            // The region and its shore, in the frame's order.
            Pixels region, shore;
            for (int i = 0; i < 640 * 480; ++i) {
                const int x = i % 640, y = i / 640;
                auto in = [&](int j) { return reached[j] == kReached; };
                if (in(i)) region.push_back(i);
                else if (before[i] == kBorder && ((x > 0 && in(i - 1)) || (x < 639 && in(i + 1)) ||
                                                  (y > 0 && in(i - 640)) || (y < 479 && in(i + 640))))
                    shore.push_back(i);
            }
            if (shore.empty()) continue;  // the whole screen
            for (const int i : change.pick(region, shore)) putpixel(i % 640, i / 640, change.colour);
            // Again, from another pixel of the region when the seed was painted over.
            if (screenPixels()[sy * 640 + sx] == kBorder) sx = region.back() % 640, sy = region.back() / 640;
            if (screenPixels()[sy * 640 + sx] == kBorder) continue;
            const Framebuffer expected = plainSearchFill(screenPixels(), sx, sy, kBorder, 11);
            setfillstyle(SOLID_FILL, 11);
            fill(sx, sy, kBorder);
            EXPECT_EQ(screenPixels(), expected) << "picture " << picture << ", " << change.name;
            ++filledAgain;
        }
    }
    EXPECT_GT(filledAgain, 80);
}

// Fills keep what they reached, many regions at once: a region kept several
// fills ago must still be checked against what was drawn since, by lines
// and by the other fills, some of them in the very border colour and some
// held by another one. Seeds come round again, so kept regions are used.
TEST_P(FillInEachEngine, FloodFillMatchesAPlainSearchWhenManyRegionsAreFilledInTurn) {
    std::uint32_t random = 4242;
    auto next = [&random] { return (random = random * 1103515245u + 12345u) >> 16; };
    constexpr int kBorder = 4;
    for (int picture = 0; picture < 6; ++picture) {
        clearviewport();
        for (int i = 0; i < 250; ++i) {
            setcolor(next() % 3 == 0 ? kBorder : static_cast<int>(next() % 4));
            line(next() % 700 - 30, next() % 540 - 30, next() % 700 - 30, next() % 540 - 30);
        }
        int seeds[6][2];
        for (auto& seed : seeds) seed[0] = static_cast<int>(next() % 640), seed[1] = static_cast<int>(next() % 480);
        for (int step = 0; step < 40; ++step) {
            if (step % 7 == 6) {  // a line across some of the regions
                setcolor(next() % 2 ? kBorder : 9);
                line(next() % 640, next() % 480, next() % 640, next() % 480);
            }
            const auto& seed = seeds[next() % 6];
            const int border = next() % 5 == 0 ? 2 : kBorder;
            const int colours[] = {kBorder, 11, 14, 2, 0};
            const int colour = colours[next() % 5];
            const Framebuffer expected = plainSearchFill(screenPixels(), seed[0], seed[1], border, colour);
            setfillstyle(SOLID_FILL, colour);
            fill(seed[0], seed[1], border);
            ASSERT_EQ(screenPixels(), expected) << "picture " << picture << ", step " << step;
        }
    }
}

// A kept region's shore is checked on both sides of each edge between
// words of 64 pixels: a region from column 64 to 127, or from the screen's
// left edge to column 63, with one shore pixel opened where a word ends or
// begins, must be filled again as far as the opening leads.
TEST_P(FillInEachEngine, FloodFillFilledAgainFollowsItsShoreOpenedAtAWordsEdge) {
    constexpr int kBorder = 6;
    struct Opening {
        const char* name;
        int left, right;  // the region's columns, rows 100 to 150
        int x, y;         // the shore pixel opened
    };
    const Opening openings[] = {
        {"left of a word's first column", 64, 127, 63, 120},
        {"right of a word's last column", 64, 127, 128, 120},
        {"above", 64, 127, 64, 99},
        {"below", 64, 127, 127, 151},
        {"right of the first word, from the screen's edge", 0, 63, 64, 130},
    };
    for (const Opening& opening : openings) {
        clearviewport();
        setcolor(kBorder);
        rectangle(opening.left - 1, 99, opening.right + 1, 151);
        putpixel((opening.left + opening.right) / 2, 125, kBorder);  // so that it is not a box
        setfillstyle(SOLID_FILL, 2);
        fill(opening.left + 5, 110, kBorder);
        putpixel(opening.x, opening.y, 1);
        const Framebuffer expected = plainSearchFill(screenPixels(), opening.left + 5, 110, kBorder, 3);
        setfillstyle(SOLID_FILL, 3);
        fill(opening.left + 5, 110, kBorder);
        EXPECT_EQ(screenPixels(), expected) << opening.name;
    }
}

// More regions than are kept at once, and more of their bits: the fills
// that find theirs forgotten must fill afresh, the same as the others.
TEST_P(FillInEachEngine, FloodFillMatchesAPlainSearchWithMoreRegionsThanAreKept) {
    constexpr int kBorder = 7;
    setcolor(kBorder);
    // Cells 60 by 45, most across two words of bits, each with a border
    // pixel inside so that none is a box.
    for (int x = 0; x + 60 <= 640; x += 60)
        for (int y = 0; y + 45 <= 480; y += 45) {
            rectangle(x, y, x + 59, y + 44);
            putpixel(x + 30, y + 20, kBorder);
        }
    for (const int colour : {3, 5, 3}) {
        for (int x = 0; x + 60 <= 640; x += 60)
            for (int y = 0; y + 45 <= 480; y += 45) {
                const Framebuffer expected = plainSearchFill(screenPixels(), x + 10, y + 10, kBorder, colour);
                setfillstyle(SOLID_FILL, colour);
                fill(x + 10, y + 10, kBorder);
                ASSERT_EQ(screenPixels(), expected) << "cell " << x << ", " << y << " in " << colour;
            }
    }
}

namespace {

// A screen whose backend observes what is painted, as the browser's does,
// and keeps which pixels each fill said it reached.
class PaintObservingBackend final : public DisplayBackend {
public:
    bool openScreen() override { return true; }
    void closeScreen() override {}
    void wait(const WaitRequest&, const Framebuffer&, const Palette&, KeySink&) override {}
    std::int64_t calendarSeconds() override { return 0; }
    int readTextModeKey() override { return 0; }
    void clearTextConsole() override {}
    bool observesText() const override { return true; }
    void areaPainted(const PaintedArea& area) override {
        std::vector<int> pixels;
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x)
                if (area.reached == nullptr || ((*area.reached)[y * 640 + x] & 0x80) != 0) pixels.push_back(y * 640 + x);
        reached.push_back(std::move(pixels));
    }

    std::vector<std::vector<int>> reached;  // a list for each area painted
};

class ObservedFillInEachEngine : public ::testing::TestWithParam<PixelEngine> {
protected:
    void SetUp() override {
        auto backend = std::make_unique<PaintObservingBackend>();
        backend_ = backend.get();
        installDisplayBackend(std::move(backend));
        initgraph(nullptr, nullptr, "");
    }
    void TearDown() override {
        closegraph();
        installDisplayBackend(nullptr);
    }
    PaintObservingBackend* backend_ = nullptr;  // owned by the platform
};
INSTANTIATE_TEST_SUITE_P(Engines, ObservedFillInEachEngine, ::testing::ValuesIn(runnablePixelEngines()), engineName);

}  // namespace

// A backend that observes what is painted is told the very pixels a fill
// reached, whichever way the fill went: a box proved a box, a fill made
// afresh and the same fill again from what the last one kept.
TEST_P(ObservedFillInEachEngine, TheBackendIsToldExactlyThePixelsReached) {
    constexpr int kBorder = 7;
    setcolor(kBorder);
    rectangle(10, 10, 200, 100);                     // a box
    rectangle(300, 200, 500, 400);                   // and one with a pillar in it
    rectangle(350, 250, 360, 330);
    for (int x = 310; x < 490; x += 7) putpixel(x, 390, 3);  // crossed, not stopping
    struct Fill {
        const char* name;
        int x, y, colour;
    };
    const Fill fills[] = {{"the box", 50, 50, 2}, {"afresh", 320, 220, 5}, {"again", 480, 380, 6}};
    for (const Fill& fill : fills) {
        const Framebuffer before = screenPixels();
        const Framebuffer expected = plainSearchFill(before, fill.x, fill.y, kBorder, fill.colour);
        const Framebuffer reached = plainSearchFill(before, fill.x, fill.y, kBorder, 16);  // no screen colour
        std::vector<int> region;
        for (int i = 0; i < 640 * 480; ++i)
            if (reached[i] == 16) region.push_back(i);
        backend_->reached.clear();
        setfillstyle(SOLID_FILL, fill.colour);
        floodfillWith(GetParam(), fill.x, fill.y, kBorder);
        EXPECT_EQ(screenPixels(), expected) << fill.name;
        ASSERT_EQ(backend_->reached.size(), 1u) << fill.name;
        EXPECT_EQ(backend_->reached[0], region) << fill.name;
    }
}

