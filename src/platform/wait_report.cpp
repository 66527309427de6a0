#include "platform/wait_report.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

// The descriptor named by the environment, read once; -1 when none.
int reportDescriptor() {
    static const int fd = [] {
        const char* value = std::getenv("KORVANDA_WAIT_REPORT_FD");
        if (value == nullptr) return -1;
        const std::string_view text(value);
        int parsed = -1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc{} || end != text.data() + text.size() || parsed < 0) return -1;
        return parsed;
    }();
    return fd;
}

}  // namespace

void reportWaitBegins(const WaitRequest& request) {
    const int fd = reportDescriptor();
    if (fd < 0) return;
    char line[32] = "key\n";
    std::size_t length = 4;
    if (request.kind == WaitKind::Pause) {
        constexpr std::string_view prefix = "pause ";
        prefix.copy(line, prefix.size());
        const auto [end, error] = std::to_chars(line + prefix.size(), line + sizeof line - 1, request.pauseMs);
        static_cast<void>(error);
        *end = '\n';
        length = static_cast<std::size_t>(end + 1 - line);
    }
    // One write per line; a reader that went away is no concern of the program's.
    ssize_t written = 0;
    do {
        written = ::write(fd, line, length);
    } while (written < 0 && errno == EINTR);
}
