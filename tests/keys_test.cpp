// The one key table and the two mappings onto it that take names: the key
// script's and the browser's.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/browser_keys.h"
#include "platform/backends/headless_backend.h"
#include "platform/input/keys.h"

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

// The keys as the standards name them, written down apart from the table:
// the codes a PC's keyboard services give (a character for the control
// keys; 0 then the extended scan code for the others), the W3C UI Events
// KeyboardEvent `key` value, and the key script's name.
struct StandardKey {
    Key key;
    std::vector<int> pcCodes;
    std::string_view domName;
    std::string_view scriptName;
};

const std::vector<StandardKey>& standardKeys() {
    static const std::vector<StandardKey> keys = {
        {Key::Enter, {13}, "Enter", "enter"},
        {Key::Escape, {27}, "Escape", "esc"},
        {Key::Backspace, {8}, "Backspace", "bs"},
        {Key::Tab, {9}, "Tab", "tab"},
        {Key::F1, {0, 0x3B}, "F1", "f1"},
        {Key::F2, {0, 0x3C}, "F2", "f2"},
        {Key::F3, {0, 0x3D}, "F3", "f3"},
        {Key::F4, {0, 0x3E}, "F4", "f4"},
        {Key::F5, {0, 0x3F}, "F5", "f5"},
        {Key::F6, {0, 0x40}, "F6", "f6"},
        {Key::F7, {0, 0x41}, "F7", "f7"},
        {Key::F8, {0, 0x42}, "F8", "f8"},
        {Key::F9, {0, 0x43}, "F9", "f9"},
        {Key::F10, {0, 0x44}, "F10", "f10"},
        {Key::F11, {0, 0x85}, "F11", "f11"},
        {Key::F12, {0, 0x86}, "F12", "f12"},
        {Key::Home, {0, 0x47}, "Home", "home"},
        {Key::Up, {0, 0x48}, "ArrowUp", "up"},
        {Key::PageUp, {0, 0x49}, "PageUp", "pgup"},
        {Key::Left, {0, 0x4B}, "ArrowLeft", "left"},
        {Key::Right, {0, 0x4D}, "ArrowRight", "right"},
        {Key::End, {0, 0x4F}, "End", "end"},
        {Key::Down, {0, 0x50}, "ArrowDown", "down"},
        {Key::PageDown, {0, 0x51}, "PageDown", "pgdn"},
        {Key::Insert, {0, 0x52}, "Insert", "ins"},
        {Key::Delete, {0, 0x53}, "Delete", "del"},
    };
    return keys;
}

TEST(KeyTable, EveryKeyGivesThePcCodesOfItsStandardNames) {
    ASSERT_EQ(standardKeys().size(), keyTable().size());
    for (const StandardKey& standard : standardKeys()) {
        // Each name, looked up in the table, gives the codes the PC gives.
        const std::optional<Key> byDomName = keyFromDomName(standard.domName);
        const std::optional<Key> byScriptName = keyFromScriptName(standard.scriptName);
        ASSERT_TRUE(byDomName.has_value()) << standard.domName;
        ASSERT_TRUE(byScriptName.has_value()) << standard.scriptName;
        EXPECT_EQ(*byDomName, standard.key) << standard.domName;
        EXPECT_EQ(*byScriptName, standard.key) << standard.scriptName;
        EXPECT_EQ(codesOf(standard.key), standard.pcCodes) << standard.domName;
        // And so do a key script's <name> and a browser's keydown.
        const std::vector<KeyPress> presses = parseKeyScript("<" + std::string(standard.scriptName) + ">");
        ASSERT_EQ(presses.size(), 1u) << standard.scriptName;
        EXPECT_EQ(presses[0], standard.pcCodes) << standard.scriptName;
        RecordingSink sink;
        const bool browsers = standard.domName == "F5" || standard.domName == "F11" || standard.domName == "F12" ||
                              standard.domName == "Tab";
        EXPECT_EQ(pushBrowserKey(sink, standard.domName, {}), !browsers) << standard.domName;
        EXPECT_EQ(sink.codes, browsers ? std::vector<int>{} : standard.pcCodes) << standard.domName;
    }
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

TEST(KeyScript, LiteralsAndUnknownNames) {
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
    for (const KeyEntry& entry : keyTable()) {
        RecordingSink ascii;
        RecordingSink codePage;
        EXPECT_EQ(pushBrowserKey(ascii, entry.domName, {}, BrowserCharacters::Ascii),
                  pushBrowserKey(codePage, entry.domName, {}, BrowserCharacters::CodePage))
            << entry.domName;
        EXPECT_EQ(ascii.codes, codePage.codes) << entry.domName;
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
