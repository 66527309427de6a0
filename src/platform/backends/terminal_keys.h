// SPDX-License-Identifier: LGPL-3.0-or-later
// One key from the terminal the program was started from, read after the
// window has closed (the text screen's "press any key"). The terminal is in
// raw mode only while the read lasts, and is put back however the read ends,
// a termination signal included.
#pragma once

// The key's byte, or 0 at once when standard input is no terminal.
int readTerminalKey();

// Puts the terminal back if a read has it in raw mode; async-signal-safe,
// for a termination signal's handler.
void restoreTerminalAfterSignal();
