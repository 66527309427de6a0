// SPDX-License-Identifier: LGPL-3.0-or-later
#include "state/quiz_state.h"

// Holds the one shared quiz state, built on first use.
QuizState& quizState() {
    static QuizState state;
    return state;
}
