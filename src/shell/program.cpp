// SPDX-License-Identifier: LGPL-3.0-or-later
#include "shell/program.h"

#include "modes/find_mode.h"
#include "modes/name_mode.h"
#include "modes/waterway_list.h"
#include "platform/system/clock.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/system/random.h"
#include "screenkit/screenkit.h"
#include "shell/title_screens.h"

namespace {

// Prepares the state, random seed and graphics, then moves between screens until the farewell ends
// the process. Menu and modes each return the screen to show next, and the loop dispatches on it.
// The menu and the key reading communicate through lastKey in the shared quiz state.
constexpr int kKeyFindMode = 49;  // "1"
constexpr int kKeyNameMode = 50;  // "2"

// One pass of the menu: resets the counts, draws the menu and waits for 1, 2
// or Escape. Returns the screen chosen.
Screen runMenu() {
    QuizState& state = quizState();
    state.score = 0;
    state.tries = 0;
    state.keepCurrent = false;
    // The full stop is none of the three menu keys, so the loop below must read a fresh key. A "1"
    // left over from an earlier screen would otherwise choose a mode at once.
    state.lastKey = kFullStopKey;
    drawMenuScreen();
    while (state.lastKey != kKeyFindMode && state.lastKey != kKeyNameMode && state.lastKey != kKeyEscape)
        state.lastKey = static_cast<std::int16_t>(readKey());
    if (state.lastKey == kKeyFindMode) return Screen::FindMode;
    if (state.lastKey == kKeyNameMode) return Screen::NameMode;
    return Screen::Farewell;
}

// Runs screens from `first` until one ends the process.
[[noreturn]] void runScreenLoop(Screen first) {
    Screen current = first;
    Screen listAskedBy = Screen::FindMode;
    for (;;) {
        switch (current) {
            case Screen::Title:
                showTitleScreen();
                current = Screen::Menu;
                break;
            case Screen::Menu:
                current = runMenu();
                break;
            case Screen::FindMode:
            case Screen::NameMode: {
                const Screen mode = current;
                current = mode == Screen::FindMode ? runFindMode() : runNameMode();
                // Remembers which mode asked for the list, so that leaving the list resumes that
                // mode and not the menu.
                if (current == Screen::ListScreen) listAskedBy = mode;
                break;
            }
            case Screen::ListScreen:
                showWaterwayList();
                current = listAskedBy;
                break;
            case Screen::Farewell:
                // Needs no break, as showFarewell is declared never to return.
                showFarewell();
        }
    }
}

}  // namespace

void runProgram(Language language) {
    // The state is a static that outlives a run, so it is reset here. The language must be set
    // after this line, or the reset would put it back to English.
    quizState() = QuizState{};
    quizState().language = language;
    textCursor() = TextCursor{};
    // Keeps the low 16 bits of the seconds, so seeds repeat after 65536 seconds, about 18 hours.
    const auto startTime = static_cast<std::uint16_t>(calendarSeconds() & 0xFFFF);
    seedRandom(startTime);
    displayBackend().clearTextConsole();
    int graphDriver = DETECT;
    int graphMode = 0;
    initgraph(&graphDriver, &graphMode, "");
    runScreenLoop(Screen::Title);
}
