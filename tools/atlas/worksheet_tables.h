// SPDX-License-Identifier: LGPL-3.0-or-later
// The worksheet's fixed choices: the number each waterway carries, the
// marks moved from a water's fill seed to where a teacher would point, and
// the insets that show the crowded parts of the map larger. Both editions
// use the same tables, so a number means the same waterway in both.
#pragma once

#include <array>
#include <string_view>

// The number of each waterway, in catalogue order: a fixed shuffle of 1..51,
// so the numbers do not follow the alphabet.
inline constexpr std::array<int, 51> kWorksheetNumbers{
    23, 40, 4,  50, 46, 34, 10, 21, 48, 7,  28, 3,  47, 30, 38, 8,  11, 33, 9,  51, 1,  37, 15, 41, 2,  39,
    29, 25, 14, 27, 20, 6,  44, 32, 36, 16, 12, 26, 24, 43, 22, 35, 17, 49, 5,  13, 19, 18, 45, 31, 42,
};

// A water whose fill seed lies away from where maps name it (the arctic
// ocean's fill starts in the Bering Sea): its mark, a screen pixel of the
// water itself (the atlas fails the run otherwise).
struct WorksheetMark {
    std::string_view waterway;
    int x, y;
};
inline constexpr std::array<WorksheetMark, 3> kWorksheetMarks{{
    {"arctic ocean", 235, 62},
    {"davis strait", 500, 132},
    {"atlantic ocean", 600, 360},
}};

// A part of the map drawn larger below the whole map: its letter, the screen
// rectangle it shows, its page pixels per screen pixel and where its
// top-left corner goes, in page pixels from the left margin and from the top
// of the insets' row. A waterway whose mark lies inside an inset is numbered
// there, not on the whole map.
struct WorksheetInset {
    char letter;
    int left, top, width, height;  // screen pixels
    int zoom;
    int pageX, pageY;
};
inline constexpr std::array<WorksheetInset, 4> kWorksheetInsets{{
    {'A', 396, 264, 137, 101, 4, 0, 0},      // the Great Lakes and the St. Lawrence
    {'B', 533, 214, 52, 93, 4, 568, 0},      // the Gulf and the Maritimes
    {'C', 334, 256, 57, 84, 4, 796, 0},      // the Manitoba lakes
    {'D', 200, 262, 41, 52, 6, 0, 420},      // the Strait of Georgia
}};

// Each number once.
static_assert([] {
    std::array<int, 52> seen{};
    for (int n : kWorksheetNumbers)
        if (n < 1 || n > 51 || seen[static_cast<std::size_t>(n)]++) return false;
    return true;
}());
