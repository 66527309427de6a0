/*
 * Shows the waterway names in two columns on a cleared screen and waits for a key before
 * returning.
 */
#include "modes/waterway_list.h"

#include "map/waterway_catalogue.h"
#include "platform/colours.h"
#include "platform/graphics.h"
#include "screenkit/screenkit.h"

namespace {

// An index, not a count: names 0 to 25 make 26 rows on the left, and the right column starts at
// 26.
constexpr int kLeftColumnLast = 25;

}  // namespace

void showWaterwayList() {
    clearviewport();
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    setcolor(colour::White);
    TextCursor& cursor = textCursor();
    cursor.y = 0;
    for (int k = 0; k <= kLeftColumnLast; ++k) {
        cursor.x = 70;
        printAt(cursor.x, cursor.y, "%s", std::string_view(waterwayNames[k]));
    }
    // Back to the top for the right column; the loops set only x and leave the step down to
    // printAt.
    cursor.y = 0;
    for (int k = kLeftColumnLast + 1; k < kWaterwayCount; ++k) {
        cursor.x = 350;
        printAt(cursor.x, cursor.y, "%s", std::string_view(waterwayNames[k]));
    }
    printLineAt(200, 440, "PRESS A KEY TO RETURN TO MAP");
    readKey();
    clearInputPanel();
}
