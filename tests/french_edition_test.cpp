// SPDX-License-Identifier: LGPL-3.0-or-later
// The French edition: how it is chosen, that its texts fit where they stand,
// and how every form of an answer is judged in both editions, both by the
// judging itself and through whole sessions of find and name mode.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "map/waterway_catalogue.h"
#include "map/waterway_descriptions.h"
#include "map/waterway_french_descriptions.h"
#include "map/waterway_french_names.h"
#include "map/waterway_spellings.h"
#include "platform/graphics/graphics.h"
#include "platform/input/keys.h"
#include "platform/system/random.h"
#include "platform/graphics/text_encoding.h"
#include "replay/replay.h"
#include "seed_picking.h"
#include "screenkit/screen_texts.h"
#include "screenkit/screenkit.h"
#include "shell/command_line.h"
#include "shell/language_choice.h"
#include "test_support.h"

namespace {

constexpr std::optional<Language> kNone = std::nullopt;

struct LocaleCase {
    std::vector<std::pair<const char*, const char*>> environment;
    Language expected;
};

Language chosenFrom(const std::vector<std::pair<const char*, const char*>>& environment) {
    return languageFromEnvironment([&](const char* name) -> std::optional<std::string_view> {
        for (const auto& [variable, value] : environment)
            if (std::string_view(variable) == name) return std::string_view(value);
        return std::nullopt;
    });
}

}  // namespace

TEST(FrenchEdition, TheFirstLocaleVariableSetDecides) {
    const std::vector<LocaleCase> cases = {
        {{}, Language::English},
        {{{"LANG", "C"}}, Language::English},
        {{{"LANG", "C.UTF-8"}}, Language::English},
        {{{"LANG", "fr_CA.UTF-8"}}, Language::French},
        {{{"LANG", "fr"}}, Language::French},
        {{{"LANG", "fr_FR@euro"}}, Language::French},
        {{{"LANG", "fr-CA"}}, Language::French},
        {{{"LANG", "en_CA.UTF-8"}}, Language::English},
        {{{"LANG", "fy_NL"}}, Language::English},       // Frisian, not French
        {{{"LANG", "french"}}, Language::English},      // no locale's name
        {{{"LANG", "fr_CA"}, {"LC_MESSAGES", "en_CA"}}, Language::English},
        {{{"LANG", "en_CA"}, {"LC_MESSAGES", "fr_CA"}}, Language::French},
        {{{"LC_MESSAGES", "en_CA"}, {"LC_ALL", "fr_CA.UTF-8"}}, Language::French},
        {{{"LC_ALL", "fr_CA"}, {"LANGUAGE", "en_CA:fr"}}, Language::English},  // LANGUAGE's first entry
        {{{"LC_ALL", "en_US"}, {"LANGUAGE", "fr_CA:en"}}, Language::French},
        {{{"LANG", "fr_CA"}, {"LANGUAGE", ""}, {"LC_ALL", ""}}, Language::French},  // empty is unset
    };
    for (const LocaleCase& c : cases) {
        std::string shown;
        for (const auto& [variable, value] : c.environment) shown += std::string(variable) + "=" + value + " ";
        EXPECT_EQ(chosenFrom(c.environment), c.expected) << shown;
    }
}

