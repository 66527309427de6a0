// SPDX-License-Identifier: LGPL-3.0-or-later
// The browser's names for the table's keys and what one page keydown gives
// the program: a table key, a typed character, or nothing when the browser
// keeps the key.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/backends/browser_keys.h"
#include "key_recording.h"

namespace {

// The keys the browser keeps for itself: reload, full screen, developer
// tools, and the page's focus moves.
bool browsersOwn(Key key) { return key == Key::F5 || key == Key::F11 || key == Key::F12 || key == Key::Tab; }

TEST(BrowserKeyNames, OneNameForEachTableKey) {
    ASSERT_EQ(domKeyNames().size(), keyTable().size());
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < domKeyNames().size(); ++i) {
        const DomKeyName& entry = domKeyNames()[i];
        EXPECT_EQ(entry.key, keyTable()[i].key) << entry.name;
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(keyFromDomName(entry.name), entry.key) << entry.name;
    }
    // Names are as the browser spells them; the key script's are none.
    for (const std::string_view name : {"enter", "ESCAPE", "esc", "Up", "up", "Esc", "", "F13", "Dead", "Enter "})
        EXPECT_EQ(keyFromDomName(name), std::nullopt) << name;
}

// The keys as the W3C UI Events standard names them (KeyboardEvent.key),
// written down apart from the table, and the codes a PC's keyboard
// services give for each.
struct StandardKey {
    std::string_view domName;
    std::vector<int> pcCodes;
};

TEST(BrowserKeyNames, EveryStandardNameGivesThePcCodes) {
    const StandardKey keys[] = {
        {"Enter", {13}},         {"Escape", {27}},        {"Backspace", {8}},     {"Tab", {9}},
        {"F1", {0, 0x3B}},       {"F2", {0, 0x3C}},       {"F3", {0, 0x3D}},      {"F4", {0, 0x3E}},
        {"F5", {0, 0x3F}},       {"F6", {0, 0x40}},       {"F7", {0, 0x41}},      {"F8", {0, 0x42}},
        {"F9", {0, 0x43}},       {"F10", {0, 0x44}},      {"F11", {0, 0x85}},     {"F12", {0, 0x86}},
        {"Home", {0, 0x47}},     {"ArrowUp", {0, 0x48}},  {"PageUp", {0, 0x49}},  {"ArrowLeft", {0, 0x4B}},
        {"ArrowRight", {0, 0x4D}}, {"End", {0, 0x4F}},    {"ArrowDown", {0, 0x50}}, {"PageDown", {0, 0x51}},
        {"Insert", {0, 0x52}},   {"Delete", {0, 0x53}},
    };
    ASSERT_EQ(std::size(keys), domKeyNames().size());
    for (const StandardKey& standard : keys) {
        const std::optional<Key> key = keyFromDomName(standard.domName);
        ASSERT_TRUE(key.has_value()) << standard.domName;
        EXPECT_EQ(codesOf(*key), standard.pcCodes) << standard.domName;
        // A keydown of it gives the same codes, unless the browser keeps it.
        RecordingSink sink;
        const bool browsers = browsersOwn(*key);
        EXPECT_EQ(pushBrowserKey(sink, standard.domName, {}), !browsers) << standard.domName;
        EXPECT_EQ(sink.codes, browsers ? std::vector<int>{} : standard.pcCodes) << standard.domName;
    }
}

// What one browser keydown gives: the codes pushed, none when the browser
// keeps the key.
struct BrowserCase {
    std::string_view domKey;
    BrowserKeyModifiers modifiers;
    std::vector<int> codes;
};

