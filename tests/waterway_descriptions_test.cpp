// SPDX-License-Identifier: LGPL-3.0-or-later
// The words that stand for the highlighted waterway when the map cannot be
// seen, in English and in French: one for each catalogue entry, each its own,
// none giving the answer away or pointing at another answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "map/waterway_catalogue.h"
#include "map/waterway_descriptions.h"
#include "map/waterway_french_descriptions.h"
#include "map/waterway_french_names.h"
#include "platform/graphics/text_encoding.h"

namespace {

using Words = std::vector<std::string>;
using WordSet = std::set<std::string>;

// The characters of a UTF-8 text; none when it is not valid UTF-8.
std::optional<std::u32string> charactersOf(std::string_view utf8) {
    std::u32string characters;
    while (!utf8.empty()) {
        const DecodedCharacter decoded = decodeUtf8(utf8);
        if (!decoded.character) return std::nullopt;
        characters.push_back(*decoded.character);
        utf8.remove_prefix(decoded.length);
    }
    return characters;
}

// A letter in lower case with its accents taken off ("É" is "e", "œ" is
// "oe"); empty for anything that is not a letter.
std::string_view foldedLetter(char32_t ch) {
    static constexpr std::string_view kLower[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                                  "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    // U+00C0..U+00FF; × and ÷ are not letters.
    static constexpr std::string_view kLatin1[] = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e",  "e", "i", "i", "i", "i",
        "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u",  "u", "u", "y", "th", "ss",
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e",  "e", "i", "i", "i", "i",
        "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u",  "u", "u", "y", "th", "y"};
    if (ch >= U'a' && ch <= U'z') return kLower[ch - U'a'];
    if (ch >= U'A' && ch <= U'Z') return kLower[ch - U'A'];
    if (ch >= 0xC0 && ch <= 0xFF) return kLatin1[ch - 0xC0];
    if (ch == 0x152 || ch == 0x153) return "oe";
    return {};
}

// The words of a text, folded (runs of letters: spaces, apostrophes, hyphens
// and the rest split them).
Words wordsOf(std::string_view text) {
    Words words;
    std::string word;
    for (const char32_t ch : charactersOf(text).value_or(std::u32string{})) {
        const std::string_view letter = foldedLetter(ch);
        if (!letter.empty()) {
            word += letter;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The kinds of water and the little words, which tell no name.
const WordSet kEnglishGeneric = {"river", "lake", "bay", "strait", "ocean", "gulf", "of", "the"};
const WordSet kFrenchGeneric = {"riviere", "lac", "fleuve", "baie", "detroit", "golfe", "ocean",
                                "de",      "la",  "le",     "les",  "des",     "du",    "d",     "l"};
WordSet bothGeneric() {
    WordSet both = kEnglishGeneric;
    both.insert(kFrenchGeneric.begin(), kFrenchGeneric.end());
    return both;
}
const WordSet kGeneric = bothGeneric();

// The same word spelt two ways: the catalogue's spelling and the real one,
// "st." and "saint", and the French form of a name word.
std::set<std::string> spellingsOf(const std::string& word) {
    static const std::map<std::string, std::string> kOtherSpelling = {
        {"laird", "liard"}, {"liard", "laird"}, {"athabaska", "athabasca"}, {"athabasca", "athabaska"},
        {"st", "saint"},    {"saint", "st"},    {"columbia", "colombie"},   {"colombie", "columbia"}};
    std::set<std::string> spellings = {word};
    if (const auto other = kOtherSpelling.find(word); other != kOtherSpelling.end()) spellings.insert(other->second);
    return spellings;
}

// The words of a name that would give it away, each with its spellings.
std::vector<WordSet> tellingGroups(std::string_view name, const WordSet& generic) {
    std::vector<WordSet> groups;
    for (const std::string& word : wordsOf(name))
        if (!generic.contains(word)) groups.push_back(spellingsOf(word));
    return groups;
}

WordSet flattened(const std::vector<WordSet>& groups) {
    WordSet all;
    for (const WordSet& group : groups) all.insert(group.begin(), group.end());
    return all;
}

// The telling words of an English name, all spellings together.
WordSet tellingWords(std::string_view name) { return flattened(tellingGroups(name, kEnglishGeneric)); }

// A word names a telling word when it is that word or grows from it
// ("northern" from "north", "boisé" from "bois"); words of fewer than four
// letters must match whole, or "bow" would be found in "bowl".
bool names(std::string_view word, std::string_view telling) {
    return word == telling || (telling.size() >= 4 && word.starts_with(telling));
}

bool namesAny(std::string_view word, const WordSet& telling) {
    return std::any_of(telling.begin(), telling.end(), [&](const std::string& t) { return names(word, t); });
}

enum class Edition { English, French };

struct Table {
    Edition edition;
    const std::array<std::string_view, kWaterwayCount>& descriptions;
    const char* label;
};

const Table kEnglish{Edition::English, waterwayDescriptions, "English"};
const Table kFrench{Edition::French, frenchWaterwayDescriptions, "French"};
const Table kTables[] = {kEnglish, kFrench};

std::string_view englishName(int k) { return waterwayNames[static_cast<std::size_t>(k)]; }
std::string_view frenchName(int k) { return frenchWaterwayNamesPrinted[static_cast<std::size_t>(k)].printed; }

// Both names of an entry, each as the words a description in `edition` must
// leave out: an English text keeps "de" out for juan de fuca, as the English
// name has it, while a French one needs the word.
std::vector<std::vector<WordSet>> namesAsTold(int k, Edition edition) {
    return {tellingGroups(englishName(k), edition == Edition::English ? kEnglishGeneric : kGeneric),
            tellingGroups(frenchName(k), kGeneric)};
}

WordSet tellingOf(int k, Edition edition) {
    WordSet all;
    for (const auto& groups : namesAsTold(k, edition)) all.merge(flattened(groups));
    return all;
}

// Entries whose names share a telling word in either language (the
// Saskatchewans, the two great lakes and the slave river, the st. lawrence
// waters and the st. john, lake winnipeg and winnipegosis, ...): a learner
// tells them apart by the words they do not share, so a description must
// name none of its kin's words either ("meeting its southern twin").
bool kin(int a, int b) {
    const WordSet wordsA = tellingOf(a, Edition::French);
    const WordSet wordsB = tellingOf(b, Edition::French);
    for (const std::string& x : wordsA)
        for (const std::string& y : wordsB)
            if (names(x, y) || names(y, x)) return true;
    return false;
}

// The kind of water, from the English name's generic word.
std::string kindOf(int k) {
    for (const std::string& word : wordsOf(englishName(k)))
        if (word != "of" && word != "the" && kEnglishGeneric.contains(word)) return word;
    return {};
}

// A description's words less those that name a catalogue entry outright, by
// its whole English or French name ("Lake Ontario", "rivière de la Paix").
Words wordsBesideFullNames(std::string_view description) {
    Words words = wordsOf(description);
    std::vector<bool> inName(words.size(), false);
    for (int k = 0; k < kWaterwayCount; ++k) {
        for (const std::string_view name : {englishName(k), frenchName(k)}) {
            const Words nameWords = wordsOf(name);
            for (std::size_t at = 0; at + nameWords.size() <= words.size(); ++at) {
                bool match = true;
                for (std::size_t i = 0; i < nameWords.size() && match; ++i)
                    match = spellingsOf(nameWords[i]).contains(words[at + i]);
                if (match) std::fill_n(inName.begin() + static_cast<std::ptrdiff_t>(at), nameWords.size(), true);
            }
        }
    }
    Words rest;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (!inName[i]) rest.push_back(words[i]);
    return rest;
}

// Words that give an entry away without being its name: what the name means,
// what stands on the water, or, for neighbours that are easily taken for one
// another, the other's name. Matched as telling words are.
struct ForbiddenWords {
    std::string_view name;
    WordSet words;
    std::string_view why;
};

const ForbiddenWords kForbidden[] = {
    {"ottawa river", {"capital", "gatineau"}, "the national capital, and the Outaouais' city, stand on it"},
    {"niagara river", {"falls", "waterfall", "chute", "cataract"}, "its falls bear its name"},
    {"lake manitoba", {"manitoba", "winnipeg"}, "three neighbour lakes: naming one rules it out"},
    {"lake winnipeg", {"manitoba", "winnipeg"}, "three neighbour lakes: naming one rules it out"},
    {"lake winnipegosis", {"manitoba", "winnipeg"}, "three neighbour lakes: naming one rules it out"},
    {"saguenay river", {"jean", "john"}, "lac Saint-Jean shares its name with the st. john river in French"},
    {"lake of the woods", {"wood", "forest", "foret"}, "what its name means"},
    {"reindeer lake", {"caribou", "renne"}, "what its name means"},
    {"strait of belle isle", {"island", "islet", "ile", "iles"}, "what its name means"},
    {"lake superior", {"upper", "haut"}, "what its name means"},
    {"hudson strait", {"inland", "interieur"}, "the inland sea it leads to is its namesake"},
    {"north saskatchewan river", {"septentrional", "meridional", "boreal", "austral"},
     "north and south, said otherwise"},
    {"south saskatchewan river", {"septentrional", "meridional", "boreal", "austral"},
     "north and south, said otherwise"},
};

// The straits around Vancouver Island lie side by side: a listener must hear
// which one it is before the description is far along.
constexpr std::string_view kVancouverIslandStraits[] = {"queen charlotte strait", "strait of georgia",
                                                        "strait of juan de fuca"};
constexpr std::size_t kWordsToTellApart = 3;

int entryNamed(std::string_view name) {
    const auto found = std::find(waterwayNames.begin(), waterwayNames.end(), name);
    return found == waterwayNames.end() ? -1 : static_cast<int>(found - waterwayNames.begin());
}

}  // namespace

TEST(WaterwayDescriptions, EachIsThereShortPlainAndItsOwn) {
    std::set<std::string_view> seen;
    for (int k = 0; k < kWaterwayCount; ++k) {
        const std::string_view description = waterwayDescriptions[static_cast<std::size_t>(k)];
        const std::string_view name = waterwayNames[static_cast<std::size_t>(k)];
        EXPECT_GE(wordsOf(description).size(), 5u) << name;
        EXPECT_LE(description.size(), 200u) << name;
        EXPECT_TRUE(std::all_of(description.begin(), description.end(),
                                [](char ch) { return ch >= 32 && ch <= 126; }))
            << name << ": " << description;
        EXPECT_TRUE(seen.insert(description).second) << name << " shares its description";
    }
}

TEST(WaterwayDescriptions, EachFrenchOneIsThereShortWellTypesetAndItsOwn) {
    std::set<std::string_view> seen;
    for (int k = 0; k < kWaterwayCount; ++k) {
        const std::string_view description = frenchWaterwayDescriptions[static_cast<std::size_t>(k)];
        const std::string_view name = frenchName(k);
        const std::optional<std::u32string> characters = charactersOf(description);
        ASSERT_TRUE(characters.has_value()) << name << " is not UTF-8";
        EXPECT_GE(wordsOf(description).size(), 5u) << name;
        EXPECT_LE(characters->size(), 220u) << name;
        EXPECT_TRUE(std::none_of(characters->begin(), characters->end(),
                                 [](char32_t ch) { return ch < 32 || (ch >= 0x7F && ch <= 0x9F); }))
            << name << " holds a control character";
        // One apostrophe throughout, the typographic one; no double quote,
        // no stray spaces.
        EXPECT_EQ(description.find('\''), std::string_view::npos) << name << ": " << description;
        EXPECT_EQ(description.find('"'), std::string_view::npos) << name;
        EXPECT_EQ(description.find("  "), std::string_view::npos) << name;
        EXPECT_EQ(description.find(" ,"), std::string_view::npos) << name;
        EXPECT_NE(description.front(), ' ') << name;
        EXPECT_NE(description.back(), ' ') << name;
        EXPECT_TRUE(seen.insert(description).second) << name << " shares its description";
    }
}

TEST(WaterwayDescriptions, NoneNamesItsOwnWaterwayNorAWordOfItsKin) {
    for (const Table& table : kTables) {
        for (int k = 0; k < kWaterwayCount; ++k) {
            ASSERT_FALSE(tellingOf(k, table.edition).empty()) << englishName(k);
            for (int other = 0; other < kWaterwayCount; ++other) {
                if (other != k && !kin(k, other)) continue;
                const WordSet telling = tellingOf(other, table.edition);
                for (const std::string& word : wordsOf(table.descriptions[static_cast<std::size_t>(k)]))
                    EXPECT_FALSE(namesAny(word, telling))
                        << table.label << " " << englishName(k) << " is described with \"" << word << "\""
                        << (other == k ? "" : ", a word of ") << (other == k ? "" : englishName(other));
            }
        }
    }
}

TEST(WaterwayDescriptions, NoneBringsUpTheNameOfAnotherAnswerOfItsKind) {
    // "a lake in central Manitoba" puts lake manitoba in mind; "Lac
    // Saint-Jean" the rivière Saint-Jean. A name said whole is the water
    // itself and is told apart by its kind ("into Lake Ontario").
    for (const Table& table : kTables) {
        for (int k = 0; k < kWaterwayCount; ++k) {
            const Words words = wordsBesideFullNames(table.descriptions[static_cast<std::size_t>(k)]);
            for (int other = 0; other < kWaterwayCount; ++other) {
                if (other == k || kindOf(other) != kindOf(k)) continue;
                for (const std::vector<WordSet>& name : namesAsTold(other, table.edition)) {
                    const bool allSaid = std::all_of(name.begin(), name.end(), [&](const WordSet& group) {
                        return std::any_of(words.begin(), words.end(),
                                           [&](const std::string& word) { return namesAny(word, group); });
                    });
                    EXPECT_FALSE(allSaid) << table.label << " " << englishName(k) << " brings up "
                                          << englishName(other) << ": "
                                          << table.descriptions[static_cast<std::size_t>(k)];
                }
            }
        }
    }
}

TEST(WaterwayDescriptions, NoneUsesAWordThatGivesItAway) {
    for (const ForbiddenWords& entry : kForbidden) {
        const int k = entryNamed(entry.name);
        ASSERT_GE(k, 0) << entry.name;
        for (const Table& table : kTables)
            for (const std::string& word : wordsOf(table.descriptions[static_cast<std::size_t>(k)]))
                EXPECT_FALSE(namesAny(word, entry.words))
                    << table.label << " " << entry.name << " is described with \"" << word << "\": " << entry.why;
    }
}

TEST(WaterwayDescriptions, TheStraitsAroundVancouverIslandPartAtOnce) {
    for (const Table& table : kTables) {
        std::set<Words> openings;
        for (const std::string_view name : kVancouverIslandStraits) {
            const int k = entryNamed(name);
            ASSERT_GE(k, 0) << name;
            Words words = wordsOf(table.descriptions[static_cast<std::size_t>(k)]);
            ASSERT_GE(words.size(), kWordsToTellApart) << name;
            words.resize(kWordsToTellApart);
            EXPECT_TRUE(openings.insert(words).second) << table.label << " " << name << " opens like another strait";
        }
    }
}

TEST(WaterwayDescriptions, TheTellingWordsOfANameLeaveTheKindOut) {
    // The checks above are only as good as the words they look for.
    EXPECT_EQ(tellingWords("st. john river"), (std::set<std::string>{"st", "saint", "john"}));
    EXPECT_EQ(tellingWords("laird river"), (std::set<std::string>{"laird", "liard"}));
    EXPECT_EQ(tellingWords("lake athabaska"), (std::set<std::string>{"athabaska", "athabasca"}));
    EXPECT_EQ(tellingWords("strait of juan de fuca"), (std::set<std::string>{"juan", "de", "fuca"}));
    EXPECT_EQ(tellingWords("north saskatchewan river"), (std::set<std::string>{"north", "saskatchewan"}));
    EXPECT_EQ(wordsOf("Lake Erie's water, St. Lawrence"),
              (std::vector<std::string>{"lake", "erie", "s", "water", "st", "lawrence"}));
    // French words fold their accents and part at apostrophes and hyphens.
    EXPECT_EQ(wordsOf("Grand lac de l’Ours, l'Île-du-Prince-Édouard, Œuvre"),
              (Words{"grand", "lac", "de", "l", "ours", "l", "ile", "du", "prince", "edouard", "oeuvre"}));
    EXPECT_EQ(flattened(tellingGroups("détroit de Juan de Fuca", kGeneric)), (WordSet{"juan", "fuca"}));
    EXPECT_EQ(tellingOf(entryNamed("columbia river"), Edition::French), (WordSet{"columbia", "colombie"}));
    EXPECT_EQ(tellingOf(entryNamed("lake superior"), Edition::French), (WordSet{"superior", "superieur"}));
    EXPECT_EQ(tellingOf(entryNamed("great bear lake"), Edition::French), (WordSet{"great", "bear", "grand", "ours"}));
    EXPECT_TRUE(names("northern", "north"));
    EXPECT_TRUE(names("boisee", "bois"));
    EXPECT_FALSE(names("bowl", "bow"));
    EXPECT_FALSE(names("state", "st"));
}

TEST(WaterwayDescriptions, KinAndKindAreFoundWhereALearnerWouldConfuseThem) {
    const auto kinOf = [](std::string_view a, std::string_view b) { return kin(entryNamed(a), entryNamed(b)); };
    EXPECT_TRUE(kinOf("north saskatchewan river", "south saskatchewan river"));
    EXPECT_TRUE(kinOf("great slave lake", "slave river"));
    EXPECT_TRUE(kinOf("great bear lake", "great slave lake"));
    EXPECT_TRUE(kinOf("st. john river", "gulf of st. lawrence"));  // "saint"
    EXPECT_TRUE(kinOf("lake winnipeg", "lake winnipegosis"));
    EXPECT_FALSE(kinOf("lake manitoba", "lake winnipeg"));  // the table of forbidden words holds these
    EXPECT_FALSE(kinOf("strait of georgia", "strait of juan de fuca"));
    EXPECT_EQ(kindOf(entryNamed("gulf of st. lawrence")), "gulf");
    EXPECT_EQ(kindOf(entryNamed("lake of the woods")), "lake");
    EXPECT_EQ(wordsBesideFullNames("joins the Red River at Winnipeg, in Manitoba"),
              (Words{"joins", "the", "at", "winnipeg", "in", "manitoba"}));
    EXPECT_EQ(wordsBesideFullNames("jusqu’au lac Athabaska par la rivière de la Paix et le lac Saint-Jean"),
              (Words{"jusqu", "au", "par", "la", "et", "le", "lac", "saint", "jean"}));
}
