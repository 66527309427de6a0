// SPDX-License-Identifier: LGPL-3.0-or-later
#include <string>

#include "platform/graphics/graphics_access.h"
#include "screenkit/screenkit.h"
#include "state/quiz_state.h"
#include "test_support.h"

using ScreenKit = HeadlessScreen;

// The step is 8 * size + 2, so size 3 moves y by 26, from 40 to 66 and then 92, while x stays at
// the margin.
TEST_F(ScreenKit, PrintAtStepsByTheFontHeightPlusTwo) {
    for (const auto& [size, step] : {std::pair{1, 10}, {2, 18}, {3, 26}, {4, 34}}) {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
        // Taken by reference, so the assignment below resets the shared cursor, which the previous
        // size left further down.
        TextCursor& cursor = textCursor();
        cursor = {30, 40};
        printAt(cursor.x, cursor.y, "H");
        EXPECT_EQ(cursor.y, 40 + step);
        printAt(cursor.x, cursor.y, "H");
        EXPECT_EQ(cursor.y, 40 + 2 * step);
        EXPECT_EQ(cursor.x, 30);
    }
}

TEST_F(ScreenKit, PrintAtFormatsNumbersAndTexts) {
    std::int16_t x = 0;
    std::int16_t y = 0;
    // The return value is the length of the formatted text, so each expected number is a character
    // count.
    EXPECT_EQ(printAt(x, y, "Press any key to continue."), 26);
    EXPECT_EQ(printAt(x, y, "SCORE = %d NO. TRIED = %d", 3, -7), 24);
    EXPECT_EQ(printAt(x, y, "WRONG:The waterway is %s", std::string_view("lake erie")), 31);
    // A 16-bit field shows as one: 40000 wraps to a negative number.
    EXPECT_EQ(printAt(x, y, "%d", 40000), 6);
    // The line buffer holds 139 characters.
    const std::string longText(300, 'x');
    // The count is of the characters kept, not of the 300 asked for.
    EXPECT_EQ(printAt(x, y, "%s", std::string_view(longText)), 139);
}

TEST_F(ScreenKit, PrintedTextIsDrawnAtTheCursorInTheCurrentColour) {
    setcolor(12);
    printLineAt(100, 50, "H");
    EXPECT_GT(countColour(12, 100, 50, 107, 57), 0);
    // At size 1 the letter fills an 8x8 cell, 100 to 107 by 50 to 57; equal counts show that
    // nothing was drawn outside it.
    EXPECT_EQ(countColour(12), countColour(12, 100, 50, 107, 57));
}

TEST_F(ScreenKit, ClearMessagePanelLeavesFrameAndBlackInterior) {
    setfillstyle(SOLID_FILL, 14);
    bar(0, 380, 639, 479);
    // Leaves text in several colours in the panel, so a clear that only handled one of them would
    // be caught.
    for (const int colour : {1, 9, 11, 12, 15}) {
        setcolor(colour);
        printLineAt(10 + colour * 20, 400, "TEXT");
    }
    clearMessagePanel();
    EXPECT_EQ(countColour(0, 1, 386, 638, 475), 638 * 90);
    // Two rows of 640 and two sides of 90 make a frame one pixel thick. Together with the 638 * 90
    // black pixels inside, that accounts for the whole 640 by 92 area, so no old colour can
    // remain.
    EXPECT_EQ(countColour(7, 0, 385, 639, 476), 2 * 640 + 2 * 90);
    EXPECT_EQ(getpixel(0, 384), 14);  // outside the frame untouched
    EXPECT_EQ(getcolor(), 7);
    EXPECT_EQ(getFillColour(), 0);
}

TEST_F(ScreenKit, ClearInputPanelBlackensExactlyThePanel) {
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, 639, 479);
    clearInputPanel();
    EXPECT_EQ(countColour(0), 311 * 20);
    // Bounds are inclusive: 165 to 475 is 311 columns and 365 to 384 is 20 rows. The same count
    // over the whole screen means no black outside the panel.
    EXPECT_EQ(countColour(0, 165, 365, 475, 384), 311 * 20);
    EXPECT_EQ(getcolor(), 0);
}

TEST_F(ScreenKit, PromptWaitsStoresTheKeyAndErasesItself) {
    addKeys("q");
    pressAnyKeyPrompt();
    EXPECT_EQ(quizState().lastKey, 'q');
    EXPECT_EQ(countColour(15), 0);
    EXPECT_EQ(getcolor(), 0);
    EXPECT_EQ(textCursor().x, 215);
    // The cursor ends one size 1 step of ten rows below the prompt's own row, 450, although the
    // prompt has been erased.
    EXPECT_EQ(textCursor().y, 460);
}

TEST_F(ScreenKit, AFunctionKeyGivesZeroThenItsScanCode) {
    addKeys("<f1><up>");
    pressAnyKeyPrompt();
    EXPECT_EQ(quizState().lastKey, 0);
    // The prompt takes a single code, so the second half of F1 stays queued for whoever reads
    // next.
    EXPECT_EQ(readKey(), 59);
    EXPECT_EQ(readKey(), 0);
    EXPECT_EQ(readKey(), 72);
}