TEST(BrowserKeys, MapOntoTheTable) {
    constexpr BrowserKeyModifiers none{};
    constexpr BrowserKeyModifiers ctrl{.ctrl = true};
    constexpr BrowserKeyModifiers ctrlShift{.ctrl = true, .shift = true};
    constexpr BrowserKeyModifiers shift{.shift = true};
    constexpr BrowserKeyModifiers alt{.alt = true};
    constexpr BrowserKeyModifiers meta{.meta = true};
    constexpr BrowserKeyModifiers altGraph{.ctrl = true, .alt = true, .altGraph = true};
    const BrowserCase cases[] = {
        {"a", none, {'a'}},
        {"A", shift, {'A'}},
        {" ", none, {' '}},
        {"~", shift, {'~'}},
        {"Enter", none, {13}},
        {"Escape", none, {27}},
        {"Backspace", none, {8}},
        {"F1", none, {0, 59}},
        {"F10", none, {0, 68}},
        {"ArrowUp", none, {0, 72}},
        {"ArrowLeft", none, {0, 75}},
        {"PageDown", none, {0, 81}},
        {"Delete", none, {0, 83}},
        {"Home", shift, {0, 71}},
        {"@", altGraph, {'@'}},
        // Left to the browser, or no key at all: every Ctrl, Alt and Meta
        // combination is one of the browser's shortcuts.
        {"c", ctrl, {}},
        {"C", ctrl, {}},
        {"z", ctrl, {}},
        {"l", ctrl, {}},
        {"f", ctrl, {}},
        {"v", ctrl, {}},
        {"a", ctrl, {}},
        {"F1", ctrl, {}},
        {"ArrowLeft", ctrl, {}},
        {"F5", none, {}},
        {"F11", none, {}},
        {"F12", none, {}},
        // Tab and Shift+Tab move the page's focus.
        {"Tab", none, {}},
        {"Tab", shift, {}},
        {"Tab", ctrl, {}},
        {"r", ctrl, {}},
        {"w", ctrl, {}},
        {"t", ctrl, {}},
        {"n", ctrl, {}},
        {"i", ctrlShift, {}},
        {"1", ctrl, {}},
        {"Enter", ctrl, {}},
        {"a", alt, {}},
        {"Enter", alt, {}},
        {"a", meta, {}},
        {"Shift", shift, {}},
        {"Dead", none, {}},
        {"Unidentified", none, {}},
        {"F13", none, {}},
        {"Enter", altGraph, {}},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        EXPECT_EQ(pushBrowserKey(sink, c.domKey, c.modifiers), !c.codes.empty()) << c.domKey;
        EXPECT_EQ(sink.codes, c.codes) << c.domKey;
    }
}

// A keydown's `key` that is one typed character arrives as UTF-8. In the
// French edition it becomes the program's code for it (the code page's
// letters, and the other hyphens and no-break spaces as a learner means
// them); a character the code page lacks, or more than one, is no key. In
// the English edition only printable ASCII is a key, as it always was.
struct TypedCase {
    std::string_view domKey;
    BrowserKeyModifiers modifiers;
    std::vector<int> french;
    std::vector<int> english;
};

