// SPDX-License-Identifier: LGPL-3.0-or-later
// Drawing on the screen: its state, lines, rectangles, bars and the palette.
#include "platform/graphics/graphics_access.h"
#include "test_support.h"

using Graphics = HeadlessScreen;

TEST_F(Graphics, StateAfterInitgraph) {
    EXPECT_EQ(getcolor(), 15);
    EXPECT_EQ(getFillColour(), 15);
    EXPECT_EQ(getTextFont(), DEFAULT_FONT);
    EXPECT_EQ(getTextSize(), 1);
    EXPECT_EQ(getCurrentX(), 0);
    EXPECT_EQ(getCurrentY(), 0);
    // Entries 0 to 15 hold 6-bit EGA colour numbers, not pixel values: pixel 6 shows colour 20,
    // and pixels 8 to 15 show 56 to 63.
    EXPECT_EQ(currentPalette(), (Palette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}));
    EXPECT_EQ(countColour(0), kScreenWidth * kScreenHeight);
}

TEST_F(Graphics, LinesDrawBothEndsAndTheSamePixelsEitherWay) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // Horizontal, vertical, shallow, steep with x falling, a single point and an exact diagonal.
    // For the steep one dx is -27 and dy is 38, so 39 pixels are expected.
    const Case cases[] = {{10, 10, 20, 10}, {10, 10, 10, 30}, {5, 5, 25, 12}, {30, 2, 3, 40}, {7, 7, 7, 7}, {0, 0, 9, 9}};
    for (const Case& c : cases) {
        clearviewport();
        setcolor(14);
        line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(getpixel(c.x1, c.y1), 14);
        EXPECT_EQ(getpixel(c.x2, c.y2), 14);
        const Framebuffer forward = screenPixels();
        clearviewport();
        // Colour 14 is not set again after the clear, so this line also relies on clearviewport
        // keeping the drawing colour.
        line(c.x2, c.y2, c.x1, c.y1);
        EXPECT_EQ(screenPixels(), forward) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // A connected line has max(|dx|,|dy|)+1 pixels.
        const int expected = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
        EXPECT_EQ(countColour(14), expected);
    }
}

TEST_F(Graphics, LinetoMovesTheCurrentPositionAndLineDoesNot) {
    moveto(10, 10);
    lineto(20, 15);
    EXPECT_EQ(getCurrentX(), 20);
    EXPECT_EQ(getCurrentY(), 15);
    line(0, 0, 5, 5);
    EXPECT_EQ(getCurrentX(), 20);
    lineto(20, 25);
    // The line runs straight down from (20, 15), so it crosses (20, 20). Had line() moved the
    // position to (5, 5), the slanted line would miss this pixel.
    EXPECT_EQ(getpixel(20, 20), 15);
}

TEST_F(Graphics, DrawingIsClippedToTheScreen) {
    setcolor(12);
    line(-100, 5, 700, 5);
    EXPECT_EQ(countColour(12), kScreenWidth);
    // All four edges lie off the screen.
    rectangle(-10, -10, 650, 490);
    setfillstyle(SOLID_FILL, 9);
    bar(630, 470, 700, 500);
    // Only columns 630 to 639 and rows 470 to 479 are on the screen.
    EXPECT_EQ(countColour(9), 10 * 10);
}

TEST_F(Graphics, RectangleAndBarEdges) {
    setcolor(7);
    rectangle(10, 20, 30, 40);
    // Both corners are included, so a side spans 21 pixels; the vertical sides add 19 each because
    // the corners are already counted, 80 in all.
    EXPECT_EQ(countColour(7), 2 * 21 + 2 * 19);
    EXPECT_EQ(getpixel(10, 20), 7);
    EXPECT_EQ(getpixel(30, 40), 7);
    EXPECT_EQ(getpixel(20, 30), 0);
    setfillstyle(SOLID_FILL, 4);
    bar(100, 100, 104, 102);  // inclusive, no outline in the drawing colour
    EXPECT_EQ(countColour(4), 5 * 3);
    EXPECT_EQ(countColour(7), 2 * 21 + 2 * 19);
    bar(204, 202, 200, 200);  // corners in either order
    EXPECT_EQ(countColour(4), 2 * 5 * 3);
}
TEST_F(Graphics, SetAllPaletteCountAndNegativeEntries) {
    palettetype p;
    p.size = 200;  // acts as 16
    for (int i = 0; i < 16; ++i) p.colors[i] = static_cast<std::int8_t>(i + 40 > 63 ? 63 : i + 40);
    // A negative entry leaves that palette slot as it was, so slots 3 and 15 keep their starting
    // values 3 and 63.
    p.colors[3] = -1;
    p.colors[15] = -128;
    setallpalette(p);
    EXPECT_EQ(currentPalette()[0], 40);
    EXPECT_EQ(currentPalette()[3], 3);
    EXPECT_EQ(currentPalette()[14], 54);
    EXPECT_EQ(currentPalette()[15], 63);
    p.size = 2;
    p.colors[0] = 1;
    p.colors[1] = 2;
    p.colors[2] = 9;
    setallpalette(p);
    EXPECT_EQ(currentPalette()[0], 1);
    EXPECT_EQ(currentPalette()[1], 2);
    // With size 2 the 9 in slot 2 is ignored, and 42 remains from the first call (2 + 40).
    EXPECT_EQ(currentPalette()[2], 42);
}

TEST_F(Graphics, ClearViewportKeepsFillSettings) {
    setfillstyle(SOLID_FILL, 6);
    setcolor(3);
    moveto(100, 100);
    bar(0, 0, 10, 10);
    clearviewport();
    EXPECT_EQ(countColour(0), kScreenWidth * kScreenHeight);
    EXPECT_EQ(getFillColour(), 6);
    EXPECT_EQ(getCurrentX(), 0);
    EXPECT_EQ(getCurrentY(), 0);
    // Equal corners fill one pixel, which shows that the kept fill colour is really used for
    // drawing after the clear.
    bar(0, 0, 0, 0);
    EXPECT_EQ(getpixel(0, 0), 6);
}
