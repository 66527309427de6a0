// SPDX-License-Identifier: LGPL-3.0-or-later
// A file that lives in memory (memfd), named by /proc/self/fd: the fuzz
// targets hand each input to the program's real file loading through it,
// without writing to disk for every input.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class MemoryFile {
public:
    explicit MemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC)) {
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Makes `data` the file's whole content.
    void hold(const std::uint8_t* data, std::size_t size) const {
        if (::ftruncate(fd_, static_cast<off_t>(size)) != 0 ||
            (size > 0 && ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size))) {
            std::perror("memfd");
            std::abort();
        }
    }

    const std::string& path() const { return path_; }

private:
    int fd_;
    std::string path_;
};