TEST(FrenchEdition, TheLanguageOptionOverridesAndIsCheckedWhole) {
    struct Case {
        std::vector<const char*> arguments;
        CommandLineRequest request;
        std::optional<Language> language;
    };
    const std::vector<Case> cases = {
        {{"korvanda"}, CommandLineRequest::RunQuiz, kNone},
        {{"korvanda", "--language=fr"}, CommandLineRequest::RunQuiz, Language::French},
        {{"korvanda", "--language=en"}, CommandLineRequest::RunQuiz, Language::English},
        {{"korvanda", "--language=fr", "--help"}, CommandLineRequest::ShowHelp, Language::French},
        {{"korvanda", "--language=de"}, CommandLineRequest::UsageError, kNone},
        {{"korvanda", "--language=FR"}, CommandLineRequest::UsageError, kNone},
        {{"korvanda", "--language"}, CommandLineRequest::UsageError, kNone},
        {{"korvanda", "--language", "fr"}, CommandLineRequest::UsageError, kNone},
        {{"korvanda", "--help", "--language=fr"}, CommandLineRequest::ShowHelp, Language::French},
        {{"korvanda", "--language=fr", "--language=en"}, CommandLineRequest::UsageError, kNone},
        {{"korvanda", "--language=fr", "--language=fr"}, CommandLineRequest::UsageError, kNone},
        {{"korvanda", "--help", "--version"}, CommandLineRequest::UsageError, kNone},
        {{"korvanda", "--version", "--version"}, CommandLineRequest::UsageError, kNone},
        // Other arguments are ignored, wherever they stand, and so is all after "--".
        {{"korvanda", "map.txt", "--language=fr"}, CommandLineRequest::RunQuiz, Language::French},
        {{"korvanda", "--bogus", "-h", "--HELP", "--help=yes", ""}, CommandLineRequest::RunQuiz, kNone},
        {{"korvanda", "--version", "extra"}, CommandLineRequest::ShowVersion, kNone},
        {{"korvanda", "--", "--help", "--language=de"}, CommandLineRequest::RunQuiz, kNone},
        {{"korvanda", "--language=en", "--", "--language=fr"}, CommandLineRequest::RunQuiz, Language::English},
        {{"korvanda", "%U", "--language=de"}, CommandLineRequest::UsageError, kNone},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data());
        std::string shown;
        for (const char* a : c.arguments) shown += std::string(a) + " ";
        EXPECT_EQ(line.request, c.request) << shown;
        if (c.request != CommandLineRequest::UsageError) {
            EXPECT_EQ(line.language, c.language) << shown;
        }
    }
}

// Every French text lies inside what it stands in (the screen, or the
// message panel inside its frame), measured in the fonts the screens draw it
// with, with the widest numbers and names it can hold.
class FrenchLayout : public HeadlessScreen {};

TEST_F(FrenchLayout, EveryTextFitsWhereItStands) {
    const ScreenTexts& t = kFrenchScreenTexts;
    struct Placement {
        const char* what;
        PlacedText placed;
        int font;
        int size;
        int left;
        int right;
    };
    constexpr int kScreenRight = 639, kPanelLeft = 1, kPanelRight = 638;
    const std::vector<Placement> placements = {
        {"title request", t.lowerCaseRequest, DEFAULT_FONT, 2, 0, kScreenRight},
        {"title capitals", t.noCapitals, DEFAULT_FONT, 2, 0, kScreenRight},
        {"key prompt", t.keyPrompt, DEFAULT_FONT, 1, kPanelLeft, kPanelRight},
        {"menu find", t.findEntry, SMALL_FONT, 7, 0, kScreenRight},
        {"menu name", t.nameEntry, SMALL_FONT, 7, 0, kScreenRight},
        {"menu keys", t.menuKeys, SMALL_FONT, 5, 0, kScreenRight},
        {"menu quit", t.quitKey, SMALL_FONT, 5, 0, kScreenRight},
        {"farewell", t.farewell, DEFAULT_FONT, 2, 0, kScreenRight},
        {"find instruction", t.findInstruction, DEFAULT_FONT, 1, kPanelLeft, kPanelRight},
        {"find list", t.findListInstruction, DEFAULT_FONT, 1, kPanelLeft, kPanelRight},
        {"find end", t.findEndInstruction, DEFAULT_FONT, 1, kPanelLeft, kPanelRight},
        {"not found", t.notFound, DEFAULT_FONT, 2, kPanelLeft, kPanelRight},
        {"name instruction", t.nameInstruction, DEFAULT_FONT, 1, kPanelLeft, kPanelRight},
        {"name list", t.nameListInstruction, DEFAULT_FONT, 1, kPanelLeft, kPanelRight},
        {"name end", t.nameEndInstruction, DEFAULT_FONT, 1, kPanelLeft, kPanelRight},
        {"correct", t.correct, DEFAULT_FONT, 4, kPanelLeft, kPanelRight},
        {"wrong advice", t.wrongAdvice, DEFAULT_FONT, 1, kPanelLeft, kPanelRight},
        {"list return", t.listReturn, SMALL_FONT, 6, 0, kScreenRight},
    };
    for (const Placement& p : placements) {
        settextstyle(p.font, HORIZ_DIR, p.size);
        const int width = textwidth(p.placed.text);
        EXPECT_GE(p.placed.x, p.left) << p.what;
        EXPECT_LE(p.placed.x + width - 1, p.right) << p.what << ": " << width << " pixels wide";
    }
    // The score line, with the widest counts it shows, inside the map's
    // white box beside the English one's place.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    std::int16_t x = static_cast<std::int16_t>(t.scoreLine.x), y = 0;
    const int characters = printAtFormatted(x, y, t.scoreLine.text, {-32768, -32768});
    EXPECT_LE(t.scoreLine.x + 8 * characters - 1, 486);
}

