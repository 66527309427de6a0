// SPDX-License-Identifier: LGPL-3.0-or-later
#include "modes/waterway_list.h"

#include <algorithm>
#include <array>

#include "map/waterway_catalogue.h"
#include "map/waterway_french_names.h"
#include "map/waterway_spellings.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "screenkit/screenkit.h"
#include "state/quiz_state.h"

namespace {

// Last position, counted from zero, in the left column: positions 0 to 25 make 26 rows, and the
// right column takes the rest, 25 of the 51 names.
constexpr int kLeftColumnLast = 25;

using ListOrder = std::array<int, kWaterwayCount>;

// The catalogue is in the English names' order. The French list is in the
// French names' alphabetical order, accents aside, as a French index reads.
constexpr ListOrder frenchListOrder() {
    ListOrder order{};
    for (int k = 0; k < kWaterwayCount; ++k) order[static_cast<std::size_t>(k)] = k;
    // Sorts catalogue indices, not names, so the name tables keep the catalogue order that other
    // lookups index by. Folding matters here: "lac érié" compares as "lac erie" and lands before
    // "lac huron", while its raw byte 0xE9 would put it after "lac winnipegosis".
    std::sort(order.begin(), order.end(), [](int a, int b) {
        return french_answer_detail::compareFolded(frenchWaterwayNames[static_cast<std::size_t>(a)],
                                                   frenchWaterwayNames[static_cast<std::size_t>(b)]) < 0;
    });
    return order;
}

constexpr ListOrder catalogueOrder() {
    ListOrder order{};
    for (int k = 0; k < kWaterwayCount; ++k) order[static_cast<std::size_t>(k)] = k;
    return order;
}

inline constexpr ListOrder kFrenchListOrder = frenchListOrder();
inline constexpr ListOrder kCatalogueOrder = catalogueOrder();

}  // namespace

void showWaterwayList() {
    const Language language = quizState().language;
    const auto& names = waterwayNamesIn(language);
    // Must follow the same language as names, or the list would appear out of alphabetical order.
    const ListOrder& order = language == Language::French ? kFrenchListOrder : kCatalogueOrder;
    clearviewport();
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    setcolor(colour::White);
    TextCursor& cursor = textCursor();
    cursor.y = 0;
    // The loop sets only x; the step down to the next row has to come from printAt through the
    // shared cursor.
    for (int k = 0; k <= kLeftColumnLast; ++k) {
        cursor.x = 70;
        printAt(cursor.x, cursor.y, "%s", names[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])]);
    }
    // Back to the top for the second column.
    cursor.y = 0;
    for (int k = kLeftColumnLast + 1; k < kWaterwayCount; ++k) {
        cursor.x = 350;
        printAt(cursor.x, cursor.y, "%s", names[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])]);
    }
    printPlaced(screenTexts().listReturn);
    readKey();
    clearInputPanel();
}
