// SPDX-License-Identifier: LGPL-3.0-or-later
// The words on the screen as a backend that observes text sees them: small
// drawings on a screen of their own, and the whole program run headless,
// the lines noted at every wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "map/waterway_catalogue.h"
#include "platform/backends/headless_backend.h"
#include "platform/graphics/colours.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/input/keyboard.h"
#include "platform/graphics/stored_image.h"
#include "platform/graphics/text_console.h"
#include "platform/system/process.h"
#include "platform/graphics/screen_text.h"
#include "screenkit/screenkit.h"
#include "shell/program.h"

namespace {

// The headless display, observing text as the browser's does.
class TextObservingBackend final : public DisplayBackend {
public:
    explicit TextObservingBackend(std::string_view keys, std::int64_t seed, std::vector<std::vector<std::string>>& waits)
        : inner_(parseKeyScript(keys), HeadlessBackend::Options{true, seed}), waits_(waits) {}

    // The texts of the screen as it stands.
    std::vector<std::string> linesNow() {
        std::vector<std::string> texts;
        for (const ScreenTextLine& line : text_.lines(screenPixels())) texts.push_back(line.text);
        return texts;
    }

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
    void areaPainted(const PaintedArea& area) override { text_.notePainted(area); }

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

// A screen of its own for a small drawing, observed as the browser's is.
class ObservedScreen : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<TextObservingBackend>("", 0, waits_);
        backend_ = backend.get();
        installDisplayBackend(std::move(backend));
        initgraph(nullptr, nullptr, "");
        ASSERT_TRUE(graphicsActive());
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    }
    void TearDown() override {
        closegraph();
        installDisplayBackend(nullptr);
    }
    Lines lines() { return backend_->linesNow(); }

    std::vector<std::vector<std::string>> waits_;
    TextObservingBackend* backend_ = nullptr;  // owned by the platform
};

// A stored image of one colour.
std::vector<std::uint8_t> solidImage(int width, int height, int colourIndex) {
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height,
                                           static_cast<std::uint8_t>(colourIndex));
    return encodeStoredImage(width, height, pixels);
}

}  // namespace

// "water" is drawn in white at (100, 100), 40x8 pixels; then something is
// drawn over or near it. Whatever paints over most of it hides it, in any
// colour: white paint over white words leaves not one pixel changed.
TEST_F(ObservedScreen, PaintOverATextTakesItAwayWhateverItsColour) {
    struct Case {
        const char* what;
        void (*draw)();
        bool seen;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"a white bar over it", [] { setfillstyle(SOLID_FILL, colour::White); bar(90, 95, 150, 112); }, false},
        {"a black bar over it", [] { setfillstyle(SOLID_FILL, colour::Black); bar(90, 95, 150, 112); }, false},
        {"a white bar over its last three letters",
         [] { setfillstyle(SOLID_FILL, colour::White); bar(116, 95, 150, 112); }, false},
        {"a white bar over its first letter",
         [] { setfillstyle(SOLID_FILL, colour::White); bar(90, 95, 107, 112); }, true},
        {"a white bar beside it", [] { setfillstyle(SOLID_FILL, colour::White); bar(141, 95, 200, 112); }, true},
        {"a white image over it", [] { putimage(96, 96, solidImage(64, 16, colour::White), COPY_PUT); }, false},
        {"a cleared screen, then white over it (the map back over the list)",
         [] { clearviewport(); putimage(0, 80, solidImage(320, 64, colour::White), COPY_PUT); }, false},
        {"a white fill that crosses its strokes",
         [] {
             setcolor(colour::LightGrey);
             rectangle(80, 90, 160, 120);
             setfillstyle(SOLID_FILL, colour::White);
             floodfill(82, 92, colour::LightGrey);
         },
         false},
        {"a black fill its strokes stop",
         [] {
             setcolor(colour::White);
             rectangle(80, 90, 160, 120);
             setfillstyle(SOLID_FILL, colour::Black);
             floodfill(82, 92, colour::White);
         },
         true},
        {"a white fill elsewhere on the screen",
         [] {
             setcolor(colour::LightGrey);
             rectangle(300, 300, 400, 400);
             setfillstyle(SOLID_FILL, colour::White);
             floodfill(350, 350, colour::LightGrey);
         },
         true},
        {"a light red line through it", [] { setcolor(colour::LightRed); line(90, 104, 150, 104); }, true},
        {"itself again in black", [] { setcolor(colour::Black); outtextxy(100, 100, "water"); }, false},
    };
    for (const Case& c : cases) {
        clearviewport();
        setcolor(colour::White);
        outtextxy(100, 100, "water");
        ASSERT_EQ(lines(), Lines{"water"}) << c.what;
        c.draw();
        EXPECT_EQ(lines(), c.seen ? Lines{"water"} : Lines{}) << c.what;
    }
}

