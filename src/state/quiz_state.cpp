/*
 * Holds the one quiz state, built on the first call.
 */
#include "state/quiz_state.h"

QuizState& quizState() {
    static QuizState state;
    return state;
}
