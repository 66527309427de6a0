// SPDX-License-Identifier: LGPL-3.0-or-later
// Ending the program. Everything that ends the process goes through here, so
// tests and the replay tool can intercept it.
#pragma once

#include <functional>

// The statuses the platform itself ends with. A lost display (its server
// gone, or the program's connection to it killed) is neither a closed
// window (0) nor a farewell (1).
constexpr int kNoDisplayStatus = 255;
constexpr int kDisplayLostStatus = 4;

// Thrown by the default handler; main() returns its status.
struct ProcessExit {
    int status;
};

using ProcessEndHandler = std::function<void(int status)>;
// The handler must not return (throw or exit); the default throws ProcessExit.
void setProcessEndHandler(ProcessEndHandler handler);
[[noreturn]] void endProcess(int status);

// Output the program writes (its messages on standard output) must never
// decide how the process ends: a closed pipe or terminal makes the write
// fail quietly instead of killing the process before its own exit status.
// Called once at the start of a program's main().
void keepStatusWhenOutputFails();

// SIGTERM, SIGINT, SIGHUP (its terminal gone) and SIGQUIT end the program
// by that same signal, as their default actions would, after `beforeEnd`
// has run (it must be async-signal-safe:
// putting a terminal back is). A display library's own handlers, which turn
// them into a quit request that a waiting program may never read, are kept
// off by the backend.
using SignalCleanup = void (*)();
void endOnTerminationSignals(SignalCleanup beforeEnd = nullptr);
