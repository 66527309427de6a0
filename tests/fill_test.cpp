// The flood fill, in every engine the processor can run.
#include <string>
#include <vector>

#include "platform/graphics/graphics_access.h"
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
