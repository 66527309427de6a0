// SPDX-License-Identifier: LGPL-3.0-or-later
// Stored images: their size, the encoder and putimage.
#include <algorithm>
#include <vector>

#include "platform/graphics/graphics_access.h"
#include "platform/graphics/stored_image.h"
#include "test_support.h"

TEST(ImageSize, FormulaAndCap) {
    EXPECT_EQ(imagesize(0, 0, 0, 0), 1u * 4 * 1 + 6);
    EXPECT_EQ(imagesize(0, 0, 7, 0), 1u * 4 * 1 + 6);
    EXPECT_EQ(imagesize(0, 0, 8, 0), 2u * 4 * 1 + 6);
    EXPECT_EQ(imagesize(10, 10, 0, 0), 2u * 4 * 11 + 6);  // corners in either order
    EXPECT_EQ(imagesize(0, 0, 639, 73), 80u * 4 * 74 + 6);
    EXPECT_EQ(imagesize(0, 0, 638, 73), 80u * 4 * 74 + 6);
    EXPECT_EQ(imagesize(0, 0, 639, 203), 65286u);
    EXPECT_EQ(imagesize(0, 0, 639, 204), 65535u);  // 65606 is past the limit
    EXPECT_EQ(imagesize(0, 0, 639, 479), 65535u);
}

TEST(StoredImage, EncoderFillsImagesizeExactly) {
    for (const auto& [w, h] : {std::pair{1, 1}, {8, 3}, {9, 2}, {639, 74}, {640, 74}}) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h, 9);
        EXPECT_EQ(encodeStoredImage(w, h, pixels).size(), imagesize(0, 0, w - 1, h - 1)) << w << "x" << h;
    }
}

class PutImage : public HeadlessScreen {
protected:
    // A w x h image whose pixel (x, y) has colour (x + 3y) mod 16.
    static std::vector<std::uint8_t> pattern(int w, int h) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[y * w + x] = static_cast<std::uint8_t>((x + 3 * y) % 16);
        return pixels;
    }
    static bool patternAt(int left, int top, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (getpixel(left + x, top + y) != (x + 3 * y) % 16) return false;
        return true;
    }
};

TEST_F(PutImage, RoundTripAtItsPlace) {
    const auto block = encodeStoredImage(13, 5, pattern(13, 5));
    putimage(100, 200, block, COPY_PUT);
    EXPECT_TRUE(patternAt(100, 200, 13, 5));
    EXPECT_EQ(getpixel(99, 200), 0);
    EXPECT_EQ(getpixel(113, 200), 0);
}

TEST_F(PutImage, PlacementRules) {
    const auto block = encodeStoredImage(20, 10, pattern(20, 10));
    struct Case {
        int x, y;
        bool drawn;
    };
    const Case cases[] = {{620, 0, true}, {621, 0, false}, {-1, 0, false}, {0, -1, false}, {0, 470, true}, {0, 479, true}, {0, 480, false}};
    for (const Case& c : cases) {
        clearviewport();
        putimage(c.x, c.y, block, COPY_PUT);
        // The pattern has exactly one black pixel per 16 in a row; any drawing shows non-black.
        EXPECT_EQ(countColour(0) != kScreenWidth * kScreenHeight, c.drawn) << c.x << "," << c.y;
    }
    clearviewport();
    putimage(0, 475, block, COPY_PUT);  // rows below 479 are dropped
    EXPECT_TRUE(patternAt(0, 475, 20, 5));
}

TEST_F(PutImage, NeverReadsPastItsBlock) {
    auto block = encodeStoredImage(16, 4, pattern(16, 4));
    auto claimsMore = block;
    claimsMore[2] = 200;  // height 201, data for 4 rows
    putimage(0, 0, claimsMore, COPY_PUT);
    EXPECT_EQ(countColour(0), kScreenWidth * kScreenHeight);
    claimsMore = block;
    claimsMore[0] = 0xFF;  // width 256
    claimsMore[1] = 0x00;
    putimage(0, 0, claimsMore, COPY_PUT);
    EXPECT_EQ(countColour(0), kScreenWidth * kScreenHeight);
    putimage(0, 0, std::span(block).first(3), COPY_PUT);
    EXPECT_EQ(countColour(0), kScreenWidth * kScreenHeight);
    // A block cut short by its two spare bytes still holds all its rows.
    putimage(0, 0, std::span(block).first(block.size() - 2), COPY_PUT);
    EXPECT_TRUE(patternAt(0, 0, 16, 4));
}
