// The words on the screen as a backend that observes text sees them: the
// whole program run headless, the lines noted at every wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "map/waterway_catalogue.h"
#include "platform/backends/headless_backend.h"
#include "platform/display_backend.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/screen_text.h"
#include "shell/program.h"

namespace {

// The headless display, observing text as the browser's does.
class TextObservingBackend final : public DisplayBackend {
public:
    explicit TextObservingBackend(std::string_view keys, std::int64_t seed, std::vector<std::vector<std::string>>& waits)
        : inner_(parseKeyScript(keys), HeadlessBackend::Options{true, seed}), waits_(waits) {}

    bool openScreen() override { return inner_.openScreen(); }
    void closeScreen() override { inner_.closeScreen(); }
    void wait(const WaitRequest& request, const Framebuffer& frame, const Palette& palette, KeySink& keys) override {
        std::vector<std::string> texts;
        for (const ScreenTextLine& line : text_.lines(frame)) texts.push_back(line.text);
        waits_.push_back(std::move(texts));
        inner_.wait(request, frame, palette, keys);
    }
    std::int64_t calendarSeconds() override { return inner_.calendarSeconds(); }
    int readTextModeKey() override { return inner_.readTextModeKey(); }
    void clearTextConsole() override {}
    bool observesText() const override { return true; }
    void textDrawn(const DrawnText& text) override { text_.noteDrawn(text); }

private:
    HeadlessBackend inner_;
    ScreenText text_;
    std::vector<std::vector<std::string>>& waits_;
};

// The lines seen at each wait of a run on `keys`.
std::vector<std::vector<std::string>> linesAtWaits(std::string_view keys, std::int64_t seed = 0) {
    std::vector<std::vector<std::string>> waits;
    installDisplayBackend(std::make_unique<TextObservingBackend>(keys, seed, waits));
    discardQueuedKeys();
    setProcessEndHandler(nullptr);
    testing::internal::CaptureStdout();
    try {
        runProgram();
    } catch (const ProcessExit&) {
    }
    testing::internal::GetCapturedStdout();
    installDisplayBackend(nullptr);
    discardQueuedKeys();
    return waits;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(ScreenText, TitleAndMenuReadTopToBottomWithTheShadowedTitleOnce) {
    const auto waits = linesAtWaits("x");
    ASSERT_GE(waits.size(), 2u);
    EXPECT_EQ(waits[0], (Lines{"KORVANDA", "Please use lower case letters.", "No capital letters.",
                               "Press any key to continue."}));
    EXPECT_EQ(waits[1], (Lines{"KORVANDA", "(1) FIND A WATERWAY", "(2) NAME THE WATERWAY", "Type 1,  2",
                               "Press ESC to QUIT."}));
}

TEST(ScreenText, TheTypedLineIsOneLineAndFollowsItsEdits) {
    // The echo's cells, a blank among them, make one line; Backspace takes
    // the last character away.
    const auto waits = linesAtWaits("x1lake eriex<bs>");
    ASSERT_GE(waits.size(), 2u);
    const Lines instructions{"Type the NAME of the waterway you want to find.",
                             "Type <list> to view the list of waterways.", "Type END to exit"};
    Lines expected = instructions;
    expected.push_back("lake eriex");
    EXPECT_EQ(waits[waits.size() - 2], expected);
    expected.back() = "lake erie";
    EXPECT_EQ(waits.back(), expected);
}

TEST(ScreenText, VerdictsReplaceTheInstructionsAndTheScoreLineIsTheLatest) {
    // The first pick at start time 0 is not "zz": a wrong answer, then the
    // key prompt, then the next turn.
    const auto waits = linesAtWaits("x2zz\n ");
    ASSERT_GE(waits.size(), 3u);
    const Lines& wrong = waits[waits.size() - 2];
    ASSERT_EQ(wrong.size(), 5u) << ::testing::PrintToString(wrong);
    EXPECT_EQ(wrong[0], "zz");
    EXPECT_EQ(wrong[1], "SCORE = 0 NO. TRIED = 1");
    EXPECT_EQ(wrong[2].rfind("WRONG:The waterway is ", 0), 0u) << wrong[2];
    EXPECT_EQ(wrong[3], "Input is MISSPELLED or it is NOT A waterway.");
    EXPECT_EQ(wrong[4], "Press any key to continue.");
    // The next turn: the score stays; the input panel and the message
    // panel were cleared, so the answer and the verdict are gone.
    EXPECT_EQ(waits.back(), (Lines{"SCORE = 0 NO. TRIED = 1", "Type the NAME of the highlighted waterway.",
                                   "Type <list> to view the list of waterways.", "Type END to exit"}));
}

TEST(ScreenText, ARightAnswerShowsCorrectDuringItsPause) {
    // Find a start time whose first pick is lake erie by the verdict's text.
    for (std::int64_t seed = 0; seed < 300; ++seed) {
        const auto waits = linesAtWaits("x2lake erie\n", seed);
        const auto pause = std::find_if(waits.begin(), waits.end(), [](const Lines& lines) {
            return std::find(lines.begin(), lines.end(), "CORRECT") != lines.end();
        });
        if (pause == waits.end()) continue;
        EXPECT_EQ(*pause, (Lines{"lake erie", "SCORE = 1 NO. TRIED = 1", "CORRECT"}));
        // The next turn: CORRECT and the answer are gone.
        ASSERT_NE(pause + 1, waits.end());
        EXPECT_EQ(pause[1], (Lines{"SCORE = 1 NO. TRIED = 1", "Type the NAME of the highlighted waterway.",
                                   "Type <list> to view the list of waterways.", "Type END to exit"}));
        return;
    }
    FAIL() << "no start time below 300 picks lake erie first";
}

TEST(ScreenText, TheListShowsEveryNameInItsOrder) {
    const auto waits = linesAtWaits("x1list\n");
    Lines expected(waterwayNames.begin(), waterwayNames.end());
    expected.push_back("PRESS A KEY TO RETURN TO MAP");
    EXPECT_EQ(waits.back(), expected);
}

// A text stays seen while more than half of the pixels it changed keep its
// colour: at exactly half it is gone.
TEST(ScreenText, ATextIsSeenWhileMostOfItsPixelsKeepItsColour) {
    const struct {
        std::uint32_t changed, kept;
        bool seen;
    } cases[] = {
        {10, 10, true}, {10, 6, true}, {10, 5, false}, {10, 0, false},
        {9, 5, true},   {9, 4, false}, {1, 1, true},   {1, 0, false},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> changed;
        for (std::uint32_t i = 0; i < c.changed; ++i) changed.push_back(1000 + i);
        Framebuffer frame{};
        for (std::uint32_t i = 0; i < c.kept; ++i) frame[changed[i]] = 14;
        // The rest painted over in another colour.
        for (std::uint32_t i = c.kept; i < c.changed; ++i) frame[changed[i]] = 15;
        ScreenText text;
        text.noteDrawn(DrawnText{.left = 0, .top = 1, .right = 9, .bottom = 8, .text = "lake", .colour = 14,
                                 .changedPixels = changed});
        const auto lines = text.lines(frame);
        EXPECT_EQ(lines.size(), c.seen ? 1u : 0u) << c.kept << " of " << c.changed;
    }
}
