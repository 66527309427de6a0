// The answers the quiz takes for a waterway: its catalogue name, or the
// name as maps and atlases print it where the catalogue's own spelling
// differs. The catalogue's names stay what the screens and the list show.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "map/waterway_catalogue.h"

struct WaterwaySpelling {
    std::string_view spelling;   // as maps print it
    std::string_view catalogue;  // the catalogue's name it stands for
};

inline constexpr std::array<WaterwaySpelling, 3> waterwaySpellings = {{
    {"liard river", "laird river"},
    {"athabasca river", "athabaska river"},
    {"lake athabasca", "lake athabaska"},
}};

// The waterway a typed answer names: the catalogue's exact name, or one of
// the spellings above; none for any other text.
constexpr std::optional<int> waterwayAnswered(std::string_view answer) {
    if (const std::optional<int> exact = waterwayIndexOf(answer)) return exact;
    for (const WaterwaySpelling& s : waterwaySpellings)
        if (s.spelling == answer) return waterwayIndexOf(s.catalogue);
    return std::nullopt;
}
