// SPDX-License-Identifier: LGPL-3.0-or-later
// Start-up and the loop over screens.
#pragma once

#include "state/quiz_state.h"

// Runs the whole program on the installed display backend, in the edition
// given. It ends only by ending the process (endProcess); it never returns.
[[noreturn]] void runProgram(Language language = Language::English);

