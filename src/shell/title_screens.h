// The title screen, the main menu and the farewell.
#pragma once

void showTitleScreen();
void drawMenuScreen();
[[noreturn]] void showFarewell();
