// SPDX-License-Identifier: LGPL-3.0-or-later
// The key queue the program reads from. Backends push the codes of each key
// press into it (see keys.h): a character's code, or 0 and a scan code.
#pragma once

#include "platform/input/keys.h"

void discardQueuedKeys();

// The key queue, as the display backends fill it.
KeySink& platformKeySink();

// Waits (through the display backend) until a key is queued, then takes it.
// After graphics mode is left, reads from the text console instead.
int readKeyCode();
