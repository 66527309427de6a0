// SPDX-License-Identifier: LGPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "map/waterway_catalogue.h"
#include "printed_spellings.h"
#include "seed_picking.h"
#include "map/waterway_descriptions.h"
#include "map_fixture.h"
#include "platform/graphics/colours.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/system/random.h"
#include "replay/replay.h"
#include "state/quiz_state.h"
#include "test_support.h"

namespace {

constexpr int kLakeErieX = 474, kLakeErieY = 350;

int pixel(const Framebuffer& pixels, int x, int y) { return pixels[y * kScreenWidth + x]; }

// The score line's light red pixels (rows 0..40) of `shown` are exactly
// those of `expected`, and there are plenty of them.
void expectSameScoreLine(const Framebuffer& shown, const Framebuffer& expected) {
    int red = 0;
    int wrong = 0;
    for (int y = 0; y <= 40; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool shownRed = pixel(shown, x, y) == 12;
            red += shownRed;
            wrong += shownRed != (pixel(expected, x, y) == 12);
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(wrong, 0);
}

std::vector<const ReplayFrame*> framesOf(const ReplayResult& result, FrameKind kind) {
    std::vector<const ReplayFrame*> frames;
    for (const auto& f : result.frames)
        if (f.kind == kind) frames.push_back(&f);
    return frames;
}

// True when the map area (rows 0..364) shows the fixture picture unchanged.
bool mapAreaIsPristine(const Framebuffer& pixels) {
    for (int y = 0; y <= FixtureMapDirectory::kBottom; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (pixel(pixels, x, y) != FixtureMapDirectory::colourAt(x, y)) return false;
    return true;
}

bool isMenu(const Framebuffer& pixels) { return countIn(pixels, 14, 100, 10, 291, 33) > 500; }

}  // namespace

class Modes : public ::testing::Test {
protected:
    FixtureMapDirectory mapDirectory;
};

TEST_F(Modes, FindModeShowsTheNameHighlightsAndRestores) {
    // title key, menu 1, the name, then the prompt's key: waits at the next turn.
    const ReplayRun run = replay("x1lake erie\nq", 1);
    const auto keyFrames = framesOf(run.result, FrameKind::Key);
    ASSERT_GE(keyFrames.size(), 14u);
    const Framebuffer& firstTurn = keyFrames[2]->pixels;  // waiting for the first character
    EXPECT_TRUE(mapAreaIsPristine(firstTurn));
    EXPECT_GT(countIn(firstTurn, 15, 130, 410, 510, 447), 300);  // the three instruction lines
    // At the key prompt: the name in the input panel, the lake yellow, the panel cleared.
    const Framebuffer& prompt = keyFrames[keyFrames.size() - 2]->pixels;
    EXPECT_EQ(pixel(prompt, kLakeErieX, kLakeErieY), colour::Yellow);
    EXPECT_EQ(countIn(prompt, colour::Yellow, 0, 0, 639, 364), 113);  // the disc of radius 6
    EXPECT_GT(countIn(prompt, 15, 175, 365, 475, 384), 20);    // "lake erie" in the small font
    EXPECT_GT(countIn(prompt, 15, 215, 450, 422, 457), 50);    // "Press any key to continue."
    EXPECT_EQ(countIn(prompt, 15, 100, 386, 214, 449), 0);     // instruction lines erased
    // After the key: painted back, the name erased, the next turn's instructions.
    const Framebuffer& next = keyFrames.back()->pixels;
    EXPECT_TRUE(mapAreaIsPristine(next));
    EXPECT_EQ(countIn(next, 15, 165, 365, 475, 384), 0);
    EXPECT_EQ(countIn(next, 15, 215, 450, 422, 457), 0);
    EXPECT_EQ(quizState().currentWaterway, 19);
    EXPECT_TRUE(framesOf(run.result, FrameKind::Pause).empty());
}

TEST_F(Modes, FindModeNotFoundMessageForOneSecond) {
    for (const std::string_view line : {"Lake erie", "lake erie ", "lake eriex", "", "END", "end ", "lists"}) {
        const ReplayRun run = replay("x1" + std::string(line) + "\n", 1);
        const auto pauses = framesOf(run.result, FrameKind::Pause);
        ASSERT_EQ(pauses.size(), 1u) << "[" << line << "]";
        EXPECT_EQ(pauses[0]->pauseMs, 1000u);
        EXPECT_GT(countIn(pauses[0]->pixels, 11, 90, 450, 537, 465), 300) << line;
        EXPECT_EQ(countIn(pauses[0]->pixels, colour::Yellow, 0, 0, 639, 364), 0);
        // The mode goes on: the next turn waits with the panels cleared again.
        EXPECT_TRUE(run.result.keysRanOut);
        const Framebuffer& next = run.result.frames.back().pixels;
        EXPECT_EQ(countIn(next, 11, 0, 386, 639, 475), 0);
        EXPECT_EQ(countIn(next, 15, 165, 365, 475, 384), 0);
        EXPECT_EQ(run.result.virtualMs, 1000u);
    }
}

TEST_F(Modes, EveryNameIsFound) {
    std::string keys = "x1";
    for (const auto name : waterwayNames) keys += std::string(name) + "\nq";
    const ReplayRun run = replay(keys, 1);
    EXPECT_TRUE(framesOf(run.result, FrameKind::Pause).empty());
    EXPECT_EQ(quizState().currentWaterway, kWaterwayCount - 1);
}

// The spellings maps print are found as the catalogue's entries, shown
// under the catalogue's name: the very screen its own name gives.
TEST_F(Modes, FindModeTakesThePrintedSpellings) {
    for (const auto& s : kPrintedSpellings) {
        const ReplayRun typed = replay("x1" + std::string(s.typed) + "\nq", 1);
        const ReplayRun named = replay("x1" + std::string(s.entry) + "\nq", 1);
        EXPECT_TRUE(framesOf(typed.result, FrameKind::Pause).empty()) << s.typed;  // no "MIS-SPELL" pause
        EXPECT_EQ(quizState().currentWaterway, waterwayIndexOf(s.entry).value());
        const auto a = framesOf(typed.result, FrameKind::Key), b = framesOf(named.result, FrameKind::Key);
        ASSERT_EQ(a.size(), b.size()) << s.typed;
        ASSERT_GE(a.size(), 2u);
        const Framebuffer& prompt = a[a.size() - 2]->pixels;
        EXPECT_GT(countIn(prompt, colour::Yellow, 0, 0, 639, 364), 20) << s.typed;
        EXPECT_TRUE(prompt == b[b.size() - 2]->pixels) << s.typed;  // highlight and the catalogue's name
    }
}

TEST_F(Modes, EndLeavesAtOnceAndListComesBackFresh) {
    for (const char mode : {'1', '2'}) {
        const ReplayRun toMenu = replay(std::string("x") + mode + "end\n", 1);
        EXPECT_TRUE(framesOf(toMenu.result, FrameKind::Pause).empty());
        EXPECT_TRUE(isMenu(toMenu.result.frames.back().pixels)) << mode;

        const ReplayRun viaList = replay(std::string("x") + mode + "list\n<esc>", 1);
        const auto keyFrames = framesOf(viaList.result, FrameKind::Key);
        const Framebuffer& list = keyFrames[keyFrames.size() - 2]->pixels;
        EXPECT_GT(countIn(list, 15, 70, 0, 330, 439), 1000);   // left column
        EXPECT_GT(countIn(list, 15, 350, 0, 639, 439), 1000);  // right column
        EXPECT_GT(countIn(list, 15, 200, 440, 560, 460), 100); // the bottom line
        // Escape on the list returns to the mode, freshly drawn, not the menu.
        const Framebuffer& again = keyFrames.back()->pixels;
        EXPECT_FALSE(isMenu(again));
        EXPECT_EQ(countIn(again, 15, 165, 365, 475, 384), 0);
        EXPECT_GT(countIn(again, 15, 130, 410, 510, 447), 300);
    }
}

TEST_F(Modes, NameModeRightAnswer) {
    const int asked = 19;  // lake erie
    const ReplayRun run = replay("x2lake erie\n", seedPicking(asked));
    const auto pauses = framesOf(run.result, FrameKind::Pause);
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0]->pauseMs, 2000u);
    EXPECT_GT(countIn(pauses[0]->pixels, 10, 200, 400, 423, 431), 500);  // "CORRECT"
    EXPECT_GT(countIn(pauses[0]->pixels, 12, 220, 20, 420, 27), 50);     // the new score line
    EXPECT_EQ(pixel(pauses[0]->pixels, kLakeErieX, kLakeErieY), colour::Yellow);
    EXPECT_EQ(quizState().score, 1);
    EXPECT_EQ(quizState().tries, 1);
}