// A text drawn again just as it stands changes no pixel and is still there;
// drawn differently, the new one takes its place.
TEST_F(ObservedScreen, ATextDrawnAgainAsItStandsStays) {
    struct Case {
        const char* what;
        void (*draw)();
        Lines expected;
    };
    const Case cases[] = {
        {"a cell drawn again", [] { drawConsoleCell(200, 200, 'o', colour::White, colour::Black); }, {"o"}},
        {"a cell drawn twice again",
         [] {
             drawConsoleCell(200, 200, 'o', colour::White, colour::Black);
             drawConsoleCell(200, 200, 'o', colour::White, colour::Black);
         },
         {"o"}},
        {"another character in the cell", [] { drawConsoleCell(200, 200, 'd', colour::White, colour::Black); }, {"d"}},
        {"a blank in the cell", [] { drawConsoleCell(200, 200, ' ', colour::White, colour::Black); }, {}},
        {"the cell again in another colour",
         [] { drawConsoleCell(200, 200, 'o', colour::Yellow, colour::Black); }, {"o"}},
        {"the cell again, white on white", [] { drawConsoleCell(200, 200, 'o', colour::White, colour::White); }, {}},
    };
    for (const Case& c : cases) {
        clearviewport();
        drawConsoleCell(200, 200, 'o', colour::White, colour::Black);
        ASSERT_EQ(lines(), Lines{"o"}) << c.what;
        c.draw();
        EXPECT_EQ(lines(), c.expected) << c.what;
    }
    // The same for a line of text.
    clearviewport();
    setcolor(colour::White);
    outtextxy(100, 100, "water");
    outtextxy(100, 100, "water");
    EXPECT_EQ(lines(), Lines{"water"});
}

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

TEST(ScreenText, BackFromTheListOnlyTheModesWordsAreSeen) {
    // The list's names stood where the map now is, much of it white water.
    for (const char* keys : {"x1list\n ", "x2list\n "}) {
        const auto waits = linesAtWaits(keys);
        ASSERT_GE(waits.size(), 2u) << keys;
        const Lines& list = waits[waits.size() - 2];
        EXPECT_EQ(list.size(), static_cast<std::size_t>(kWaterwayCount) + 1) << keys;
        const Lines& back = waits.back();
        ASSERT_EQ(back.size(), 3u) << keys << ::testing::PrintToString(back);
        EXPECT_EQ(back[1], "Type <list> to view the list of waterways.") << keys;
    }
}

TEST(ScreenText, ALongTypedLineShowsItsLastCellsWhole) {
    // Past 28 characters the echo scrolls: every cell is drawn again, most
    // with the character already in it.
    struct Case {
        const char* typed;
        const char* seen;
    };
    const Case cases[] = {
        {"lake of the woods lake of the woods", "the woods lake of the woods"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        {"lake of the woods lake of the woodsx<bs>", "the woods lake of the woods"},
        {"lake of the woods lake of the woods<bs><bs><bs><bs><bs><bs><bs><bs>", "lake of the woods lake of t"},
        {"abcdefghijklmnopqrstuvwxyz0123", "cdefghijklmnopqrstuvwxyz0123"},
    };
    for (const Case& c : cases) {
        const auto waits = linesAtWaits(std::string("x1") + c.typed);
        ASSERT_FALSE(waits.empty()) << c.typed;
        ASSERT_EQ(waits.back().size(), 4u) << c.typed << ::testing::PrintToString(waits.back());
        EXPECT_EQ(waits.back()[3], c.seen) << c.typed;
    }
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
