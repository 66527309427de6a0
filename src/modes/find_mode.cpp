// SPDX-License-Identifier: LGPL-3.0-or-later
#include "modes/find_mode.h"

#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "map/waterway_french_names.h"
#include "map/waterway_highlighter.h"
#include "map/waterway_spellings.h"
#include "platform/system/clock.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "screenkit/screenkit.h"

namespace {

constexpr int kFoundNameX = 175;
constexpr int kInputPanelRight = 475;

void showFoundWaterway() {
    const int index = quizState().currentWaterway;
    const std::string_view name = waterwayNamesIn(quizState().language)[static_cast<std::size_t>(index)];
    // The name stands in the input panel: a longer (French) name is drawn
    // smaller rather than past the panel's right edge.
    const int size = smallFontSizeToFit(7, kInputPanelRight - kFoundNameX, "%s", name);
    settextstyle(SMALL_FONT, HORIZ_DIR, size);
    clearInputPanel();
    setcolor(colour::White);
    printLineAt(kFoundNameX, 363, "%s", name);
    drawWaterway(index, DrawPass::Highlight);
    clearMessagePanel();
    pressAnyKeyPrompt();
    clearInputPanel();
    drawWaterway(index, DrawPass::Restore);
}

// Judges answerLine once: shows the waterway found, the not-found message,
// or ends the mode. Returns the screen to go to, or nullopt to go on.
std::optional<Screen> handleFindLine() {
    QuizState& state = quizState();
    const std::string_view answer = state.answer();
    if (isListCommand(answer)) return Screen::ListScreen;
    if (const std::optional<int> found = waterwayAnswered(answer, state.language)) {
        state.currentWaterway = static_cast<std::int16_t>(*found);
        showFoundWaterway();
        clearInputPanel();
        return std::nullopt;
    }
    if (isEndCommand(answer)) return Screen::Menu;
    clearMessagePanel();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    setcolor(colour::LightCyan);
    printPlaced(screenTexts().notFound);
    pauseMilliseconds(1000);
    clearInputPanel();
    clearMessagePanel();
    return std::nullopt;
}

}  // namespace

Screen runFindMode() {
    clearviewport();
    drawMapPicture();
    clearInputPanel();
    for (;;) {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        setcolor(colour::White);
        const ScreenTexts& texts = screenTexts();
        printPlaced(texts.findInstruction);
        printPlaced(texts.findListInstruction);
        printPlaced(texts.findEndInstruction);
        readAnswerLine();
        // Only the exact line "end" (Menu) or "list" leaves the mode.
        if (const std::optional<Screen> next = handleFindLine()) return *next;
    }
}
