// SPDX-License-Identifier: LGPL-3.0-or-later
// Every text the screens draw and where each stands, in both editions. The
// English texts and places are the original edition's; the French ones are
// placed so they fit the panels they stand in, at the same fonts and sizes.
// A format's "%d" and "%s" are filled in by printAt. The French texts are
// written in UTF-8 here and compiled into the program's code page.
#pragma once

#include <string_view>

#include "platform/graphics/text_encoding.h"
#include "state/language.h"

struct PlacedText {
    int x = 0;
    int y = 0;
    std::string_view text;
};

struct ScreenTexts {
    // Title (default font, size 2).
    PlacedText lowerCaseRequest;
    PlacedText noCapitals;
    // The key prompt (default font, size 1).
    PlacedText keyPrompt;
    // Menu: the entries (small font, size 7) and the keys (small font, size 5).
    PlacedText findEntry;
    PlacedText nameEntry;
    PlacedText menuKeys;
    PlacedText quitKey;
    // Farewell (default font, size 2).
    PlacedText farewell;
    // Find mode: the instructions (default font, size 1) and the not-found
    // message (default font, size 2).
    PlacedText findInstruction;
    PlacedText findListInstruction;
    PlacedText findEndInstruction;
    PlacedText notFound;
    // Name mode: the instructions and the score line (default font, size 1),
    // the verdicts.
    PlacedText nameInstruction;
    PlacedText nameListInstruction;
    PlacedText nameEndInstruction;
    PlacedText scoreLine;       // "%d" the score, "%d" the answers given
    PlacedText correct;         // default font, size 4
    PlacedText wrong;           // small font, size 7 where the name fits; "%s" the right name
    PlacedText wrongAdvice;     // default font, size 1
    // The list's way back (small font, size 6).
    PlacedText listReturn;
    // The typed lines that leave a mode.
    std::string_view listCommand;
    std::string_view endCommand;
};

inline constexpr ScreenTexts kEnglishScreenTexts = {
    .lowerCaseRequest = {70, 320, "Please use lower case letters."},
    .noCapitals = {175, 375, "No capital letters."},
    .keyPrompt = {215, 450, "Press any key to continue."},
    .findEntry = {160, 80, "(1) FIND A WATERWAY"},
    .nameEntry = {160, 120, "(2) NAME THE WATERWAY"},
    .menuKeys = {250, 240, "Type 1,  2"},
    .quitKey = {230, 280, "Press ESC to QUIT."},
    .farewell = {150, 220, "THANKS & GOOD DAY."},
    .findInstruction = {130, 410, "Type the NAME of the waterway you want to find."},
    .findListInstruction = {135, 420, "Type <list> to view the list of waterways."},
    .findEndInstruction = {240, 440, "Type END to exit"},
    .notFound = {90, 450, "MIS-SPELL or NOT A waterway."},
    .nameInstruction = {130, 410, "Type the NAME of the highlighted waterway."},
    .nameListInstruction = {130, 420, "Type <list> to view the list of waterways."},
    .nameEndInstruction = {240, 440, "Type END to exit"},
    .scoreLine = {220, 20, "SCORE = %d NO. TRIED = %d"},
    .correct = {200, 400, "CORRECT"},
    .wrong = {5, 400, "WRONG:The waterway is %s"},
    .wrongAdvice = {100, 430, "Input is MISSPELLED or it is NOT A waterway."},
    .listReturn = {200, 440, "PRESS A KEY TO RETURN TO MAP"},
    .listCommand = "list",
    .endCommand = "end",
};

inline constexpr ScreenTexts kFrenchScreenTexts = {
    .lowerCaseRequest = {64, 320, "Utilisez les lettres minuscules."_programText},
    .noCapitals = {176, 375, "Pas de majuscules."_programText},
    .keyPrompt = {168, 450, "Appuyez sur une touche pour continuer."_programText},
    .findEntry = {160, 80, "(1) TROUVER UNE ÉTENDUE D'EAU"_programText},
    .nameEntry = {160, 120, "(2) NOMMER L'ÉTENDUE D'EAU"_programText},
    .menuKeys = {275, 240, "Tapez 1 ou 2"_programText},
    .quitKey = {207, 280, "Appuyez sur ÉCHAP pour QUITTER."_programText},
    .farewell = {136, 220, "MERCI ET BONNE JOURNÉE."_programText},
    .findInstruction = {152, 410, "Tapez le NOM de l'étendue d'eau à trouver."_programText},
    .findListInstruction = {112, 420, "Tapez <liste> pour voir la liste des étendues d'eau."_programText},
    .findEndInstruction = {232, 440, "Tapez FIN pour quitter"_programText},
    .notFound = {40, 450, "MAL ÉCRIT ou PAS une étendue d'eau."_programText},
    .nameInstruction = {156, 410, "Tapez le NOM de l'étendue d'eau en jaune."_programText},
    .nameListInstruction = {112, 420, "Tapez <liste> pour voir la liste des étendues d'eau."_programText},
    .nameEndInstruction = {232, 440, "Tapez FIN pour quitter"_programText},
    .scoreLine = {212, 20, "POINTAGE = %d ESSAIS = %d"_programText},
    .correct = {112, 400, "BONNE RÉPONSE"_programText},
    .wrong = {5, 400, "FAUX : la réponse est %s"_programText},
    .wrongAdvice = {80, 430, "Votre réponse est MAL ÉCRITE ou n'est PAS une étendue d'eau."_programText},
    .listReturn = {91, 440, "APPUYEZ SUR UNE TOUCHE POUR REVENIR À LA CARTE"_programText},
    .listCommand = "liste",
    .endCommand = "fin",
};

constexpr const ScreenTexts& screenTextsFor(Language language) {
    return language == Language::French ? kFrenchScreenTexts : kEnglishScreenTexts;
}
