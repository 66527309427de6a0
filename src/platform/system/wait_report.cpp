// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/system/wait_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr const char* kVariable = "KORVANDA_WAIT_REPORT_FD";

// Why the descriptor named by `value` cannot carry the reports; empty when
// it can. Sets `fd` to the number once it is one.
std::string_view unusableBecause(std::string_view value, int& fd) {
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), fd);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() || fd < 0)
        return "not a descriptor number";
    if (fd <= STDERR_FILENO) return "standard input, output and error are not for reports";
    struct stat status {};
    if (fstat(fd, &status) != 0) return "no descriptor of that number is open";
    if (!S_ISFIFO(status.st_mode)) return "not a pipe or FIFO";
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || ((flags & O_ACCMODE) != O_WRONLY && (flags & O_ACCMODE) != O_RDWR))
        return "not open for writing";
    return {};
}

}  // namespace

WaitReport WaitReport::fromEnvironment(std::FILE* complaints) {
    return fromSetting(std::getenv(kVariable), complaints);
}

WaitReport WaitReport::fromSetting(const char* value, std::FILE* complaints) {
    if (value == nullptr) return {};
    int fd = -1;
    std::string_view problem = unusableBecause(value, fd);
    int own = -1;
    if (problem.empty()) {
        // A description of the report's own, so that it can be made
        // non-blocking without changing the one the caller shares with its
        // reader. A FIFO with no reader left cannot be opened so; a pipe
        // can, and its writes then fail at once (SIGPIPE is ignored).
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        do {
            own = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        } while (own < 0 && errno == EINTR);
        if (own < 0) problem = errno == ENXIO ? "the FIFO has no reader" : "cannot be opened again to write without waiting";
    }
    if (!problem.empty() && complaints != nullptr) {
        std::fprintf(complaints, "korvanda: %s=%s ignored: %.*s\n", kVariable, value, static_cast<int>(problem.size()),
                     problem.data());
        std::fflush(complaints);
    }
    return WaitReport(own);
}

WaitReport::WaitReport(WaitReport&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

WaitReport& WaitReport::operator=(WaitReport&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

WaitReport::~WaitReport() {
    if (fd_ >= 0) ::close(fd_);
}

void WaitReport::waitBegins(const WaitRequest& request) const {
    if (fd_ < 0) return;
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
    // One write per line, shorter than a pipe's atomic size: the whole line
    // goes or none of it (EAGAIN, a full pipe; EPIPE, a reader gone), and a
    // line not written is no concern of the program's.
    ssize_t written = 0;
    do {
        written = ::write(fd_, line, length);
    } while (written < 0 && errno == EINTR);
}
