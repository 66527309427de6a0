// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/system/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#ifndef KORVANDA_DATA_FROM_PROGRAMS
#define KORVANDA_DATA_FROM_PROGRAMS ""
#endif

namespace {

bool isRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string findDataFile(std::string_view name) {
    const std::filesystem::path fileName{std::string(name)};
    if (isRegularFile(fileName)) return fileName.string();
    std::vector<std::filesystem::path> places;
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // The data installed with this very program, found from the program's
    // own place: no prefix is built in, so a package built for one prefix
    // finds its data under any other, and the binary names no build path.
    if (!error && std::string_view(KORVANDA_DATA_FROM_PROGRAMS) != "")
        places.push_back(exe.parent_path() / KORVANDA_DATA_FROM_PROGRAMS);
    if (!error) {
        places.push_back(exe.parent_path() / "data");         // build tree
        places.push_back(exe.parent_path() / ".." / "data");  // build tree, tools/
    }
    for (const auto& place : places) {
        if (place.empty()) continue;
        if (isRegularFile(place / fileName)) return (place / fileName).string();
    }
    return fileName.string();
}

std::optional<std::vector<std::uint8_t>> readDataFile(std::string_view name, std::size_t maxBytes,
                                                      const std::filesystem::path& directory) {
    const std::filesystem::path path =
        directory.empty() ? std::filesystem::path(findDataFile(name)) : directory / std::string(name);
    // findDataFile falls back to the bare name; opening a FIFO there would
    // wait for a writer for ever, and opening a device may do anything.
    if (!isRegularFile(path)) return std::nullopt;
    const OpenedDataFile file(path);
    if (file.outcome() != OpenedDataFile::Outcome::Opened || file.size() > maxBytes) return std::nullopt;

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()) + 1);
    std::size_t held = 0;
    for (;;) {
        const long long got = file.readSomeAt(held, std::span<std::uint8_t>(bytes).subspan(held));
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        held += static_cast<std::size_t>(got);
        if (held > maxBytes) return std::nullopt;  // it grew past the limit while being read
        if (held == bytes.size()) bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
    }
    bytes.resize(held);
    return bytes;
}

OpenedDataFile::OpenedDataFile(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        outcome_ = errno == ENOENT ? Outcome::NotFound : Outcome::CannotOpen;
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return;
    if (!S_ISREG(info.st_mode) || info.st_size < 0) {
        outcome_ = Outcome::NotRegular;
        return;
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
    outcome_ = Outcome::Opened;
}

OpenedDataFile::~OpenedDataFile() {
    if (fd_ >= 0) ::close(fd_);
}

long long OpenedDataFile::readSomeAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    if (outcome_ != Outcome::Opened) return -1;
    for (;;) {
        const ssize_t got = ::pread(fd_, into.data(), into.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

bool OpenedDataFile::readAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    while (!into.empty()) {
        const long long got = readSomeAt(offset, into);
        if (got <= 0) return false;
        offset += static_cast<std::uint64_t>(got);
        into = into.subspan(static_cast<std::size_t>(got));
    }
    return true;
}
