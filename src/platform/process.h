// Ending the program. Everything that ends the process goes through here, so
// tests and the replay tool can intercept it.
#pragma once

#include <functional>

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