TEST_F(FrenchLayout, NamesAreDrawnAtSizesThatFitTheirPanels) {
    // The found name stands in the input panel from x 175 to 475, the wrong
    // verdict in the message panel from x 5.
    for (std::size_t k = 0; k < frenchWaterwayNames.size(); ++k) {
        const std::string_view name = frenchWaterwayNames[k];
        const int found = smallFontSizeToFit(7, 300, "%s", name);
        settextstyle(SMALL_FONT, HORIZ_DIR, found);
        EXPECT_LE(textwidth(name), 300) << utf8FromProgramText(name);
        const int wrong = smallFontSizeToFit(7, 633, kFrenchScreenTexts.wrong.text, name);
        settextstyle(SMALL_FONT, HORIZ_DIR, wrong);
        std::string line(kFrenchScreenTexts.wrong.text);
        line.replace(line.find("%s"), 2, name);
        EXPECT_LE(textwidth(line), 633) << line;
    }
    // Every English name keeps the size it always had.
    for (const std::string_view name : waterwayNames) EXPECT_EQ(smallFontSizeToFit(7, 300, "%s", name), 7) << name;
}

namespace {

// An answer as typed (UTF-8, one key a character), and the waterway (its
// catalogue name) it names in each edition, or none.
struct AnswerCase {
    const char* typed;
    const char* inFrench;
    const char* inEnglish;
};

const std::vector<AnswerCase>& answerCases() {
    static const std::vector<AnswerCase> cases = {
        // The French name as the screens show it, and its English name.
        {"baie d'hudson", "hudson bay", nullptr},
        {"hudson bay", "hudson bay", "hudson bay"},
        // With or without accents, either apostrophe, hyphen or space.
        {"lac érié", "lake erie", nullptr},
        {"lac erie", "lake erie", nullptr},
        {"lac erié", "lake erie", nullptr},
        {"baie d’hudson", "hudson bay", nullptr},
        {"grand lac de l’ours", "great bear lake", nullptr},
        {"fleuve saint-laurent", "st. lawrence river", nullptr},
        {"fleuve saint laurent", "st. lawrence river", nullptr},
        {"golfe du saint laurent", "gulf of st. lawrence", nullptr},
        {"detroit de la reine charlotte", "queen charlotte strait", nullptr},
        {"détroit de belle-isle", "strait of belle isle", nullptr},  // the hyphenated edition
        {"riviere des outaouais", "ottawa river", nullptr},
        {"rivière saint‐jean", "st. john river", nullptr},  // U+2010, a phone's hyphen
        {"lac supérieur", "lake superior", nullptr},
        // The printed spellings the English edition takes, in both.
        {"liard river", "laird river", "laird river"},
        {"lake athabasca", "lake athabaska", "lake athabaska"},
        {"rivière athabasca", "athabaska river", nullptr},
        // Not names: capitals, a missing apostrophe, a blank too many, a
        // wrong accent's letter, a command, nothing.
        {"Baie d'Hudson", nullptr, nullptr},
        {"lac Érié", nullptr, nullptr},
        {"baie dhudson", nullptr, nullptr},
        {"grand lac de l ours", nullptr, nullptr},
        {"baie d'hudson ", nullptr, nullptr},
        {"fleuve  saint laurent", nullptr, nullptr},
        {"lac ärie", nullptr, nullptr},
        {"liste", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    return cases;
}

// The line the program holds once `typed` is typed: each character's key.
std::string heldLine(std::string_view typed) {
    std::string line;
    for (const KeyPress& press : parseKeyScript(typed))
        for (const int code : press) line.push_back(static_cast<char>(code));
    return line;
}

std::optional<int> indexOf(const char* name) {
    if (name == nullptr) return std::nullopt;
    return waterwayIndexOf(name);
}

std::size_t charactersIn(std::string_view utf8) {
    std::size_t count = 0;
    for (; !utf8.empty(); ++count) utf8.remove_prefix(decodeUtf8(utf8).length);
    return count;
}

// The frame that follows the typed line's Enter, in a session that chose
// `menuKey` at the menu.
ReplayFrame frameAfterLine(Language language, char menuKey, std::string_view typed, std::int64_t seed = 1) {
    ReplayOptions options;
    options.seed = seed;
    options.language = language;
    const ReplayResult result = replay(std::string("x") + menuKey + std::string(typed) + "\n", options).result;
    // Title, menu, then one wait before each key of the line and its Enter.
    const std::size_t after = 2 + charactersIn(typed) + 1;
    if (result.frames.size() <= after) return ReplayFrame{FrameKind::Final, 0, 0, {}, {}, {}};
    return result.frames[after];
}

}  // namespace

TEST(FrenchEdition, AnswerFormsAreJudgedAsEachEditionMeans) {
    for (const AnswerCase& c : answerCases()) {
        const std::string line = heldLine(c.typed);
        EXPECT_EQ(waterwayAnswered(line, Language::French), indexOf(c.inFrench)) << "French: " << c.typed;
        EXPECT_EQ(waterwayAnswered(line, Language::English), indexOf(c.inEnglish)) << "English: " << c.typed;
    }
}

// The same table through whole sessions: find mode shows a waterway found
// (a key wait) or the not-found message (a pause); name mode, asked the
// waterway, says CORRECT (a pause) or shows the right name (a key wait).
TEST(FrenchEdition, AnswerFormsInWholeSessionsOfBothModes) {
    const int hudsonBay = *waterwayIndexOf("hudson bay");
    for (const AnswerCase& c : answerCases()) {
        if (std::string_view(c.typed).empty() || std::string_view(c.typed) == "liste") continue;  // commands aside
        for (const Language language : {Language::French, Language::English}) {
            const char* expected = language == Language::French ? c.inFrench : c.inEnglish;
            const char* edition = language == Language::French ? "French: " : "English: ";
            const ReplayFrame found = frameAfterLine(language, '1', c.typed);
            EXPECT_EQ(found.kind, expected ? FrameKind::Key : FrameKind::Pause) << edition << "find " << c.typed;
            const int asked = expected ? *indexOf(expected) : hudsonBay;
            const ReplayFrame verdict = frameAfterLine(language, '2', c.typed, seedPicking(asked));
            EXPECT_EQ(verdict.kind, expected ? FrameKind::Pause : FrameKind::Key) << edition << "name " << c.typed;
            if (expected) {
                EXPECT_EQ(verdict.pauseMs, 2000u) << edition << c.typed;
            }
        }
    }
}

TEST(FrenchEdition, CommandsInEachEdition) {
    // The menu after "end" or "fin"; the list (no map: black where land was)
    // after "list" or "liste"; not found in find mode otherwise.
    struct Case {
        const char* typed;
        Language language;
        const char* leadsTo;
    };
    const std::vector<Case> cases = {
        {"fin", Language::French, "menu"},     {"end", Language::French, "menu"},
        {"liste", Language::French, "list"},   {"list", Language::French, "list"},
        {"fin", Language::English, "none"},    {"liste", Language::English, "none"},
        {"end", Language::English, "menu"},    {"list", Language::English, "list"},
        {"FIN", Language::French, "none"},     {"fin ", Language::French, "none"},
    };
    for (const Case& c : cases) {
        const ReplayFrame frame = frameAfterLine(c.language, '1', c.typed);
        const std::string_view leadsTo = c.leadsTo;
        const auto at = [&](int x, int y) { return frame.pixels[static_cast<std::size_t>(y * kScreenWidth + x)]; };
        int yellowTitle = 0;
        for (int y = 10; y <= 33; ++y)
            for (int x = 100; x <= 291; ++x) yellowTitle += at(x, y) == 14;
        const bool menu = frame.kind == FrameKind::Key && yellowTitle > 500;
        // The list is white words on black: none of the map's colours.
        bool onlyWhiteOnBlack = !frame.pixels.empty();
        for (const auto colour : frame.pixels) onlyWhiteOnBlack &= colour == 0 || colour == 15;
        const bool list = frame.kind == FrameKind::Key && !menu && onlyWhiteOnBlack;
        const bool notFound = frame.kind == FrameKind::Pause;
        EXPECT_EQ(menu, leadsTo == "menu") << c.typed;
        EXPECT_EQ(list, leadsTo == "list") << c.typed;
        EXPECT_EQ(notFound, leadsTo == "none") << c.typed;
    }
}

TEST(FrenchEdition, TheAnswerLineHoldsAccentedLettersOnlyInFrench) {
    struct Case {
        int code;
        bool english;
        bool french;
    };
    const std::vector<Case> cases = {
        {'a', true, true},   {' ', true, true},   {'~', true, true},  {0xE9, false, true},  // é
        {0xC9, false, true}, {0xE7, false, true}, {0x92, false, true}, {0x9C, false, true},  // É ç ’ œ
        {0xD7, false, false}, {0xF7, false, false}, {0x80, false, false}, {0xA0, false, false},  // × ÷ € nbsp
        {31, false, false},  {127, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isAnswerCharacter(c.code, Language::English), c.english) << c.code;
        EXPECT_EQ(isAnswerCharacter(c.code, Language::French), c.french) << c.code;
    }
    // A key script's UTF-8 reaches the program as one key a character, in
    // its code page; what the code page lacks presses nothing.
    const std::vector<KeyPress> presses = parseKeyScript("é’œ\xE2\x80\x90\xC2\xA0\xE2\x82\xAC\xF0\x9F\x98\x80\xC3");
    const std::vector<KeyPress> expected = {{0xE9}, {0x92}, {0x9C}, {'-'}, {' '}, {0x80}};
    EXPECT_EQ(presses, expected);
}

TEST(FrenchEdition, NameModeDescribesTheWaterwayInTheEditionsLanguage) {
    const int asked = *waterwayIndexOf("lake of the woods");
    for (const Language language : {Language::French, Language::English}) {
        ReplayOptions options;
        options.seed = seedPicking(asked);
        options.language = language;
        const ReplayResult result = replay("x2l", options).result;
        ASSERT_GE(result.frames.size(), 4u);
        const auto& descriptions = language == Language::French ? frenchWaterwayDescriptions : waterwayDescriptions;
        EXPECT_EQ(result.frames[3].description, descriptions[static_cast<std::size_t>(asked)]);
    }
}
