// Find mode: the player types a waterway's name and sees it on the map.
#pragma once

#include <optional>

#include "shell/quiz_state.h"

Screen runFindMode();
// Judges answerLine once: shows the waterway found, the not-found message,
// or ends the mode. Returns the screen to go to, or nullopt to go on.
std::optional<Screen> handleFindLine();
void showFoundWaterway();
