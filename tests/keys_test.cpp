// The one key table and the two mappings onto it that take names: the key
// script's and the browser's.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/browser_keys.h"
#include "platform/backends/headless_backend.h"
#include "platform/keys.h"

namespace {

class RecordingSink final : public KeySink {
public:
    void pushKeyCode(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

std::vector<int> codesOf(Key key) {
    RecordingSink sink;
    pushKey(sink, key);
    return sink.codes;
}

TEST(KeyTable, EveryKeyHasOneEntryWithUniqueNamesAndCodes) {
    std::set<std::string_view> domNames;
    std::set<std::string_view> scriptNames;
    std::set<std::vector<int>> codes;
    for (const KeyEntry& entry : keyTable()) {
        EXPECT_EQ(&keyEntry(entry.key), &entry);
        EXPECT_TRUE(domNames.insert(entry.domName).second) << entry.domName;
        EXPECT_TRUE(scriptNames.insert(entry.scriptName).second) << entry.scriptName;
        EXPECT_TRUE(codes.insert(codesOf(entry.key)).second) << entry.domName;
        EXPECT_EQ(keyFromDomName(entry.domName), entry.key);
        EXPECT_EQ(keyFromScriptName(entry.scriptName), entry.key);
        // Exactly one of a character and a scan code.
        EXPECT_NE(entry.character == 0, entry.scanCode == 0) << entry.domName;
    }
    EXPECT_EQ(keyTable().size(), 26u);
}

TEST(KeyTable, CodesThePcGives) {
    const struct {
        Key key;
        std::vector<int> codes;
    } cases[] = {
        {Key::Enter, {13}},     {Key::Escape, {27}},     {Key::Backspace, {8}},  {Key::Tab, {9}},
        {Key::F1, {0, 59}},     {Key::F10, {0, 68}},     {Key::F11, {0, 133}},   {Key::F12, {0, 134}},
        {Key::Home, {0, 71}},   {Key::Up, {0, 72}},      {Key::PageUp, {0, 73}}, {Key::Left, {0, 75}},
        {Key::Right, {0, 77}},  {Key::End, {0, 79}},     {Key::Down, {0, 80}},   {Key::PageDown, {0, 81}},
        {Key::Insert, {0, 82}}, {Key::Delete, {0, 83}},
    };
    for (const auto& c : cases) EXPECT_EQ(codesOf(c.key), c.codes) << keyEntry(c.key).domName;
}

TEST(KeyRules, CharactersAndCtrlLetters) {
    RecordingSink sink;
    EXPECT_TRUE(pushCharacter(sink, ' '));
    EXPECT_TRUE(pushCharacter(sink, '~'));
    EXPECT_FALSE(pushCharacter(sink, 31));
    EXPECT_FALSE(pushCharacter(sink, 127));
    EXPECT_FALSE(pushCharacter(sink, 0xE9));
    EXPECT_TRUE(pushCtrlLetter(sink, 'a'));
    EXPECT_TRUE(pushCtrlLetter(sink, 'Z'));
    EXPECT_FALSE(pushCtrlLetter(sink, '1'));
    EXPECT_FALSE(pushCtrlLetter(sink, '['));
    EXPECT_EQ(sink.codes, (std::vector<int>{' ', '~', 1, 26}));
}

TEST(KeyScript, NamesComeFromTheTable) {
    for (const KeyEntry& entry : keyTable()) {
        const std::vector<KeyPress> presses = parseKeyScript("<" + std::string(entry.scriptName) + ">");
        ASSERT_EQ(presses.size(), 1u) << entry.scriptName;
        EXPECT_EQ(presses[0], codesOf(entry.key)) << entry.scriptName;
    }
    EXPECT_EQ(parseKeyScript("<lt><ctrl-c>\n\t"), (std::vector<KeyPress>{{'<'}, {3}, {13}, {9}}));
    // Unknown names are typed as they stand.
    EXPECT_EQ(parseKeyScript("<ctrl-x>").size(), 8u);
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

TEST(BrowserKeys, EveryTableKeyButTheBrowsersOwnReachesTheProgram) {
    for (const KeyEntry& entry : keyTable()) {
        RecordingSink sink;
        const bool browsers =
            entry.key == Key::F5 || entry.key == Key::F11 || entry.key == Key::F12 || entry.key == Key::Tab;
        EXPECT_EQ(pushBrowserKey(sink, entry.domName, {}), !browsers) << entry.domName;
        if (!browsers) {
            EXPECT_EQ(sink.codes, codesOf(entry.key)) << entry.domName;
        }
    }
}

}  // namespace
