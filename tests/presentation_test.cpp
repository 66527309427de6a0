// SPDX-License-Identifier: LGPL-3.0-or-later
// From the screen to a display: colours, frame conversion in every engine,
// the changed boxes, the shown frame and full screen.
#include <algorithm>
#include <array>
#include <vector>

#include "platform/present/frame_changes.h"
#include "platform/present/frame_conversion.h"
#include "platform/present/full_screen.h"
#include "platform/present/shown_frame.h"
#include "test_support.h"

// Each palette entry's colour, opaque: the screen's sixteen colours in
// order, and the same colours the other way round when the palette is.
TEST(EgaColours, LookupGivesEachEntryItsColourOpaque) {
    constexpr std::array<std::uint32_t, kPaletteSize> standard = {
        0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
        0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};
    const ArgbLookup shown = argbLookupOf(kDefaultPalette);
    EXPECT_TRUE(std::equal(standard.begin(), standard.end(), shown.begin()));
    Palette reversed = kDefaultPalette;
    std::reverse(reversed.begin(), reversed.end());
    const ArgbLookup back = argbLookupOf(reversed);
    EXPECT_TRUE(std::equal(standard.rbegin(), standard.rend(), back.begin()));
}

TEST(EgaColours, StandardChannelLevels) {
    EXPECT_EQ(egaColourToRgb(0), 0x000000u);
    EXPECT_EQ(egaColourToRgb(1), 0x0000AAu);
    EXPECT_EQ(egaColourToRgb(20), 0xAA5500u);  // brown
    EXPECT_EQ(egaColourToRgb(7), 0xAAAAAAu);
    EXPECT_EQ(egaColourToRgb(56), 0x555555u);
    EXPECT_EQ(egaColourToRgb(59), 0x55FFFFu);
    EXPECT_EQ(egaColourToRgb(62), 0xFFFF55u);
    EXPECT_EQ(egaColourToRgb(63), 0xFFFFFFu);
    EXPECT_EQ(egaColourToRgb(38), 0xFFAA00u);  // bright red, green: no entry of the default palette
    EXPECT_EQ(egaColourToRgb(25), 0x0055FFu);  // low green, blue at both levels
}
class ConversionInEachEngine : public ::testing::TestWithParam<PixelEngine> {};
INSTANTIATE_TEST_SUITE_P(Engines, ConversionInEachEngine, ::testing::ValuesIn(runnablePixelEngines()), engineName);

// Frame conversion gives every pixel its palette entry's colour, opaque,
// whatever the length and wherever a run of pixels starts, in each engine.
TEST_P(ConversionInEachEngine, EveryPixelIsItsPaletteColour) {
    Palette palette{};
    for (int i = 0; i < kPaletteSize; ++i) palette[i] = static_cast<std::uint8_t>((i * 37 + 5) % 64);
    const ArgbLookup lookup = argbLookupOf(palette);
    std::vector<std::uint8_t> indices(1000);
    std::uint32_t random = 99;
    for (auto& index : indices) index = static_cast<std::uint8_t>((random = random * 1103515245u + 12345u) >> 16);
    for (const std::size_t start : {0u, 1u, 7u, 31u}) {
        for (const std::size_t count : {0u, 1u, 31u, 32u, 33u, 64u, 95u, 900u}) {
            std::vector<std::uint32_t> out(count + 1, 0x12345678u);
            convertIndicesToArgb(std::span<const std::uint8_t>(indices.data() + start, count), lookup, out.data(),
                                 GetParam());
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(out[i], lookup[indices[start + i] & 15]) << start << " " << count << " " << i;
            EXPECT_EQ(out[count], 0x12345678u);  // nothing written past the end
        }
    }
    Framebuffer frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7 % 16);
    std::vector<std::uint32_t> argb(frame.size());
    convertFrameToArgb(frame, palette, argb, GetParam());
    for (std::size_t i = 0; i < frame.size(); ++i) ASSERT_EQ(argb[i], lookup[frame[i]]) << i;
}

