// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/backends/terminal_keys.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/input/keys.h"

namespace {

// What the terminal was before the read in progress, for a signal handler
// that may end the process in the middle of it.
termios savedMode{};
volatile std::sig_atomic_t rawModeSet = 0;

class RawModeGuard {
public:
    explicit RawModeGuard(const termios& saved) {
        savedMode = saved;
        rawModeSet = 1;
    }
    ~RawModeGuard() {
        rawModeSet = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
    }
    RawModeGuard(const RawModeGuard&) = delete;
    RawModeGuard& operator=(const RawModeGuard&) = delete;
};

ssize_t readByte(unsigned char& byte) {
    ssize_t got = 0;
    do {
        got = read(STDIN_FILENO, &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got;
}

}  // namespace

int readTerminalKey() {
    if (isatty(STDIN_FILENO) == 0) return 0;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 0;
    const RawModeGuard guard(saved);
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return 0;
    unsigned char byte = 0;
    if (readByte(byte) != 1) return 0;
    // Cursor and function keys send a sequence; take the rest of it so it
    // does not turn up at the shell after the program has ended.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 1;
    if (byte == kKeyEscape && tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
        unsigned char rest = 0;
        while (readByte(rest) == 1) {
        }
    }
    return byte;
}

void restoreTerminalAfterSignal() {
    if (rawModeSet != 0) tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
}