TEST_F(Modes, NameModeWrongAnswers) {
    const int asked = 19;
    for (const std::string_view line : {"Lake erie", "lake erie ", "lake eriex", "", "lake huron"}) {
        const ReplayRun run = replay("x2" + std::string(line) + "\n", seedPicking(asked));
        EXPECT_TRUE(framesOf(run.result, FrameKind::Pause).empty());
        const Framebuffer& verdict = run.result.frames.back().pixels;  // waiting at the key prompt
        EXPECT_GT(countIn(verdict, 9, 5, 400, 470, 425), 300) << line;   // "WRONG:The waterway is lake erie"
        EXPECT_GT(countIn(verdict, 11, 100, 430, 460, 437), 200) << line;  // the advice line
        EXPECT_GT(countIn(verdict, 15, 215, 450, 422, 457), 50) << line;   // the prompt
        EXPECT_EQ(quizState().score, 0);
        EXPECT_EQ(quizState().tries, 1);
    }
}

TEST_F(Modes, NameModeTakesThePrintedSpellingsAndTheCataloguesNames) {
    const struct {
        std::string_view asked;
        std::string_view typed;
        bool right;
    } cases[] = {
        {"laird river", "liard river", true},
        {"laird river", "laird river", true},
        {"athabaska river", "athabasca river", true},
        {"athabaska river", "athabaska river", true},
        {"lake athabaska", "lake athabasca", true},
        {"lake athabaska", "lake athabaska", true},
        {"lake athabaska", "athabasca river", false},  // a spelling of another entry
        {"athabaska river", "lake athabasca", false},
        {"laird river", "Liard river", false},
    };
    for (const auto& c : cases) {
        const ReplayRun run = replay("x2" + std::string(c.typed) + "\n", seedPicking(waterwayIndexOf(c.asked).value()));
        const auto pauses = framesOf(run.result, FrameKind::Pause);
        EXPECT_EQ(quizState().score, c.right ? 1 : 0) << c.typed;
        EXPECT_EQ(quizState().tries, 1) << c.typed;
        if (c.right) {
            ASSERT_EQ(pauses.size(), 1u) << c.typed;
            EXPECT_GT(countIn(pauses[0]->pixels, 10, 200, 400, 423, 431), 500) << c.typed;  // "CORRECT"
        } else {
            EXPECT_TRUE(pauses.empty()) << c.typed;
            // "WRONG:The waterway is ..." names the catalogue's entry.
            EXPECT_GT(countIn(run.result.frames.back().pixels, 9, 5, 400, 470, 425), 300) << c.typed;
        }
    }
}

