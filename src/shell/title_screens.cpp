/*
 * Draws the fixed screens around the quiz, each on a cleared viewport at pixel positions written
 * into the calls. Colour and text style are set before the lines they affect and hold until
 * changed. The title waits for a key, the menu returns at once and leaves input to its caller, and
 * the farewell closes graphics and ends the process.
 */
#include "shell/title_screens.h"

#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/graphics.h"
#include "platform/process.h"
#include "screenkit/screenkit.h"

void showTitleScreen() {
    clearviewport();
    setcolor(colour::LightBlue);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 4);
    printLineAt(135, 142, "KORVANDA");
    setcolor(colour::LightCyan);
    // Four pixels right of and below the blue copy, which shows behind it like a shadow.
    printLineAt(139, 146, "KORVANDA");
    setcolor(colour::White);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    printLineAt(70, 320, "Please use lower case letters.");
    printLineAt(175, 375, "No capital letters.");
    pressAnyKeyPrompt();
}

void drawMenuScreen() {
    clearviewport();
    setcolor(colour::Yellow);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    printLineAt(100, 10, "KORVANDA");
    setcolor(colour::LightCyan);
    settextstyle(SMALL_FONT, HORIZ_DIR, 7);
    printLineAt(160, 80, "(1) FIND A WATERWAY");
    printLineAt(160, 120, "(2) NAME THE WATERWAY");
    setcolor(colour::White);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    printLineAt(250, 240, "Type 1,  2");
    printLineAt(230, 280, "Press ESC to QUIT.");
}

void showFarewell() {
    clearviewport();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    setcolor(colour::White);
    printLineAt(150, 220, "THANKS & GOOD DAY.");
    pauseMilliseconds(2000);
    clearviewport();
    closegraph();
    endProcess(1);
}
