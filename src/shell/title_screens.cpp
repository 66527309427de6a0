// SPDX-License-Identifier: LGPL-3.0-or-later
#include "shell/title_screens.h"

#include "platform/system/clock.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "platform/system/process.h"
#include "screenkit/screenkit.h"

// Draws the title, menu and farewell screens, each starting from a cleared viewport. Colour and
// font are global drawing state, so they are set before the prints that use them. The title waits
// for a key itself, while the menu only draws and leaves the reading to its caller.
void showTitleScreen() {
    clearviewport();
    setcolor(colour::LightBlue);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 4);
    printLineAt(135, 142, "KORVANDA");
    setcolor(colour::LightCyan);
    // The second print, 4 pixels right and down in a lighter colour, turns the first into a
    // shadow.
    printLineAt(139, 146, "KORVANDA");
    setcolor(colour::White);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    const ScreenTexts& texts = screenTexts();
    printPlaced(texts.lowerCaseRequest);
    printPlaced(texts.noCapitals);
    pressAnyKeyPrompt();
}

void drawMenuScreen() {
    clearviewport();
    setcolor(colour::Yellow);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    printLineAt(100, 10, "KORVANDA");
    const ScreenTexts& texts = screenTexts();
    setcolor(colour::LightCyan);
    settextstyle(SMALL_FONT, HORIZ_DIR, 7);
    printPlaced(texts.findEntry);
    printPlaced(texts.nameEntry);
    setcolor(colour::White);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    printPlaced(texts.menuKeys);
    printPlaced(texts.quitKey);
}

void showFarewell() {
    clearviewport();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    setcolor(colour::White);
    printPlaced(screenTexts().farewell);
    // Holds the farewell for two seconds, since the graphics are closed right after.
    pauseMilliseconds(2000);
    clearviewport();
    closegraph();
    endProcess(1);
}
