// SPDX-License-Identifier: LGPL-3.0-or-later
#include "modes/name_mode.h"

#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "map/waterway_french_names.h"
#include "map/waterway_descriptions.h"
#include "map/waterway_french_descriptions.h"
#include "map/waterway_highlighter.h"
#include "map/waterway_spellings.h"
#include "platform/system/clock.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "platform/system/random.h"
#include "platform/graphics/screen_text.h"
#include "screenkit/screenkit.h"

void showScoreLine(bool answerRight) {
    QuizState& state = quizState();
    setcolor(colour::White);
    printPlaced(screenTexts().scoreLine, int{state.score}, int{state.tries});
    ++state.tries;
    if (answerRight) ++state.score;
    setcolor(colour::LightRed);
    printPlaced(screenTexts().scoreLine, int{state.score}, int{state.tries});
}

namespace {

constexpr int kMessagePanelInnerRight = 638;  // inside the panel's frame

void announceCorrect() {
    showScoreLine(true);
    clearMessagePanel();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 4);
    setcolor(colour::LightGreen);
    printPlaced(screenTexts().correct);
    pauseMilliseconds(2000);
    clearMessagePanel();
}

void announceWrong() {
    showScoreLine(false);
    clearMessagePanel();
    const QuizState& state = quizState();
    const ScreenTexts& texts = screenTexts();
    const std::string_view name = waterwayNamesIn(state.language)[static_cast<std::size_t>(state.currentWaterway)];
    // A long name is drawn smaller rather than past the panel's right edge.
    const int size = smallFontSizeToFit(7, kMessagePanelInnerRight - texts.wrong.x, texts.wrong.text, name);
    settextstyle(SMALL_FONT, HORIZ_DIR, size);
    setcolor(colour::LightBlue);
    printPlaced(texts.wrong, name);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(colour::LightCyan);
    printPlaced(texts.wrongAdvice);
    pressAnyKeyPrompt();
    clearMessagePanel();
}

}  // namespace

std::optional<Screen> playNameTurn() {
    QuizState& state = quizState();
    if (!state.keepCurrent) state.currentWaterway = static_cast<std::int16_t>(nextRandom() % kWaterwayCount);
    state.keepCurrent = false;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(colour::White);
    const ScreenTexts& texts = screenTexts();
    printPlaced(texts.nameInstruction);
    printPlaced(texts.nameListInstruction);
    printPlaced(texts.nameEndInstruction);
    clearInputPanel();
    drawWaterway(state.currentWaterway, DrawPass::Highlight);
    // The highlight in words, for a player who cannot see it; the question
    // leaves the screen with the answer (a verdict, the list or the menu).
    const auto& descriptions =
        state.language == Language::French ? frenchWaterwayDescriptions : waterwayDescriptions;
    announceDescription(descriptions[static_cast<std::size_t>(state.currentWaterway)]);
    readAnswerLine();
    announceDescription({});
    const std::string_view answer = state.answer();
    // "end" leaves at once, without painting the waterway back: the menu
    // clears the screen anyway.
    if (isEndCommand(answer)) return Screen::Menu;
    if (isListCommand(answer)) {
        state.keepCurrent = true;
        return Screen::ListScreen;
    }
    if (waterwayAnswered(answer, state.language) == int{state.currentWaterway})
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
