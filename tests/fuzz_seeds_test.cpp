// SPDX-License-Identifier: LGPL-3.0-or-later
// The fuzzers' seeds take the paths the fuzzers are there for: the map
// picture seeds draw whole pictures, in both layouts up to the full screen,
// within the map target's memory budget (one seed is refused, one runs out
// of memory), and the font seeds are fonts the reader takes, so the font
// target draws them, one of them as long as a font file may be.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_limits.h"
#include "map/map_picture.h"
#include "platform/graphics/fonts/stroked_font.h"
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/picture_buffers.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path seedsOf(const char* target) { return fs::path(KORVANDA_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / target; }

}  // namespace

class FuzzSeeds : public HeadlessScreen {
protected:
    void TearDown() override {
        setPictureBufferLimit(std::nullopt);
        HeadlessScreen::TearDown();
    }
};

TEST_F(FuzzSeeds, MapSeedsDrawWholePicturesInBothLayoutsUpToTheFullScreen) {
    int oneBlock = 0, strips = 0, fullScreen = 0, refused = 0, outOfMemory = 0;
    for (const auto& entry : fs::directory_iterator(seedsOf("map_picture_fuzz"))) {
        const Bytes bytes = readWholeFile(entry.path());
        ASSERT_GE(bytes.size(), kMapPictureHeaderSize) << entry.path();
        const MapPictureHeader header =
            parseMapPictureHeader(std::span<const std::uint8_t, kMapPictureHeaderSize>(bytes.data(), kMapPictureHeaderSize));
        if (!graphicsActive()) openScreen("");
        clearviewport();
        setPictureBufferLimit(kMapFuzzPictureMemoryBudget);
        std::optional<int> status;
        testing::internal::CaptureStdout();
        try {
            drawMapPictureFrom(entry.path());
        } catch (const ProcessExit& exit) {
            status = exit.status;
        }
        testing::internal::GetCapturedStdout();
        if (status) {
            ++(*status == kOutOfHeapStatus ? outOfMemory : refused);
            continue;
        }
        (header.bottom > kSingleBlockMaxBottom ? strips : oneBlock) += 1;
        fullScreen += header.bottom >= kScreenHeight - 1 && header.right >= kScreenWidth - 1;
    }
    EXPECT_GE(oneBlock, 2);
    EXPECT_GE(strips, 2);
    EXPECT_GE(fullScreen, 1);
    // One seed each for the ways out: a file cut short, a block too big.
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(outOfMemory, 1);
}

TEST(FuzzSeedFonts, FontSeedsAreFontsTheReaderTakes) {
    int fonts = 0;
    int atLimit = 0;
    for (const auto& entry : fs::directory_iterator(seedsOf("stroked_font_fuzz"))) {
        const Bytes bytes = readWholeFile(entry.path());
        EXPECT_TRUE(StrokedFont::parse(bytes).has_value()) << entry.path();
        ++fonts;
        atLimit += bytes.size() == StrokedFont::kMaxFileBytes;
    }
    EXPECT_GE(fonts, 2);
    EXPECT_EQ(atLimit, 1);
}
