// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/system/process.h"

#include <csignal>
#include <cstdio>
#include <utility>

namespace {

volatile std::sig_atomic_t terminationSignalSeen = 0;
SignalCleanup signalCleanup = nullptr;

extern "C" void endBySignal(int signalNumber) {
    // A second signal while the first is handled ends it the same way.
    if (terminationSignalSeen == 0) {
        terminationSignalSeen = 1;
        if (signalCleanup != nullptr) signalCleanup();
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

ProcessEndHandler& handler() {
    static ProcessEndHandler endHandler = [](int status) { throw ProcessExit{status}; };
    return endHandler;
}

}  // namespace

void setProcessEndHandler(ProcessEndHandler newHandler) {
    handler() = newHandler ? std::move(newHandler) : [](int status) { throw ProcessExit{status}; };
}

void endProcess(int status) {
    std::fflush(stdout);
    handler()(status);
    // A handler that returns breaks its contract; end the process anyway.
    throw ProcessExit{status};
}

void keepStatusWhenOutputFails() {
#ifdef SIGPIPE
    // Ignored, not handled: a write to a pipe nobody reads returns EPIPE.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void endOnTerminationSignals(SignalCleanup beforeEnd) {
    signalCleanup = beforeEnd;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::signal(signalNumber, endBySignal);
}
