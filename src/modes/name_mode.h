// Name mode, the quiz: a waterway is highlighted and the player names it.
#pragma once

#include "shell/quiz_state.h"

Screen runNameMode();
// Redraws the score line: the old counts in white, then the new ones in light red.
void showScoreLine(bool answerRight);
void announceCorrect();
void announceWrong();
