/*
 * Draws the map once, then loops over prompt, typed line and verdict until a line names another
 * screen. The line and the index of the waterway found pass through the shared quizState(), so
 * readAnswerLine must run before handleFindLine, which sets currentWaterway before it calls
 * showFoundWaterway. An optional Screen carries the decision back: a value ends the loop, nullopt
 * asks again.
 */
#include "modes/find_mode.h"

#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "map/waterway_highlighter.h"
#include "map/waterway_spellings.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/graphics.h"
#include "screenkit/screenkit.h"

namespace {

void showFoundWaterway() {
    const int index = quizState().currentWaterway;
    settextstyle(SMALL_FONT, HORIZ_DIR, 7);
    clearInputPanel();
    setcolor(colour::White);
    printLineAt(175, 363, "%s", std::string_view(waterwayNames[index]));
    drawWaterway(index, DrawPass::Highlight);
    clearMessagePanel();
    pressAnyKeyPrompt();
    clearInputPanel();
    // Painted back only after the key press, so the highlight stays up while the player looks; the
    // loop never redraws the map.
    drawWaterway(index, DrawPass::Restore);
}

// Judges answerLine once: shows the waterway found, the not-found message,
// or ends the mode. Returns the screen to go to, or nullopt to go on.
std::optional<Screen> handleFindLine() {
    QuizState& state = quizState();
    const std::string_view answer = state.answer();
    if (answer == "list") return Screen::ListScreen;
    // "liard river" gives the index of "laird river", so the panel then shows the catalogue's
    // spelling.
    if (const std::optional<int> found = waterwayAnswered(answer)) {
        state.currentWaterway = static_cast<std::int16_t>(*found);
        showFoundWaterway();
        clearInputPanel();
        return std::nullopt;
    }
    if (answer == "end") return Screen::Menu;
    clearMessagePanel();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    setcolor(colour::LightCyan);
    printLineAt(90, 450, "MIS-SPELL or NOT A waterway.");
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
        // Set again on each round, because a found name and a miss both leave a larger text size
        // behind.
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        setcolor(colour::White);
        printLineAt(130, 410, "Type the NAME of the waterway you want to find.");
        printLineAt(135, 420, "Type <list> to view the list of waterways.");
        printLineAt(240, 440, "Type END to exit");
        readAnswerLine();
        // Only the exact line "end" (Menu) or "list" leaves the mode.
        if (const std::optional<Screen> next = handleFindLine()) return *next;
    }
}
