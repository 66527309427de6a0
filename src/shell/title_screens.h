// SPDX-License-Identifier: LGPL-3.0-or-later
// The title screen, the main menu and the farewell.
#pragma once

void showTitleScreen();
void drawMenuScreen();
[[noreturn]] void showFarewell();
