// SPDX-License-Identifier: LGPL-3.0-or-later
// What the benchmarks share.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/system/data_files.h"

// The benchmarks measure the committed map picture; without it there is
// nothing to measure, and the run fails rather than reporting nothing.
inline std::string requireMapPicture() {
    const std::string path = findDataFile("can.bgi");
    if (!std::filesystem::exists(path)) {
        std::fprintf(stderr, "no map picture can.bgi: run from the build's data directory\n");
        std::exit(1);
    }
    return path;
}

// A benchmark whose run went wrong fails the whole run.
[[noreturn]] inline void benchmarkFailed(const char* what) {
    std::fprintf(stderr, "benchmark failed: %s\n", what);
    std::exit(1);
}
