// Where the program's data files are found: the current directory first,
// then the installed data directory, then the build tree's data directory.
#pragma once

#include <string>
#include <string_view>

// The path to open for `name`; `name` itself when it is found nowhere.
std::string findDataFile(std::string_view name);
