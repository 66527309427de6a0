// Start-up and the loop over screens.
#pragma once

#include "shell/quiz_state.h"

// Runs the whole program on the installed display backend. It ends only by
// ending the process (endProcess); it never returns.
[[noreturn]] void runProgram();

// One pass of the menu: resets the counts, draws the menu and waits for 1, 2
// or Escape. Returns the screen chosen.
Screen runMenu();

// Runs screens from `first` until one ends the process.
[[noreturn]] void runScreenLoop(Screen first);
