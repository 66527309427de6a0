// SPDX-License-Identifier: LGPL-3.0-or-later
// The wait reports of the window checks: only a pipe or FIFO the caller
// opened for writing carries them, anything else is refused in one line,
// and a report never makes the program wait.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/system/wait_report.h"

namespace {

// A descriptor closed with the test.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() { reset(); }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

struct Pipe {
    Descriptor read, write;
};

Pipe makePipe() {
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe(ends), 0);
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// What a report made from `value` said on its complaints stream.
struct Made {
    WaitReport report;
    std::string said;
};

Made makeReport(const char* value) {
    std::FILE* complaints = std::tmpfile();
    WaitReport report = WaitReport::fromSetting(value, complaints);
    std::string said;
    std::rewind(complaints);
    for (int c = std::fgetc(complaints); c != EOF; c = std::fgetc(complaints)) said.push_back(static_cast<char>(c));
    std::fclose(complaints);
    return {std::move(report), said};
}

// Everything that can be read from `fd` now, without waiting.
std::string readable(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    fcntl(fd, F_SETFL, flags);
    return got;
}

// Fills a pipe through a description of its own, leaving the caller's as
// it was (blocking).
void fillPipe(int writeEnd) {
    const std::string path = "/proc/self/fd/" + std::to_string(writeEnd);
    Descriptor filler(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
    ASSERT_GE(filler.get(), 0);
    const std::vector<char> block(4096, 'x');
    while (::write(filler.get(), block.data(), block.size()) > 0) {
    }
    while (::write(filler.get(), block.data(), 1) > 0) {
    }
}

// A descriptor number that is open nowhere, and high enough that nothing
// the test opens takes it.
int closedNumber() {
    int fd = 200;
    while (fcntl(fd, F_GETFD) != -1) ++fd;
    return fd;
}

TEST(WaitReport, UnsetSaysNothingAndReportsNothing) {
    const Made made = makeReport(nullptr);
    EXPECT_FALSE(made.report.reporting());
    EXPECT_EQ(made.said, "");
}

// Each descriptor that is not an open pipe or FIFO opened for writing, above
// standard error, is refused in one line that names the setting.
TEST(WaitReport, AnythingButAWritablePipeIsRefusedInOneLine) {
    const std::filesystem::path fifoPath = std::filesystem::path(::testing::TempDir()) / "wait_report_fifo";
    std::filesystem::remove(fifoPath);
    ASSERT_EQ(::mkfifo(fifoPath.c_str(), 0600), 0);
    struct Case {
        std::string name;
        std::function<Descriptor()> open;  // what the number names; -1 for the text below
        std::string text;                  // the setting when nothing is opened
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"empty", nullptr, "", "not a descriptor number"},
        {"letters", nullptr, "four", "not a descriptor number"},
        {"a number and more", nullptr, "3x", "not a descriptor number"},
        {"negative", nullptr, "-3", "not a descriptor number"},
        {"too large", nullptr, "99999999999", "not a descriptor number"},
        {"standard input", nullptr, "0", "standard input, output and error are not for reports"},
        {"standard output", nullptr, "1", "standard input, output and error are not for reports"},
        {"standard error", nullptr, "2", "standard input, output and error are not for reports"},
        {"closed", nullptr, std::to_string(closedNumber()), "no descriptor of that number is open"},
        {"a regular file",
         [] {
             const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "wait_report_file";
             return Descriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
         },
         "", "not a pipe or FIFO"},
        {"a device", [] { return Descriptor(::open("/dev/null", O_WRONLY)); }, "", "not a pipe or FIFO"},
        {"a directory", [] { return Descriptor(::open("/", O_RDONLY | O_DIRECTORY)); }, "", "not a pipe or FIFO"},
        {"a socket",
         [] {
             int ends[2];
             EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
             ::close(ends[1]);
             return Descriptor(ends[0]);
         },
         "", "not a pipe or FIFO"},
        {"a pipe's read end",
         [] {
             Pipe pipe = makePipe();
             return std::move(pipe.read);  // its write end closed with `pipe`
         },
         "", "not open for writing"},
        {"a FIFO opened for reading",
         [&fifoPath] { return Descriptor(::open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK)); }, "",
         "not open for writing"},
        {"a FIFO whose reader is gone",
         [&fifoPath] {
             const Descriptor reader(::open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK));
             return Descriptor(::open(fifoPath.c_str(), O_WRONLY));
         },
         "", "the FIFO has no reader"},
    };
    for (const Case& c : cases) {
        Descriptor opened = c.open ? c.open() : Descriptor();
        if (c.open) {
            ASSERT_GT(opened.get(), STDERR_FILENO) << c.name;
        }
        const std::string value = c.open ? std::to_string(opened.get()) : c.text;
        const Made made = makeReport(value.c_str());
        EXPECT_FALSE(made.report.reporting()) << c.name;
        EXPECT_EQ(made.said, "korvanda: KORVANDA_WAIT_REPORT_FD=" + value + " ignored: " + c.reason + "\n") << c.name;
    }
    std::filesystem::remove(fifoPath);
}

TEST(WaitReport, APipeOrFifoOpenForWritingCarriesEachWait) {
    const std::filesystem::path fifoPath = std::filesystem::path(::testing::TempDir()) / "wait_report_rw_fifo";
    std::filesystem::remove(fifoPath);
    ASSERT_EQ(::mkfifo(fifoPath.c_str(), 0600), 0);
    // As the window checks open theirs: one description to read and write.
    Descriptor fifo(::open(fifoPath.c_str(), O_RDWR));
    Pipe pipe = makePipe();
    for (const auto& [name, writeFd, readFd] :
         {std::tuple{"pipe", pipe.write.get(), pipe.read.get()}, std::tuple{"FIFO", fifo.get(), fifo.get()}}) {
        const Made made = makeReport(std::to_string(writeFd).c_str());
        ASSERT_TRUE(made.report.reporting()) << name << ": " << made.said;
        EXPECT_EQ(made.said, "") << name;
        made.report.waitBegins({WaitKind::Key, 0});
        made.report.waitBegins({WaitKind::Pause, 2000});
        made.report.waitBegins({WaitKind::Pause, 4294967295u});
        EXPECT_EQ(readable(readFd), "key\npause 2000\npause 4294967295\n") << name;
        // The caller's own description is left blocking, as it was.
        EXPECT_EQ(fcntl(writeFd, F_GETFL) & O_NONBLOCK, 0) << name;
    }
    std::filesystem::remove(fifoPath);
}

// A reader that stopped reading: each report is dropped at once, and once
// the reader drains the pipe the next one arrives whole.
TEST(WaitReport, AFullPipeDropsReportsWithoutWaiting) {
    Pipe pipe = makePipe();
    fillPipe(pipe.write.get());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const WaitReport report = WaitReport::fromSetting(std::to_string(pipe.write.get()).c_str(), stderr);
        if (!report.reporting()) ::_exit(2);
        for (int i = 0; i < 3; ++i) report.waitBegins({WaitKind::Key, 0});
        ::_exit(0);
    }
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 100 && ended == 0; ++i) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "a report to a full pipe still waits after 5 s";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the full pipe was refused";
    // Only the filling came through; then a report after draining is whole.
    const std::string drained = readable(pipe.read.get());
    EXPECT_EQ(drained.find_first_not_of('x'), std::string::npos);
    const WaitReport report = WaitReport::fromSetting(std::to_string(pipe.write.get()).c_str(), stderr);
    report.waitBegins({WaitKind::Pause, 1000});
    EXPECT_EQ(readable(pipe.read.get()), "pause 1000\n");
}

}  // namespace
