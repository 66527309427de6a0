// SPDX-License-Identifier: LGPL-3.0-or-later
// The spellings maps print for three of the catalogue's entries, written
// down apart from the program's own table, for the tests that type them.
#pragma once

#include <string_view>

struct PrintedSpelling {
    std::string_view typed;
    std::string_view entry;
};

inline constexpr PrintedSpelling kPrintedSpellings[] = {
    {"liard river", "laird river"},
    {"athabasca river", "athabaska river"},
    {"lake athabasca", "lake athabaska"},
};
