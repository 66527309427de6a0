// SPDX-License-Identifier: LGPL-3.0-or-later
// The desktop program's one read from its terminal (the out-of-memory
// prompt's key) puts the terminal in raw mode; every signal that ends the
// program there must put it back first, and end the program by itself.
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/backends/sdl_backend.h"

namespace {

using namespace std::chrono_literals;

// A pseudo-terminal whose slave is a child's controlling terminal and
// standard input, as a player's terminal is.
struct Terminal {
    int master = -1;
    int slave = -1;
    ~Terminal() {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
};

bool inRawMode(int fd) {
    termios mode{};
    return tcgetattr(fd, &mode) == 0 && (mode.c_lflag & (ICANON | ECHO)) == 0;
}

// Waits up to `limit` for `condition`; false if it never held.
template <typename Condition>
bool within(std::chrono::milliseconds limit, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(TerminalKey, EveryEndingSignalAtTheKeyPromptPutsTheTerminalBack) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signalNumber));
        Terminal terminal;
        ASSERT_EQ(openpty(&terminal.master, &terminal.slave, nullptr, nullptr, nullptr), 0);
        termios before{};
        ASSERT_EQ(tcgetattr(terminal.slave, &before), 0);
        ASSERT_NE(before.c_lflag & ICANON, 0u);
        ASSERT_NE(before.c_lflag & ECHO, 0u);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // No core file from SIGQUIT in the test's folder.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            setsid();
            ioctl(terminal.slave, TIOCSCTTY, 0);
            dup2(terminal.slave, STDIN_FILENO);
            // The program's own handlers, as the desktop program has them
            // from the start; the window is never opened.
            const auto backend = makeSdlDisplayBackend();
            backend->readTextModeKey();
            ::_exit(0);  // a key came: not what this test sends
        }
        const bool raw = within(5000ms, [&terminal] { return inRawMode(terminal.slave); });
        if (raw) ::kill(child, signalNumber);
        else ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(raw) << "the key prompt never put the terminal in raw mode";
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), signalNumber);
        termios after{};
        ASSERT_EQ(tcgetattr(terminal.slave, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
    }
}

}  // namespace
