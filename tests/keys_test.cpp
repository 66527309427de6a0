// SPDX-License-Identifier: LGPL-3.0-or-later
// The one key table: each key's PC codes, and the rules for characters and
// Ctrl with a letter. The names each backend and tool gives the keys are
// tested with them: browser_keys_test.cpp, key_script_test.cpp and
// sdl_keys_test.cpp.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <vector>

#include "platform/input/keys.h"
#include "key_recording.h"

namespace {

TEST(KeyTable, EveryKeyHasOneEntryWithUniqueCodes) {
    std::set<std::vector<int>> codes;
    for (const KeyEntry& entry : keyTable()) {
        EXPECT_EQ(&keyEntry(entry.key), &entry);
        EXPECT_TRUE(codes.insert(codesOf(entry.key)).second) << static_cast<int>(entry.key);
        // Exactly one of a character and a scan code.
        EXPECT_NE(entry.character == 0, entry.scanCode == 0) << static_cast<int>(entry.key);
    }
    EXPECT_EQ(keyTable().size(), kKeyCount);
    EXPECT_EQ(kKeyCount, 26u);
}

// The codes a PC's keyboard services give for each key, written down apart
// from the table: a character for the control keys; 0 then the extended
// scan code for the others.
struct PcKey {
    Key key;
    std::vector<int> pcCodes;
};

TEST(KeyTable, EveryKeyGivesThePcCodes) {
    const PcKey keys[] = {
        {Key::Enter, {13}},
        {Key::Escape, {27}},
        {Key::Backspace, {8}},
        {Key::Tab, {9}},
        {Key::F1, {0, 0x3B}},
        {Key::F2, {0, 0x3C}},
        {Key::F3, {0, 0x3D}},
        {Key::F4, {0, 0x3E}},
        {Key::F5, {0, 0x3F}},
        {Key::F6, {0, 0x40}},
        {Key::F7, {0, 0x41}},
        {Key::F8, {0, 0x42}},
        {Key::F9, {0, 0x43}},
        {Key::F10, {0, 0x44}},
        {Key::F11, {0, 0x85}},
        {Key::F12, {0, 0x86}},
        {Key::Home, {0, 0x47}},
        {Key::Up, {0, 0x48}},
        {Key::PageUp, {0, 0x49}},
        {Key::Left, {0, 0x4B}},
        {Key::Right, {0, 0x4D}},
        {Key::End, {0, 0x4F}},
        {Key::Down, {0, 0x50}},
        {Key::PageDown, {0, 0x51}},
        {Key::Insert, {0, 0x52}},
        {Key::Delete, {0, 0x53}},
    };
    ASSERT_EQ(std::size(keys), keyTable().size());
    for (const PcKey& key : keys) EXPECT_EQ(codesOf(key.key), key.pcCodes) << static_cast<int>(key.key);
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

}  // namespace
