// SPDX-License-Identifier: LGPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "map_fixture.h"
#include "platform/backends/headless_backend.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture_buffers.h"
#include "replay/replay.h"
#include "state/quiz_state.h"
#include "test_support.h"

namespace {

std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The quiz state but the waterway last asked, which name mode draws at random.
struct QuizSnapshot {
    int score, tries, lastKey;
    bool keepCurrent;
    std::string answer;
    bool operator==(const QuizSnapshot&) const = default;
};

QuizSnapshot snapshot() {
    const QuizState& s = quizState();
    return {s.score, s.tries, s.lastKey, s.keepCurrent, std::string(s.answer())};
}

}  // namespace

class Robustness : public ::testing::Test {
protected:
    FixtureMapDirectory mapDirectory;
};

// Trips between the menu, the modes and the list leave the program exactly as one trip does.
TEST_F(Robustness, HundredsOfTripsBehaveLikeTheFirst) {
    for (const std::string_view trip : {"1end\n", "2wrong\nkend\n", "1list\nk2list\nkend\n"}) {
        const ReplayResult once = quietReplay(parseKeyScript("x" + std::string(trip)), 3);
        const QuizSnapshot afterOne = snapshot();
        const ReplayResult many = quietReplay(parseKeyScript("x" + repeat(trip, 300)), 3);
        EXPECT_EQ(many.finalPixels, once.finalPixels) << trip;
        EXPECT_EQ(many.finalPalette, once.finalPalette) << trip;
        EXPECT_EQ(snapshot(), afterOne) << trip;
        EXPECT_TRUE(many.keysRanOut);
    }
}

// Random keys from the title, the program started again whenever it ends;
// after every key the quiz state keeps its invariants.
TEST_F(Robustness, MonkeyRunKeepsTheInvariants) {
    std::uint32_t random = 2026;
    auto next = [&random](std::uint32_t n) {
        random = random * 1664525u + 1013904223u;
        return (random >> 8) % n;
    };
    const std::vector<KeyPress> specials = parseKeyScript(
        "<esc><bs><tab><enter><ctrl-c><f1><f2><f10><f11><f12><up><down><left><right><home><end><pgup><pgdn><ins><del>");
    std::vector<KeyPress> keys;
    constexpr std::size_t kKeyCount = 100000;
    while (keys.size() < kKeyCount) {
        const std::uint32_t pick = next(100);
        if (pick < 40) {
            keys.push_back({static_cast<int>('a' + next(26))});
        } else if (pick < 48) {
            keys.push_back({static_cast<int>('0' + next(10))});
        } else if (pick < 56) {
            keys.push_back({' '});
        } else if (pick < 68) {
            keys.push_back({13});
        } else if (pick < 74) {
            keys.push_back({8});
        } else if (pick < 78) {
            keys.push_back({27});
        } else if (pick < 84) {
            keys.push_back(specials[next(static_cast<std::uint32_t>(specials.size()))]);
        } else if (pick < 96) {
            const auto name = waterwayNames[next(kWaterwayCount)];
            for (const char ch : name) keys.push_back({ch});
            keys.push_back({13});
        } else {
            for (const char ch : std::string_view(next(2) ? "list\n" : "end\n")) keys.push_back({ch == '\n' ? 13 : ch});
        }
    }
    std::size_t violations = 0;
    std::size_t keyWaits = 0;
    std::size_t runs = 0;
    auto check = [&](const CapturedFrame& frame) {
        if (frame.kind != FrameKind::Key) return;
        ++keyWaits;
        const QuizState& s = quizState();
        const bool ok = s.score <= s.tries && s.score >= 0 && s.currentWaterway >= 0 &&
                        s.currentWaterway < kWaterwayCount && s.answer().size() <= 79;
        violations += !ok;
    };
    std::vector<KeyPress> remaining = keys;
    while (!remaining.empty()) {
        const ReplayResult result = quietReplay(remaining, static_cast<std::int64_t>(runs), check);
        ++runs;
        ASSERT_TRUE(result.keysRanOut || result.status == 1) << "status " << result.status;
        if (result.keysRanOut) break;
        remaining.erase(remaining.begin(), remaining.end() - static_cast<std::ptrdiff_t>(result.keysLeft));
    }
    EXPECT_EQ(violations, 0u);
    EXPECT_GT(keyWaits, kKeyCount / 2);
    EXPECT_GT(runs, 1u);
}

// --heap-limit caps the picture memory held at once: the map is drawn one
// strip at a time, so one strip's worth is enough for any number of entries
// to the modes, and a byte less fails at the first.
TEST_F(Robustness, HeapLimitIsACapOnWhatIsHeldAtOnce) {
    ASSERT_NE(openHeadlessScreen(), nullptr);
    setPictureBufferLimit(std::nullopt);
    drawMapPicture();
    const std::size_t strip = largestPictureBuffer();
    ASSERT_EQ(peakPictureBufferBytes(), strip);
    closegraph();
    installDisplayBackend(nullptr);

    // Find mode, name mode, each through the list and back, three times over.
    const std::vector<KeyPress> keys = parseKeyScript("x" + repeat("1end\n2end\n1list\nkend\n2list\nkend\n", 3) + "<esc>");
    ReplayOptions options;
    options.seed = 3;
    options.heapLimit = strip;
    testing::internal::CaptureStdout();
    const ReplayResult enough = runReplay(keys, options);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(enough.status, 1);  // the farewell
    EXPECT_EQ(enough.keysLeft, 0u);

    options.heapLimit = strip - 1;
    testing::internal::CaptureStdout();
    const ReplayResult tooLittle = runReplay(keys, options);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(tooLittle.status, kOutOfHeapStatus);
    EXPECT_EQ(out, "DaviREV> Out of heap space.\nDaviREV> Press any key to abort");
    EXPECT_GT(tooLittle.keysLeft, keys.size() - 4);  // ended at the first mode
}