class AnswerLine : public HeadlessScreen {
protected:
    // Scripts end with "\n", since Enter is what finishes the line. The answer is returned as a
    // copy, so a later line cannot change it.
    std::string typeLine(std::string_view keys) {
        addKeys(keys);
        readAnswerLine();
        return std::string(quizState().answer());
    }
};

TEST_F(AnswerLine, EditingAndStoring) {
    struct Case {
        std::string_view keys;
        std::string_view stored;
    };
    // Case and trailing spaces are stored as typed, and Backspace on an empty line does nothing.
    // F5 and Left send a zero and then a code that is also a printable character (0x3F is '?',
    // 0x4B is 'K'), so both codes must be dropped together.
    const Case cases[] = {
        {"lake erie\n", "lake erie"},
        {"\n", ""},
        {"Lake Erie \n", "Lake Erie "},
        {"laje<bs><bs>ke erie\n", "lake erie"},
        {"<bs><bs>ab\n", "ab"},
        {"a<f5><left>b<esc><tab>c\n", "abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(typeLine(c.keys), c.stored) << c.keys;
}

TEST_F(AnswerLine, StoresAtMost79Characters) {
    const std::string typed(100, 'k');
    EXPECT_EQ(typeLine(typed + "\n"), std::string(79, 'k'));
    // Characters past the 79th are dropped as they arrive, not held back, so one Backspace removes
    // the 79th k and z takes its place.
    EXPECT_EQ(typeLine(typed + "<bs>z\n"), std::string(78, 'k') + "z");
}

TEST_F(AnswerLine, EchoStaysInsideTheInputPanelAndIsErasedByIt) {
    // The echo shows 28 cells: 24 leaves room, 28 fills it, 29 is the first length to scroll and
    // 79 is the longest line stored.
    for (const std::size_t length : {24u, 28u, 29u, 79u}) {
        clearviewport();
        typeLine(std::string(length, 'w') + "\n");
        const int echoed = countColour(kEchoColour);
        EXPECT_GT(echoed, 0);
        EXPECT_EQ(countColour(kEchoColour, 165, 365, 475, 384), echoed) << length;
        clearInputPanel();
        // The screen was cleared before typing, so an entirely black screen here means the panel
        // clear removed the whole echo.
        EXPECT_EQ(countColour(0), kScreenWidth * kScreenHeight) << length;
    }
}

TEST_F(AnswerLine, LongLinesShowTheirLastCharactersAndBackspaceScrollsBack) {
    typeLine(std::string(27, 'a') + "bc" + "\n");
    // 29 characters: the first 'a' has scrolled off and the 'c' is in the last cell.
    const Framebuffer scrolled = screenPixels();
    clearviewport();
    typeLine(std::string(26, 'a') + "bc" + "\n");
    // The last 28 of 29 characters are 26 a's and "bc", so typing just those must give the same
    // picture.
    EXPECT_EQ(screenPixels(), scrolled);
    clearviewport();
    typeLine(std::string(27, 'a') + "bc<bs>\n");
    const Framebuffer back = screenPixels();
    clearviewport();
    typeLine(std::string(27, 'a') + "b\n");
    // Backspace leaves 28 characters, which fit again, so the scrolled-off first 'a' has to come
    // back.
    EXPECT_EQ(screenPixels(), back);
}

// Backspace back to an empty line leaves no letter on the screen: the
// panel is as it was before anything was typed, however long the line had
// grown, and a line typed after it shows only itself.
TEST_F(AnswerLine, BackspaceBackToAnEmptyLineClearsTheEcho) {
    auto backspaces = [](int count) {
        std::string keys;
        for (int i = 0; i < count; ++i) keys += "<bs>";
        return keys;
    };
    struct Case {
        std::string typed;
        std::string sameAs;  // typed on a fresh screen, shows the same
    };
    // The cases cover one Backspace too many, a line that exactly fills the 28 cells, one that has
    // scrolled, and typing again after emptying the line.
    const Case cases[] = {
        {"a" + backspaces(1), ""},
        {"ab" + backspaces(2), ""},
        {"ab" + backspaces(3), ""},
        {"lake" + backspaces(4), ""},
        {std::string(28, 'w') + backspaces(28), ""},
        {std::string(31, 'w') + backspaces(31), ""},
        {"a" + backspaces(1) + "b", "b"},
        {"xy" + backspaces(2) + "erie", "erie"},
    };
    for (const Case& c : cases) {
        clearviewport();
        typeLine(c.sameAs + "\n");
        const Framebuffer expected = screenPixels();
        clearviewport();
        typeLine(c.typed + "\n");
        // Comparing inside EXPECT_TRUE keeps a failure to the two lines named here, without
        // printing both framebuffers.
        EXPECT_TRUE(screenPixels() == expected) << c.typed << " does not show as " << c.sameAs;
        if (c.sameAs.empty()) {
            // The comparison alone would pass if both runs left the same stray pixels, so an empty
            // line is also checked for having no echo colour at all.
            EXPECT_EQ(countColour(kEchoColour), 0) << c.typed;
        }
    }
}