// The waterway asked at each key wait of a run.
std::vector<int> waterwaysAsked(std::string_view keys, std::int64_t seed) {
    std::vector<int> asked;
    ReplayOptions options;
    options.seed = seed;
    testing::internal::CaptureStdout();
    runReplay(parseKeyScript(keys), options, [&](const CapturedFrame& frame) {
        if (frame.kind == FrameKind::Key) asked.push_back(quizState().currentWaterway);
    });
    testing::internal::GetCapturedStdout();
    return asked;
}

TEST_F(Modes, NameModeListAsksTheSameWaterwayWithTheCountsKept) {
    // A wrong answer, then at the next turn "list" and a key on the list.
    const std::string_view keys = "x2wrong\nklist\nk";
    const ReplayRun run = replay(keys, 7);
    EXPECT_EQ(quizState().score, 0);
    EXPECT_EQ(quizState().tries, 1);
    const Framebuffer& again = run.result.frames.back().pixels;  // the fresh mode's first turn
    EXPECT_EQ(countIn(again, 12, 0, 0, 639, 40), 0);  // no score line until the next verdict
    EXPECT_GT(countIn(again, 15, 130, 410, 510, 447), 300);
    // Key waits: title, menu, "wrong\n" (6), the verdict's prompt, then the
    // second turn's "list\n" (from wait 9), the list's key, and the fresh turn.
    const auto asked = waterwaysAsked(keys, 7);
    ASSERT_EQ(asked.size(), 16u);
    EXPECT_EQ(asked[15], asked[9]);
}

