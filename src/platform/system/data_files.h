// SPDX-License-Identifier: LGPL-3.0-or-later
// Where the program's data files are found: the current directory first,
// then the installed data directory, then the build tree's data directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The path to open for `name`; `name` itself when it is found nowhere.
// Only regular files count as found.
std::string findDataFile(std::string_view name);

// The whole of the data file `name`, found as findDataFile finds it, or in
// `directory` alone when one is given. Empty when there is no such regular
// file, when it holds more than `maxBytes` or cannot be read: callers treat
// all of these as a missing file. A FIFO, device or directory of that name
// is never opened, so this never blocks, and it never reads more than
// `maxBytes` + 1 bytes whatever the file does meanwhile.
std::optional<std::vector<std::uint8_t>> readDataFile(std::string_view name, std::size_t maxBytes,
                                                      const std::filesystem::path& directory = {});

// A data file opened for reading as it is when opened: the check that it
// is a regular file is made on the opened descriptor, and the open never
// blocks, so a FIFO or device swapped in for the name at any moment is
// refused instead of waited on.
class OpenedDataFile {
public:
    enum class Outcome { Opened, NotFound, NotRegular, CannotOpen };

    explicit OpenedDataFile(const std::filesystem::path& path);
    ~OpenedDataFile();
    OpenedDataFile(const OpenedDataFile&) = delete;
    OpenedDataFile& operator=(const OpenedDataFile&) = delete;

    Outcome outcome() const { return outcome_; }
    // Its size when opened.
    std::uint64_t size() const { return size_; }
    // Fills `into` from `offset`; false unless all of it could be read.
    bool readAt(std::uint64_t offset, std::span<std::uint8_t> into) const;
    // Up to `into.size()` bytes from `offset`; how many were read, or -1.
    long long readSomeAt(std::uint64_t offset, std::span<std::uint8_t> into) const;

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::CannotOpen;
    std::uint64_t size_ = 0;
};