// The boxes a display uploads cover every changed pixel, however the
// changes lie, and nothing when nothing changed.
TEST(FrameChanges, BoxesCoverEveryChangedPixel) {
    Framebuffer shown{};
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = static_cast<std::uint8_t>(i % 13);
    FrameBoxes boxes{};
    EXPECT_EQ(findChangedBoxes(shown, shown, boxes), 0);
    std::uint32_t random = 7;
    auto next = [&random] { return (random = random * 1103515245u + 12345u) >> 16; };
    for (const int changes : {1, 2, 5, 40, 300, 5000}) {
        Framebuffer frame = shown;
        for (int k = 0; k < changes; ++k) {
            const std::size_t i = next() % frame.size();
            frame[i] = static_cast<std::uint8_t>((frame[i] + 1 + next() % 15) % 16);
        }
        const int count = findChangedBoxes(frame, shown, boxes);
        ASSERT_GE(count, 1);
        ASSERT_LE(count, kMaxFrameBoxes);
        for (int k = 0; k < count; ++k) {
            EXPECT_LE(boxes[k].top, boxes[k].bottom);
            EXPECT_LE(boxes[k].left, boxes[k].right);
            EXPECT_GE(boxes[k].left, 0);
            EXPECT_LT(boxes[k].right, kScreenWidth);
        }
        int uncovered = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                if (frame[y * kScreenWidth + x] == shown[y * kScreenWidth + x]) continue;
                bool covered = false;
                for (int k = 0; k < count; ++k)
                    covered |= y >= boxes[k].top && y <= boxes[k].bottom && x >= boxes[k].left && x <= boxes[k].right;
                uncovered += !covered;
            }
        EXPECT_EQ(uncovered, 0) << changes << " changes";
    }
    // One changed pixel gives one small box.
    Framebuffer frame = shown;
    frame[100 * kScreenWidth + 333] ^= 1;
    ASSERT_EQ(findChangedBoxes(frame, shown, boxes), 1);
    EXPECT_EQ(boxes[0].top, 100);
    EXPECT_EQ(boxes[0].bottom, 100);
    EXPECT_EQ(boxes[0].left, 328);
    EXPECT_EQ(boxes[0].right, 335);
}

// Full screen takes the display's whole height at 4:3 where the display is
// wide enough, else its whole width; the whole factor is the one below.
// What a display shows after a run of presents is the last frame converted
// whole, though each present converted only what changed; a new palette or
// a forgotten frame brings the whole screen again.
TEST(ShownFrame, PixelsFollowTheFramesThroughTheChangedBoxes) {
    ShownFrame shown(argbLookupOf);
    Framebuffer frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7 % 16);
    auto wholeScreen = [](std::span<const FrameBox> boxes) {
        return boxes.size() == 1 && boxes[0].top == 0 && boxes[0].bottom == kScreenHeight - 1 && boxes[0].left == 0 &&
               boxes[0].right == kScreenWidth - 1;
    };
    auto showsFrame = [&](const Framebuffer& expected, const Palette& palette) {
        std::vector<std::uint32_t> whole(expected.size());
        convertFrameToArgb(expected, palette, whole);
        return std::equal(whole.begin(), whole.end(), shown.pixels());
    };
    EXPECT_TRUE(wholeScreen(shown.update(frame, kDefaultPalette)));
    EXPECT_TRUE(showsFrame(frame, kDefaultPalette));
    EXPECT_TRUE(shown.update(frame, kDefaultPalette).empty());
    std::uint32_t random = 11;
    for (const int changes : {1, 3, 60, 2000}) {
        for (int k = 0; k < changes; ++k) {
            random = random * 1103515245u + 12345u;
            frame[(random >> 8) % frame.size()] = static_cast<std::uint8_t>(random >> 28);
        }
        EXPECT_FALSE(shown.update(frame, kDefaultPalette).empty());
        EXPECT_TRUE(showsFrame(frame, kDefaultPalette)) << changes << " changes";
    }
    Palette palette = kDefaultPalette;
    palette[3] = 40;
    EXPECT_TRUE(wholeScreen(shown.update(frame, palette)));
    EXPECT_TRUE(showsFrame(frame, palette));
    shown.forget();
    EXPECT_TRUE(wholeScreen(shown.update(frame, palette)));
}

TEST(FullScreen, PictureFillsTheHeightAt4To3) {
    const struct {
        int width, height;
        int left, top, pictureWidth, pictureHeight, factor;
    } cases[] = {
        {1920, 1080, 240, 0, 1440, 1080, 2}, {3840, 2160, 480, 0, 2880, 2160, 4}, {1366, 768, 171, 0, 1024, 768, 1},
        {1280, 1024, 0, 32, 1280, 960, 2},   {640, 480, 0, 0, 640, 480, 1},       {2560, 1440, 320, 0, 1920, 1440, 3},
        {800, 1280, 0, 340, 800, 600, 1},    {400, 300, 0, 0, 400, 300, 1},
    };
    for (const auto& c : cases) {
        const FullScreenPicture p = fullScreenPicture(c.width, c.height);
        EXPECT_EQ(p.left, c.left) << c.width << "x" << c.height;
        EXPECT_EQ(p.top, c.top) << c.width << "x" << c.height;
        EXPECT_EQ(p.width, c.pictureWidth) << c.width << "x" << c.height;
        EXPECT_EQ(p.height, c.pictureHeight) << c.width << "x" << c.height;
        EXPECT_EQ(p.wholeFactor, c.factor) << c.width << "x" << c.height;
        // Staged at the whole factor: sharp pixels, never larger than the picture
        // (but for a display smaller than the screen).
        const FullScreenStage stage = fullScreenStage(p);
        EXPECT_EQ(stage, (FullScreenStage{640 * c.factor, 480 * c.factor})) << c.width << "x" << c.height;
        if (c.pictureHeight >= 480) {
            EXPECT_LE(stage.height, c.pictureHeight) << c.width << "x" << c.height;
        }
    }
}