TEST_F(Modes, NameModeCommandsAreNeverCountedAndTheMenuResetsTheCounts) {
    struct Case {
        std::string_view keys;
        int score, tries;
    };
    const int asked = 19;
    const Case cases[] = {
        {"x2list\nk", 0, 0},
        {"x2lake erie\nlist\nk", 1, 1},
        {"x2wrong\nkend\n2", 0, 0},
        {"x2wrong\nkend\n2wrong\n", 0, 1},
        {"x2lake erie\nend\n2", 0, 0},
        {"x2lake erie\nend\n2wrong\n", 0, 1},
    };
    for (const Case& c : cases) {
        replay(c.keys, seedPicking(asked));
        EXPECT_EQ(quizState().score, c.score) << c.keys;
        EXPECT_EQ(quizState().tries, c.tries) << c.keys;
    }
}

// What a player who cannot see the map is told at each key wait: the
// description of the waterway highlighted while its question is asked,
// nothing once the answer is in.
TEST_F(Modes, NameModeDescribesTheHighlightedWaterwayWhileItAsks) {
    std::vector<std::string> told;
    std::vector<int> asked;
    ReplayOptions options;
    options.seed = 7;
    testing::internal::CaptureStdout();
    runReplay(parseKeyScript("x2wrong\nklist\nkend\n"), options, [&](const CapturedFrame& frame) {
        if (frame.kind != FrameKind::Key) return;
        told.emplace_back(frame.description);
        asked.push_back(quizState().currentWaterway);
    });
    testing::internal::GetCapturedStdout();
    // Title, menu; "wrong\n" (6 waits); the verdict's prompt; "list\n" (5);
    // the list; back in the mode, "end\n" (4); the menu.
    ASSERT_EQ(told.size(), 20u);
    const auto describing = [&](std::size_t wait) {
        return std::string(waterwayDescriptions[static_cast<std::size_t>(asked[wait])]);
    };
    std::vector<std::string> expected = {"", ""};
    expected.insert(expected.end(), 6, describing(2));
    expected.push_back("");
    expected.insert(expected.end(), 5, describing(9));
    expected.push_back("");
    expected.insert(expected.end(), 4, describing(9));
    expected.push_back("");
    EXPECT_EQ(told, expected);
    EXPECT_NE(describing(2), describing(9));  // the seed's first two picks differ
}

TEST_F(Modes, NoDescriptionDuringAVerdictOrInFindMode) {
    const ReplayRun right = replay("x2lake erie\n", seedPicking(19));
    const auto pauses = framesOf(right.result, FrameKind::Pause);
    ASSERT_EQ(pauses.size(), 1u);  // CORRECT
    EXPECT_EQ(pauses[0]->description, "");
    EXPECT_EQ(right.result.frames[3].description, waterwayDescriptions[19]);  // typing the answer
    const ReplayRun find = replay("x1lake erie\nlist\nkend\n", 1);
    ASSERT_GT(find.result.frames.size(), 10u);
    for (const ReplayFrame& frame : find.result.frames) EXPECT_EQ(frame.description, "");
}

