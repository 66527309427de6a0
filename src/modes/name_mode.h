// SPDX-License-Identifier: LGPL-3.0-or-later
// Name mode, the quiz: a waterway is highlighted and the player names it.
#pragma once

#include <optional>

#include "state/quiz_state.h"

Screen runNameMode();
// One turn: pick (unless keepCurrent), prompt, highlight, read, judge,
// restore. Returns the screen to leave for after "end" or "list".
std::optional<Screen> playNameTurn();
// Redraws the score line: the old counts in white, then the new ones in light red.
void showScoreLine(bool answerRight);
