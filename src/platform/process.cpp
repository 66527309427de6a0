#include "platform/process.h"

#include <csignal>
#include <cstdio>
#include <utility>

namespace {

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
