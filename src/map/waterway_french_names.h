// SPDX-License-Identifier: LGPL-3.0-or-later
// The catalogue's waterways by their French names, one row per catalogue
// entry and in its order. Where Canada gives a name of pan-Canadian
// significance an official French form (Treasury Board circular 1983-58, the
// Translation Bureau's list, kept by the Geographical Names Board of Canada),
// that form is used; every other name keeps its one official form and takes
// the French generic before it, as French prose and maps write it ("rivière
// Albany"). Written here as maps print them, in UTF-8; the screens show them
// in lower case, in the program's code page (frenchWaterwayNames).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "map/waterway_catalogue.h"
#include "platform/graphics/text_encoding.h"
#include "state/language.h"

struct FrenchWaterwayName {
    std::string_view printed;  // as maps print it
    std::string_view source;   // where the form comes from, when not plain
};

inline constexpr std::array<FrenchWaterwayName, kWaterwayCount> frenchWaterwayNamesPrinted = {{
    {"rivière Albany", "one official name (Ontario); French generic"},
    {"océan Arctique", "pan-Canadian list"},
    {"rivière Assiniboine", "one official name (Saskatchewan, Manitoba); French generic"},
    {"rivière Athabasca", "pan-Canadian list (the catalogue spells it athabaska)"},
    {"océan Atlantique", "pan-Canadian list"},
    {"rivière Bow", "one official name (Alberta); French generic"},
    {"détroit de Cabot", "pan-Canadian list"},
    {"rivière Churchill", "pan-Canadian list (the Saskatchewan and Manitoba river)"},
    {"fleuve Columbia", "pan-Canadian list; fleuve: it reaches the sea"},
    {"détroit de Davis", "pan-Canadian list"},
    {"fleuve Fraser", "pan-Canadian list"},
    {"Grand lac de l'Ours", "pan-Canadian list"},
    {"Grand lac des Esclaves", "pan-Canadian list"},
    {"golfe du Saint-Laurent", "pan-Canadian list"},
    {"baie d'Hudson", "pan-Canadian list"},
    {"détroit d'Hudson", "pan-Canadian list"},
    {"baie James", "pan-Canadian list"},
    {"rivière Liard", "pan-Canadian list (the catalogue spells it laird)"},
    {"lac Athabasca", "pan-Canadian list (the catalogue spells it athabaska)"},
    {"lac Érié", "pan-Canadian list"},
    {"lac Huron", "pan-Canadian list"},
    {"lac Manitoba", "pan-Canadian list"},
    {"lac Nipigon", "pan-Canadian list"},
    {"lac des Bois", "pan-Canadian list"},
    {"lac Ontario", "pan-Canadian list"},
    {"lac Simcoe", "one official name (Ontario); French generic"},
    {"lac Supérieur", "pan-Canadian list"},
    {"lac Winnipeg", "pan-Canadian list"},
    {"lac Winnipegosis", "pan-Canadian list"},
    {"fleuve Mackenzie", "pan-Canadian list"},
    {"fleuve Nelson", "pan-Canadian list"},
    {"rivière Niagara", "pan-Canadian list"},
    {"rivière Saskatchewan Nord", "pan-Canadian list"},
    {"détroit de Northumberland", "pan-Canadian list"},
    {"rivière des Outaouais", "pan-Canadian list; also Quebec's official name"},
    {"océan Pacifique", "pan-Canadian list"},
    {"rivière de la Paix", "pan-Canadian list"},
    {"détroit de la Reine-Charlotte", "pan-Canadian list"},
    {"rivière Rouge", "pan-Canadian list"},
    {"lac Reindeer", "one official name (Saskatchewan, Manitoba); French generic"},
    {"rivière Saguenay", "Quebec's one official name (Commission de toponymie)"},
    {"rivière Saskatchewan", "pan-Canadian list"},
    {"rivière Severn", "one official name (Ontario); French generic"},
    {"rivière des Esclaves", "pan-Canadian list"},
    {"rivière Saskatchewan Sud", "pan-Canadian list"},
    {"rivière Saint-Jean", "pan-Canadian list; also New Brunswick's French form"},
    {"fleuve Saint-Laurent", "pan-Canadian list"},
    {"détroit de Belle Isle", "pan-Canadian list (some editions hyphenate Belle-Isle)"},
    {"détroit de Georgia", "pan-Canadian list"},
    {"détroit de Juan de Fuca", "pan-Canadian list"},
    {"baie d'Ungava", "pan-Canadian list; also Quebec's official name"},
}};

// Room for the longest name in the program's code page and its zero byte.
inline constexpr std::size_t kFrenchNameCapacity = 32;

namespace french_names_detail {

// A printed name as the screens show it: in lower case and in the program's
// code page, where each of its letters is one byte.
constexpr std::array<char, kFrenchNameCapacity> screenForm(std::string_view printed) {
    std::array<char, kFrenchNameCapacity> out{};
    std::size_t n = 0;
    while (!printed.empty()) {
        const DecodedCharacter decoded = decodeUtf8(printed);
        printed.remove_prefix(decoded.length);
        if (!decoded.character) throw "broken UTF-8";
        const std::optional<std::uint8_t> code = programCodeOf(*decoded.character);
        if (!code) throw "a character the code page lacks";
        unsigned lower = *code;
        if ((lower >= 'A' && lower <= 'Z') || (lower >= 0xC0 && lower <= 0xDE && lower != 0xD7)) lower += 0x20;
        if (n + 1 >= out.size()) throw "name too long";
        out[n++] = static_cast<char>(lower);
    }
    return out;
}

constexpr std::array<std::array<char, kFrenchNameCapacity>, kWaterwayCount> screenForms() {
    std::array<std::array<char, kFrenchNameCapacity>, kWaterwayCount> all{};
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = screenForm(frenchWaterwayNamesPrinted[k].printed);
    return all;
}

inline constexpr auto kScreenForms = screenForms();

constexpr std::array<std::string_view, kWaterwayCount> screenViews() {
    std::array<std::string_view, kWaterwayCount> views{};
    for (std::size_t k = 0; k < views.size(); ++k) views[k] = std::string_view(kScreenForms[k].data());
    return views;
}

}  // namespace french_names_detail

// The names as the French screens and list show them ("baie d'hudson",
// "lac érié"), in the program's code page; each data() is zero-terminated.
inline constexpr std::array<std::string_view, kWaterwayCount> frenchWaterwayNames =
    french_names_detail::screenViews();

// The names the screens and the list show in an edition.
constexpr const std::array<std::string_view, kWaterwayCount>& waterwayNamesIn(Language language) {
    return language == Language::French ? frenchWaterwayNames : waterwayNames;
}
