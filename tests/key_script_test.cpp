// SPDX-License-Identifier: LGPL-3.0-or-later
// The key script's names for the table's keys and what a script's text
// gives: the keys the headless backend plays and the replay tool reads.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/key_script.h"

namespace {

TEST(KeyScriptNames, OneNameForEachTableKey) {
    ASSERT_EQ(scriptKeyNames().size(), keyTable().size());
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < scriptKeyNames().size(); ++i) {
        const ScriptKeyName& entry = scriptKeyNames()[i];
        EXPECT_EQ(entry.key, keyTable()[i].key) << entry.name;
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(keyFromScriptName(entry.name), entry.key) << entry.name;
    }
    // Names are lower case, as written; the browser's names and the two
    // names for keys with a character are none of the table's.
    for (const std::string_view name : {"Enter", "ESC", "Escape", "ArrowUp", "lt", "ctrl-c", "", "f13", "enter "})
        EXPECT_EQ(keyFromScriptName(name), std::nullopt) << name;
}

// The keys as a key script names them, written down apart from the table,
// and the codes a PC's keyboard services give for each.
struct ScriptKey {
    std::string_view name;
    KeyPress pcCodes;
};

TEST(KeyScript, EveryNameGivesThePcCodes) {
    const ScriptKey keys[] = {
        {"enter", {13}},     {"esc", {27}},       {"bs", {8}},          {"tab", {9}},
        {"f1", {0, 0x3B}},   {"f2", {0, 0x3C}},   {"f3", {0, 0x3D}},    {"f4", {0, 0x3E}},
        {"f5", {0, 0x3F}},   {"f6", {0, 0x40}},   {"f7", {0, 0x41}},    {"f8", {0, 0x42}},
        {"f9", {0, 0x43}},   {"f10", {0, 0x44}},  {"f11", {0, 0x85}},   {"f12", {0, 0x86}},
        {"home", {0, 0x47}}, {"up", {0, 0x48}},   {"pgup", {0, 0x49}},  {"left", {0, 0x4B}},
        {"right", {0, 0x4D}}, {"end", {0, 0x4F}}, {"down", {0, 0x50}},  {"pgdn", {0, 0x51}},
        {"ins", {0, 0x52}},  {"del", {0, 0x53}},
        // The two names for keys with a character.
        {"lt", {'<'}},       {"ctrl-c", {3}},
    };
    EXPECT_EQ(std::size(keys), scriptKeyNames().size() + 2);
    for (const ScriptKey& key : keys) {
        const std::vector<KeyPress> presses = parseKeyScript("<" + std::string(key.name) + ">");
        ASSERT_EQ(presses.size(), 1u) << key.name;
        EXPECT_EQ(presses[0], key.pcCodes) << key.name;
    }
}

TEST(KeyScript, LiteralsAndUnknownNames) {
    EXPECT_EQ(parseKeyScript("<lt><ctrl-c>\n\t"), (std::vector<KeyPress>{{'<'}, {3}, {13}, {9}}));
    // Unknown names are typed as they stand.
    EXPECT_EQ(parseKeyScript("<ctrl-x>").size(), 8u);
    EXPECT_EQ(parseKeyScript("<ESC>"), (std::vector<KeyPress>{{'<'}, {'E'}, {'S'}, {'C'}, {'>'}}));
    EXPECT_EQ(parseKeyScript("<Enter>").size(), 7u);
    // A < with no > after it is a <; a name stops at the first >.
    EXPECT_EQ(parseKeyScript("a<esc"), (std::vector<KeyPress>{{'a'}, {'<'}, {'e'}, {'s'}, {'c'}}));
    EXPECT_EQ(parseKeyScript("<<esc>>"), (std::vector<KeyPress>{{'<'}, {27}, {'>'}}));
}

}  // namespace