TEST_F(Modes, NameModeAsksEveryWaterwayOverManyTurns) {
    std::string keys = "x2";
    for (int turn = 0; turn < 3000; ++turn) keys += "\nk";
    const auto asked = waterwaysAsked(keys, 4242);
    const std::set<int> distinct(asked.begin() + 2, asked.end());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kWaterwayCount));
    EXPECT_EQ(*distinct.begin(), 0);
    EXPECT_EQ(*distinct.rbegin(), kWaterwayCount - 1);
}

// The waterway asked at each name-mode turn: the one current at the first
// key wait of the turn, given where the turns start among the key waits.
std::vector<int> turnsAsked(const std::vector<int>& asked, std::size_t firstTurnWait, std::size_t turns) {
    constexpr std::size_t kWaitsPerWrongTurn = 7;  // "wrong\n" and the verdict's prompt
    std::vector<int> picks;
    for (std::size_t turn = 0; turn < turns; ++turn) picks.push_back(asked.at(firstTurnWait + turn * kWaitsPerWrongTurn));
    return picks;
}

TEST_F(Modes, NameModeAfterTheListGoesOnPickingAfresh) {
    constexpr std::size_t kTurns = 6;
    std::string wrongTurns;
    for (std::size_t turn = 0; turn < kTurns; ++turn) wrongTurns += "wrong\nk";
    const std::int64_t seed = 7;
    // Without the list the turns ask p1, p2, p3, ...; with "list" at the
    // first turn, p1 comes back once after the list and then p2, p3, ...
    const auto plain = turnsAsked(waterwaysAsked("x2" + wrongTurns, seed), 2, kTurns);
    const auto viaList = turnsAsked(waterwaysAsked("x2list\nk" + wrongTurns, seed), 8, kTurns);
    ASSERT_NE(plain[0], plain[1]);  // the seed's first two picks differ
    EXPECT_EQ(viaList, plain);
}

TEST_F(Modes, NameModeScoreLineShowsOnlyTheNewCounts) {
    // Two verdicts: the second must leave exactly "SCORE = 0 NO. TRIED = 2"
    // in light red, the first line's digits whited out (the fixture's
    // ocean is white there).
    const ReplayRun run = replay("x2wrong\nkwrong\nk", 7);
    const Framebuffer shown = run.result.finalPixels;
    ASSERT_NE(openHeadlessScreen(), nullptr);
    setcolor(15);
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, kScreenWidth - 1, 40);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(12);
    outtextxy(220, 20, "SCORE = 0 NO. TRIED = 2");
    const Framebuffer& expected = screenPixels();
    expectSameScoreLine(shown, expected);
    closegraph();
    installDisplayBackend(nullptr);
}

// The counts are 16 bits, as on the PC: one more right answer after 32,767
// of them shows and keeps -32,768 for both.
TEST_F(Modes, NameModeCountsWrapPast32767) {
    const int asked = 19;
    ReplayOptions options;
    options.keepFrames = true;
    options.seed = seedPicking(asked);
    int keyWaits = 0;
    testing::internal::CaptureStdout();
    const ReplayResult result = runReplay(parseKeyScript("x2lake erie\n"), options, [&](const CapturedFrame& frame) {
        // The first turn's first key wait (after the title's and the
        // menu's): as if 32,767 answers, all right, had been given.
        if (frame.kind == FrameKind::Key && ++keyWaits == 3) {
            quizState().score = 32767;
            quizState().tries = 32767;
        }
    });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(quizState().score, -32768);
    EXPECT_EQ(quizState().tries, -32768);
    const auto pauses = framesOf(result, FrameKind::Pause);
    ASSERT_EQ(pauses.size(), 1u);  // CORRECT
    const Framebuffer shown = pauses[0]->pixels;

    // The light red pixels of the score line are exactly those of the new line.
    ASSERT_NE(openHeadlessScreen(), nullptr);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(12);
    outtextxy(220, 20, "SCORE = -32768 NO. TRIED = -32768");
    const Framebuffer expected = screenPixels();
    closegraph();
    installDisplayBackend(nullptr);
    expectSameScoreLine(shown, expected);
}
