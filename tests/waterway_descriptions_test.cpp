// The words that stand for the highlighted waterway when the map cannot be
// seen: one for each catalogue entry, each its own, none giving the answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "map/waterway_catalogue.h"
#include "map/waterway_descriptions.h"

namespace {

// The lower-case words of a text (runs of letters).
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char ch : text) {
        if (std::isalpha(static_cast<unsigned char>(ch))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The words of a name that would give it away: all but the kind of water
// and the little words, with the real spellings of names the catalogue
// spells its own way, and "saint" for "st.".
std::set<std::string> tellingWords(std::string_view name) {
    static const std::set<std::string> generic = {"river", "lake", "bay", "strait", "ocean", "gulf", "of", "the"};
    std::set<std::string> telling;
    for (std::string& word : wordsOf(name)) {
        if (generic.contains(word)) continue;
        if (word == "laird") telling.insert("liard");
        if (word == "athabaska") telling.insert("athabasca");
        if (word == "st") telling.insert("saint");
        telling.insert(std::move(word));
    }
    return telling;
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

TEST(WaterwayDescriptions, NoneNamesItsOwnWaterway) {
    for (int k = 0; k < kWaterwayCount; ++k) {
        const std::string_view name = waterwayNames[static_cast<std::size_t>(k)];
        const std::set<std::string> telling = tellingWords(name);
        ASSERT_FALSE(telling.empty()) << name;
        for (const std::string& word : wordsOf(waterwayDescriptions[static_cast<std::size_t>(k)]))
            EXPECT_FALSE(telling.contains(word)) << name << " is described with \"" << word << "\"";
    }
}

TEST(WaterwayDescriptions, TheTellingWordsOfANameLeaveTheKindOut) {
    // The check above is only as good as the words it looks for.
    EXPECT_EQ(tellingWords("st. john river"), (std::set<std::string>{"st", "saint", "john"}));
    EXPECT_EQ(tellingWords("laird river"), (std::set<std::string>{"laird", "liard"}));
    EXPECT_EQ(tellingWords("lake athabaska"), (std::set<std::string>{"athabaska", "athabasca"}));
    EXPECT_EQ(tellingWords("strait of juan de fuca"), (std::set<std::string>{"juan", "de", "fuca"}));
    EXPECT_EQ(tellingWords("north saskatchewan river"), (std::set<std::string>{"north", "saskatchewan"}));
    EXPECT_EQ(wordsOf("Lake Erie's water, St. Lawrence"),
              (std::vector<std::string>{"lake", "erie", "s", "water", "st", "lawrence"}));
}
