/*
 * Turns a bare file name into a path to open, by testing a fixed order of places and stopping at
 * the first that holds a regular file. Nothing is opened or cached here, so each call looks again.
 */
#include "platform/data_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#ifndef KORVANDA_INSTALL_DATA_DIR
#define KORVANDA_INSTALL_DATA_DIR ""
#endif

namespace {

// The error_code overload makes a missing or unreadable path count as false instead of throwing.
bool isRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string findDataFile(std::string_view name) {
    const std::filesystem::path fileName{std::string(name)};
    if (isRegularFile(fileName)) return fileName.string();
    std::vector<std::filesystem::path> places;
    places.emplace_back(KORVANDA_INSTALL_DATA_DIR);
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Where /proc/self/exe cannot be read, only the configured directory is searched.
    if (!error) {
        places.push_back(exe.parent_path() / ".." / "share" / "korvanda");  // installed beside bin/
        places.push_back(exe.parent_path() / "data");                       // build tree
        places.push_back(exe.parent_path() / ".." / "data");                // build tree, tools/
    }
    for (const auto& place : places) {
        if (place.empty()) continue;
        if (isRegularFile(place / fileName)) return (place / fileName).string();
    }
    return fileName.string();
}
