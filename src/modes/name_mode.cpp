/*
 * Plays quiz turns on a map drawn once, until a turn returns a screen to go to. A turn highlights
 * one waterway, reads a line and compares the index that line names with the one highlighted; the
 * verdict updates the score before the waterway is painted back. The index, keepCurrent and the
 * counts live in quizState(), so they carry over from one turn to the next.
 */
#include "modes/name_mode.h"

#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "map/waterway_descriptions.h"
#include "map/waterway_highlighter.h"
#include "map/waterway_spellings.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/screen_text.h"
#include "screenkit/screenkit.h"

void showScoreLine(bool answerRight) {
    QuizState& state = quizState();
    setcolor(colour::White);
    // Must come before the counts change, as it repeats the old text in the same place. With score
    // 3 of 4 tried, a wrong answer prints 3 and 4 in white, then 3 and 5 in light red.
    printLineAt(220, 20, "SCORE = %d NO. TRIED = %d", int{state.score}, int{state.tries});
    ++state.tries;
    if (answerRight) ++state.score;
    setcolor(colour::LightRed);
    printLineAt(220, 20, "SCORE = %d NO. TRIED = %d", int{state.score}, int{state.tries});
}

namespace {

void announceCorrect() {
    showScoreLine(true);
    clearMessagePanel();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 4);
    setcolor(colour::LightGreen);
    printLineAt(200, 400, "CORRECT");
    pauseMilliseconds(2000);
    clearMessagePanel();
}

void announceWrong() {
    showScoreLine(false);
    clearMessagePanel();
    settextstyle(SMALL_FONT, HORIZ_DIR, 7);
    setcolor(colour::LightBlue);
    printLineAt(5, 400, "WRONG:The waterway is %s", std::string_view(waterwayNames[quizState().currentWaterway]));
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(colour::LightCyan);
    printLineAt(100, 430, "Input is MISSPELLED or it is NOT A waterway.");
    pressAnyKeyPrompt();
    clearMessagePanel();
}

}  // namespace

std::optional<Screen> playNameTurn() {
    QuizState& state = quizState();
    if (!state.keepCurrent) state.currentWaterway = static_cast<std::int16_t>(nextRandom() % kWaterwayCount);
    // Holds for one turn only; the next one picks at random again unless "list" sets it once more.
    state.keepCurrent = false;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(colour::White);
    printLineAt(130, 410, "Type the NAME of the highlighted waterway.");
    printLineAt(130, 420, "Type <list> to view the list of waterways.");
    printLineAt(240, 440, "Type END to exit");
    clearInputPanel();
    drawWaterway(state.currentWaterway, DrawPass::Highlight);
    // The highlight in words, for a player who cannot see it; the question
    // leaves the screen with the answer (a verdict, the list or the menu).
    announceDescription(waterwayDescriptions[static_cast<std::size_t>(state.currentWaterway)]);
    readAnswerLine();
    announceDescription({});
    const std::string_view answer = state.answer();
    // "end" leaves at once, without painting the waterway back: the menu
    // clears the screen anyway.
    if (answer == "end") return Screen::Menu;
    if (answer == "list") {
        // The next turn asks the same waterway again, and no try is counted, since showScoreLine
        // has not run.
        state.keepCurrent = true;
        return Screen::ListScreen;
    }
    // Text that names no waterway gives nullopt, which equals no index, so it is judged wrong just
    // like another waterway's name.
    if (waterwayAnswered(answer) == int{state.currentWaterway})
        announceCorrect();
    else
        announceWrong();
    drawWaterway(state.currentWaterway, DrawPass::Restore);
    return std::nullopt;
}

Screen runNameMode() {
    clearviewport();
    drawMapPicture();
    clearInputPanel();
    // Only the exact line "end" (Menu) or "list" leaves the mode.
    for (;;)
        if (const std::optional<Screen> next = playNameTurn()) return *next;
}
