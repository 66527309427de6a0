// Where the program's data files are found: the current directory first,
// then the installed data directory, then the build tree's data directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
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
