// SPDX-License-Identifier: LGPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "replay/replay.h"
#include "test_support.h"

namespace {

// Searches from the back, so the latest key frame is the one found. The result must hold at least
// one key frame, and it must outlive the returned reference, which points into it.
const ReplayFrame& lastKeyFrame(const ReplayResult& result) {
    auto it = std::find_if(result.frames.rbegin(), result.frames.rend(),
                           [](const ReplayFrame& f) { return f.kind == FrameKind::Key; });
    return *it;
}

}  // namespace

TEST(ScreenFlow, TitleScreenShowsTheTitleInTwoPassesAndThePrompt) {
    const ReplayResult result = replay("").result;
    EXPECT_TRUE(result.keysRanOut);
    ASSERT_EQ(result.frames.size(), 2u);  // the title's key wait, then the final frame
    const Framebuffer& title = result.frames[0].pixels;
    // The two boxes are the same size, with colour 9 shifted four pixels left and up from colour
    // 11 (139 to 135, 146 to 142).
    EXPECT_GT(countIn(title, 11, 139, 146, 394, 177), 1000);
    EXPECT_GT(countIn(title, 9, 135, 142, 390, 173), 100);
    // Equal counts for the whole screen and the box mean that no pixel of colour 11 lies outside
    // it.
    EXPECT_EQ(countIn(title, 11, 0, 0, 639, 479), countIn(title, 11, 139, 146, 394, 177));
    EXPECT_GT(countIn(title, 15, 215, 450, 422, 457), 50);   // the prompt
    EXPECT_GT(countIn(title, 15, 70, 320, 549, 335), 200);   // "Please use lower case letters."
}

TEST(ScreenFlow, TheTitleKeySelectsNothing) {
    for (const std::string_view key : {"1", "2", "<esc>", "x"}) {
        // The title's wait uses up the script's one key, so the menu finds none left; had Escape
        // carried over, the run would have ended instead of running out of keys.
        const ReplayResult result = replay(key).result;
        EXPECT_TRUE(result.keysRanOut) << key;
        // Waiting at the menu: the last key frame is the drawn menu.
        const Framebuffer& menu = lastKeyFrame(result).pixels;
        EXPECT_GT(countIn(menu, 14, 100, 10, 291, 33), 500) << key;
    }
}

TEST(ScreenFlow, OtherKeysAtTheMenuChangeNothing) {
    const ReplayResult result = replay("xa3<f1><up> <bs>\n<ctrl-c>").result;
    EXPECT_TRUE(result.keysRanOut);
    std::vector<const Framebuffer*> menuFrames;
    // Frame 0 is the title, which x leaves, so the menu's frames start at 1.
    for (std::size_t i = 1; i < result.frames.size(); ++i) menuFrames.push_back(&result.frames[i].pixels);
    // Eight keys follow x, so nine frames cover the menu before each of them and once more after
    // the last.
    ASSERT_GE(menuFrames.size(), 9u);
    for (const Framebuffer* frame : menuFrames) EXPECT_EQ(*frame, *menuFrames.front());
}

TEST(ScreenFlow, EscapeAtTheMenuSaysFarewellForTwoSecondsAndEndsWithStatusOne) {
    const ReplayResult result = replay("x<esc>zzz").result;
    EXPECT_FALSE(result.keysRanOut);
    EXPECT_EQ(result.status, 1);
    const auto pause = std::find_if(result.frames.begin(), result.frames.end(),
                                    [](const ReplayFrame& f) { return f.kind == FrameKind::Pause; });
    // Must be an ASSERT, since the lines below dereference the iterator.
    ASSERT_NE(pause, result.frames.end());
    EXPECT_EQ(pause->pauseMs, 2000u);
    EXPECT_GT(countIn(pause->pixels, 15, 150, 220, 437, 235), 300);
    EXPECT_EQ(countIn(pause->pixels, 15, 0, 0, 639, 479), countIn(pause->pixels, 15, 150, 220, 437, 235));
    // Keys typed after Escape are never read: the pause takes its full time.
    EXPECT_EQ(result.virtualMs, pause->virtualMs + 2000);
    // The three left are the z's.
    EXPECT_EQ(result.keysLeft, 3u);
}

TEST(ScreenFlow, NoGraphicsPrintsTheMessageAndEndsWith255) {
    ReplayOptions options;
    options.noGraphics = true;
    // Capture has to start before the run, or the message would go to the real output.
    testing::internal::CaptureStdout();
    const ReplayResult result = runReplay(parseKeyScript("x"), options);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(out, "\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n");
}