TEST(BrowserKeys, TypedCharactersInEachEdition) {
    constexpr BrowserKeyModifiers none{};
    constexpr BrowserKeyModifiers shift{.shift = true};
    constexpr BrowserKeyModifiers ctrl{.ctrl = true};
    constexpr BrowserKeyModifiers altGraph{.ctrl = true, .alt = true, .altGraph = true};
    const TypedCase cases[] = {
        {"a", none, {'a'}, {'a'}},
        {"'", none, {'\''}, {'\''}},
        {"-", none, {'-'}, {'-'}},
        {" ", none, {' '}, {' '}},
        {"\xC3\xA9", none, {0xE9}, {}},              // é
        {"\xC3\xA8", none, {0xE8}, {}},              // è
        {"\xC3\xAA", none, {0xEA}, {}},              // ê
        {"\xC3\xA0", none, {0xE0}, {}},              // à
        {"\xC3\xA7", none, {0xE7}, {}},              // ç
        {"\xC3\xAF", none, {0xEF}, {}},              // ï
        {"\xC3\xB4", none, {0xF4}, {}},              // ô
        {"\xC3\xBB", none, {0xFB}, {}},              // û
        {"\xC3\x89", shift, {0xC9}, {}},             // É
        {"\xC3\x80", shift, {0xC0}, {}},             // À
        {"\xC5\x93", none, {0x9C}, {}},              // œ
        {"\xC5\x92", shift, {0x8C}, {}},             // Œ
        {"\xE2\x80\x99", none, {0x92}, {}},          // ’ (a phone's apostrophe)
        {"\xE2\x80\x98", none, {0x91}, {}},          // ‘
        {"\xC2\xAB", none, {0xAB}, {}},              // «: in the code page, not in a line
        {"\xE2\x82\xAC", none, {0x80}, {}},          // €
        {"\xC2\xA0", none, {' '}, {}},               // no-break space
        {"\xE2\x80\xAF", none, {' '}, {}},           // narrow no-break space
        {"\xE2\x80\x90", none, {'-'}, {}},           // hyphen
        {"\xE2\x80\x91", none, {'-'}, {}},           // non-breaking hyphen
        {"\xE2\x88\x92", none, {'-'}, {}},           // minus sign
        {"\xC3\xA9", altGraph, {0xE9}, {}},          // é from AltGr
        {"\xC3\xA9", ctrl, {}, {}},                  // Ctrl+é: the browser's
        // No key: outside the code page, or more than one character, or
        // not UTF-8 at all.
        {"\xC4\x93", none, {}, {}},                  // ē
        {"\xCE\xA9", none, {}, {}},                  // Ω
        {"\xE2\x80\x94\xE2\x80\x94", none, {}, {}},  // ——
        {"\xF0\x9F\x98\x80", none, {}, {}},          // an emoji
        {"e\xCC\x81", none, {}, {}},                 // e and a combining acute: two characters
        {"\xC3\xA9\xC3\xA9", none, {}, {}},          // éé
        {"\xE9", none, {}, {}},                       // a Latin-1 byte, not UTF-8
        {"\xC3", none, {}, {}},                       // cut short
        {"\xC1\xA9", none, {}, {}},                  // overlong 'i'
        {"\x7F", none, {}, {}},                       // DEL
        {"Dead", none, {}, {}},
        {"Unidentified", none, {}, {}},
    };
    for (const auto& c : cases) {
        for (const BrowserCharacters characters : {BrowserCharacters::CodePage, BrowserCharacters::Ascii}) {
            const std::vector<int>& expected = characters == BrowserCharacters::CodePage ? c.french : c.english;
            RecordingSink sink;
            EXPECT_EQ(pushBrowserKey(sink, c.domKey, c.modifiers, characters), !expected.empty())
                << c.domKey << (characters == BrowserCharacters::CodePage ? " (French)" : " (English)");
            EXPECT_EQ(sink.codes, expected) << c.domKey;
        }
    }
}

TEST(BrowserKeys, TableKeysAreTheSameInEitherEdition) {
    for (const DomKeyName& entry : domKeyNames()) {
        RecordingSink ascii;
        RecordingSink codePage;
        EXPECT_EQ(pushBrowserKey(ascii, entry.name, {}, BrowserCharacters::Ascii),
                  pushBrowserKey(codePage, entry.name, {}, BrowserCharacters::CodePage))
            << entry.name;
        EXPECT_EQ(ascii.codes, codePage.codes) << entry.name;
    }
}

TEST(BrowserKeys, EveryTableKeyButTheBrowsersOwnReachesTheProgram) {
    for (const DomKeyName& entry : domKeyNames()) {
        RecordingSink sink;
        const bool browsers = browsersOwn(entry.key);
        EXPECT_EQ(pushBrowserKey(sink, entry.name, {}), !browsers) << entry.name;
        if (!browsers) {
            EXPECT_EQ(sink.codes, codesOf(entry.key)) << entry.name;
        }
    }
}

}  // namespace
