// SPDX-License-Identifier: LGPL-3.0-or-later
// Every word the study atlas prints, in each edition, in UTF-8 (the atlas
// turns it into the program's code page before drawing it). The English
// words are those of the original atlas, which stays as it is; the French
// ones follow Canadian usage (a space before a colon, none before a
// semicolon, the provinces' French names and the abbreviations Canada uses
// for them in French) and the French screens' words ("étendue d'eau").
#pragma once

#include <array>
#include <string_view>

struct AtlasWords {
    std::string_view title;
    std::string_view page, of;  // "page 1 of 12"
    std::array<std::string_view, 2> legendIntro;
    std::string_view legend;
    std::string_view outsideCanada, water, river, border;
    std::array<std::string_view, 2> highlight;
    std::string_view locator;
    std::string_view scoreBox;                  // what the white box at the top of the map is
    std::string_view scaleTrue, kilometres;     // "scale true at 64 degrees north", "km"
    std::array<std::string_view, 2> cellIntro;
    std::array<std::string_view, 2> worksheetIntro;   // the worksheet's map page
    std::array<std::string_view, 2> answerLinesIntro;  // its pages of answer lines
    std::array<std::string_view, 2> answerKeyIntro;
    std::string_view type;  // before the answer to type
};

inline constexpr AtlasWords kEnglishAtlasWords{
    .title = "THE WATERWAYS OF CANADA",
    .page = "page ",
    .of = " of ",
    .legendIntro = {"The quiz's map and what its colours mean. Pages 2 to 10: each",
                    "waterway; pages 11 to 13: a worksheet; page 14: its answers."},
    .legend = "Legend",
    .outsideCanada = "land outside Canada",
    .water = "water: oceans, bays, straits and lakes, with black shores",
    .river = "a river: a dark line between slate-blue banks",
    .border = "a border between provinces and territories, or countries (brown)",
    .highlight = {"the waterway a view is about: yellow, hatched and outlined in black;",
                  "a river yellow in a black rim and a dashed black casing, drawn wide"},
    .locator = "on the small map beside each view: where the view lies",
    .scoreBox = "the white box at the top: where the score shows when naming (menu 2)",
    .scaleTrue = "scale true at %d degrees north",
    .kilometres = "km",
    .cellIntro = {"Each waterway yellow: waters hatched, rivers in a dashed black casing.",
                  "The small map beside each view shows where it lies, marked in red."},
    .worksheetIntro = {"Worksheet: each number marks a waterway; A to D show crowded parts",
                       "of the map larger. Write each name on its line, pages 12 and 13."},
    .answerLinesIntro = {"Worksheet: write the name of each numbered waterway on its line.",
                         "Name: __________________________      Date: ____________"},
    .answerKeyIntro = {"Answer key to the worksheet: each name as maps print it, and",
                       "beside it the quiz's own spelling, to type."},
    .type = "type: ",
};

inline constexpr AtlasWords kFrenchAtlasWords{
    .title = "ÉTENDUES D'EAU DU CANADA",  // with an article, wider than the screen it is drawn on
    .page = "page ",
    .of = " de ",
    .legendIntro = {"La carte du jeu et le sens de ses couleurs. Pages 2 à 10 : chaque",
                    "étendue d'eau; p. 11 à 13 : une feuille d'exercices; p. 14 : son corrigé."},
    .legend = "Légende",
    .outsideCanada = "terres hors du Canada",
    .water = "eau : océans, baies, détroits et lacs, aux rives tracées en noir",
    .river = "cours d'eau : un trait foncé entre deux rives bleu ardoise",
    .border = "limite entre provinces et territoires, ou frontière entre pays (en brun)",
    .highlight = {"l'étendue d'eau de chaque vue : en jaune, hachurée et cernée de noir;",
                  "un cours d'eau en jaune bordé de noir dans un tireté noir, tracé large"},
    .locator = "sur la petite carte à côté de chaque vue : la zone que couvre la vue",
    .scoreBox = "le cadre blanc en haut : le pointage, quand on nomme (menu 2)",
    .scaleTrue = "échelle exacte à %d degrés de latitude nord",
    .kilometres = "km",
    .cellIntro = {"Chaque étendue d'eau en jaune : eaux hachurées, cours d'eau",
                  "dans un tireté noir. La petite carte situe la vue d'un cadre rouge."},
    .worksheetIntro = {"Feuille d'exercices : chaque numéro désigne une étendue d'eau;",
                       "A à D montrent en plus grand les zones chargées. Noms aux pages 12 et 13."},
    .answerLinesIntro = {"Feuille d'exercices : écrivez le nom de chaque étendue d'eau numérotée.",
                         "Nom : __________________________      Date : ____________"},
    .answerKeyIntro = {"Corrigé : chaque nom tel que l'écrivent les cartes,",
                       "puis la forme à taper dans le jeu (avec ou sans accents)."},
    .type = "tapez : ",
};

// English names as Canadian maps print them where the capitalised
// catalogue name (or its map spelling) is not that form.
struct EnglishPrintedName {
    std::string_view catalogue, printed;
};
inline constexpr std::array<EnglishPrintedName, 1> kEnglishPrintedNames{{
    {"st. john river", "Saint John River"},  // New Brunswick's river: "Saint" in full, unlike St. John's
}};

// A province or territory in French, by its code in the map builder's
// legend: its name and the abbreviation Canada uses for it in French.
struct FrenchProvinceWords {
    std::string_view code, name, abbreviation;
};

inline constexpr std::array<FrenchProvinceWords, 13> kFrenchProvinces{{
    {"CA.BC", "Colombie-Britannique", "C.-B."},
    {"CA.AB", "Alberta", "Alb."},
    {"CA.SK", "Saskatchewan", "Sask."},
    {"CA.MB", "Manitoba", "Man."},
    {"CA.ON", "Ontario", "Ont."},
    {"CA.QC", "Québec", "Qc"},
    {"CA.NB", "Nouveau-Brunswick", "N.-B."},
    {"CA.NS", "Nouvelle-Écosse", "N.-É."},
    {"CA.PE", "Île-du-Prince-Édouard", "Î.-P.-É."},
    {"CA.NL", "Terre-Neuve-et-Labrador", "T.-N.-L."},
    {"CA.YT", "Yukon", "Yn"},
    {"CA.NT", "Territoires du Nord-Ouest", "T.N.-O."},
    {"CA.NU", "Nunavut", "Nt"},
}};
