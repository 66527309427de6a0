// SPDX-License-Identifier: LGPL-3.0-or-later
// For tests that drive a real window: with KORVANDA_WAIT_REPORT_FD naming a
// pipe or FIFO the caller opened for writing, the program writes one line
// to it each time its screen is shown and it starts to wait, "key" or
// "pause MS", so a test can act on the program's own word instead of
// guessing with timers. Unset (as for every player), nothing is written.
//
// The report must never hurt the program: the descriptor is checked once,
// before anything else opens a file or the display (a number that was
// closed at start would soon name the program's own files or its X
// connection), and anything but an open pipe or FIFO opened for writing,
// above standard error, is ignored with one line on standard error. Lines
// are written through a descriptor of the report's own that never blocks:
// a line that cannot be written at once is dropped.
#pragma once

#include <cstdio>

#include "platform/present/display_backend.h"

class WaitReport {
public:
    // Reports nothing.
    WaitReport() = default;
    // Reads KORVANDA_WAIT_REPORT_FD; why a descriptor it names is not used
    // goes to `complaints` in one line.
    static WaitReport fromEnvironment(std::FILE* complaints = stderr);
    // The same for the variable's value, nullptr when it is unset.
    static WaitReport fromSetting(const char* value, std::FILE* complaints);

    WaitReport(WaitReport&& other) noexcept;
    WaitReport& operator=(WaitReport&& other) noexcept;
    WaitReport(const WaitReport&) = delete;
    WaitReport& operator=(const WaitReport&) = delete;
    ~WaitReport();

    bool reporting() const { return fd_ >= 0; }
    // Writes the wait's line if it can go at once; drops it otherwise.
    void waitBegins(const WaitRequest& request) const;

private:
    explicit WaitReport(int fd) : fd_(fd) {}
    int fd_ = -1;  // the report's own descriptor, non-blocking
};
