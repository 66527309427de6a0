// For tests that drive a real window: with KORVANDA_WAIT_REPORT_FD set to
// an open file descriptor, the program writes one line to it each time its
// screen is shown and it starts to wait, "key" or "pause MS", so a test can
// act on the program's own word instead of guessing with timers. Unset (as
// for every player), nothing is written.
#pragma once

#include "platform/display_backend.h"

void reportWaitBegins(const WaitRequest& request);
