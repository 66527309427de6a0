// SPDX-License-Identifier: LGPL-3.0-or-later
// The answers the quiz takes for a waterway: its catalogue name, or the
// name as maps and atlases print it where the catalogue's own spelling
// differs. The catalogue's names stay what the screens and the list show.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "map/waterway_catalogue.h"
#include "map/waterway_french_names.h"
#include "state/language.h"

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

namespace french_answer_detail {

// One character of a French answer as it is compared: accents off, either
// apostrophe the straight one, a hyphen a space; the ligatures as their two
// letters. Case is kept: the screens ask for lower case in both editions.
constexpr std::string_view foldedCharacter(const char& ch) {
    switch (static_cast<unsigned char>(ch)) {
        case 0xE0: case 0xE1: case 0xE2: case 0xE3: case 0xE4: case 0xE5: return "a";
        case 0xE7: return "c";
        case 0xE8: case 0xE9: case 0xEA: case 0xEB: return "e";
        case 0xEC: case 0xED: case 0xEE: case 0xEF: return "i";
        case 0xF1: return "n";
        case 0xF2: case 0xF3: case 0xF4: case 0xF5: case 0xF6: return "o";
        case 0xF9: case 0xFA: case 0xFB: case 0xFC: return "u";
        case 0xFD: case 0xFF: return "y";
        case 0xE6: return "ae";
        case 0x9C: return "oe";
        case 0x91: case 0x92: return "'";
        case '-': return " ";
        default: return std::string_view(&ch, 1);
    }
}

// Compares two texts once each character is folded, byte by byte (letters
// and spaces are ASCII once folded; a space sorts before any letter):
// negative, zero or positive as `a` sorts before, with or after `b`.
constexpr int compareFolded(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    std::string_view left, right;
    for (;;) {
        if (left.empty() && i < a.size()) left = foldedCharacter(a[i++]);
        if (right.empty() && j < b.size()) right = foldedCharacter(b[j++]);
        if (left.empty() || right.empty()) return static_cast<int>(!left.empty()) - static_cast<int>(!right.empty());
        if (left.front() != right.front())
            return static_cast<unsigned char>(left.front()) < static_cast<unsigned char>(right.front()) ? -1 : 1;
        left.remove_prefix(1);
        right.remove_prefix(1);
    }
}

}  // namespace french_answer_detail

// The waterway a typed answer names in an edition. In English, as above. In
// French, also its French name typed with or without its accents, with a
// straight or a typographic apostrophe, and with a hyphen or a space between
// the parts of a name ("fleuve saint laurent").
constexpr std::optional<int> waterwayAnswered(std::string_view answer, Language language) {
    if (language == Language::French) {
        for (int k = 0; k < kWaterwayCount; ++k)
            if (french_answer_detail::compareFolded(answer, frenchWaterwayNames[static_cast<std::size_t>(k)]) == 0) return k;
    }
    return waterwayAnswered(answer);
}
