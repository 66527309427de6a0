// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/input/keys.h"

#include "platform/graphics/text_encoding.h"

#include <array>
#include <cstddef>
#include <optional>

namespace {

// Each row fills either the character or the scan code and leaves 0 in the other, which is how
// pushKey tells them apart.
constexpr std::array<KeyEntry, kKeyCount> kKeys = {{
    {Key::Enter, kKeyEnter, 0},
    {Key::Escape, kKeyEscape, 0},
    {Key::Backspace, kKeyBackspace, 0},
    {Key::Tab, kKeyTab, 0},
    {Key::F1, 0, 59},
    {Key::F2, 0, 60},
    {Key::F3, 0, 61},
    {Key::F4, 0, 62},
    {Key::F5, 0, 63},
    {Key::F6, 0, 64},
    {Key::F7, 0, 65},
    {Key::F8, 0, 66},
    {Key::F9, 0, 67},
    {Key::F10, 0, 68},
    {Key::F11, 0, 133},
    {Key::F12, 0, 134},
    {Key::Home, 0, 71},
    {Key::Up, 0, 72},
    {Key::PageUp, 0, 73},
    {Key::Left, 0, 75},
    {Key::Right, 0, 77},
    {Key::End, 0, 79},
    {Key::Down, 0, 80},
    {Key::PageDown, 0, 81},
    {Key::Insert, 0, 82},
    {Key::Delete, 0, 83},
}};

// The table is in the enum's order, so an entry is found by its key.
static_assert(followsKeyOrder(kKeys));

}  // namespace

std::span<const KeyEntry> keyTable() { return kKeys; }

// Searches from the front, so the first of two equal names wins.
std::optional<Key> keyNamed(std::span<const KeyName> names, std::string_view name) {
    for (const KeyName& entry : names)
        if (entry.name == name) return entry.key;
    return std::nullopt;
}

// Indexes by the enum value with no bounds check, so the key must be one of the enumerators:
// Key::F1 is 4 and finds the fifth row.
const KeyEntry& keyEntry(Key key) { return kKeys[static_cast<std::size_t>(key)]; }

void pushKey(KeySink& sink, Key key) {
    const KeyEntry& entry = keyEntry(key);
    if (entry.character != 0) {
        sink.pushKeyCode(entry.character);
        return;
    }
    // The 0 has to go first: Key::Up gives 0 and then 72, and 72 alone would read as the letter H.
    sink.pushKeyCode(0);
    sink.pushKeyCode(entry.scanCode);
}

bool pushCharacter(KeySink& sink, int character) {
    // Control codes and 127 are refused here; Enter, Escape, Backspace and Tab go in through
    // pushKey.
    if (character < 32 || character > 126) return false;
    sink.pushKeyCode(character);
    return true;
}

bool pushTypedCharacter(KeySink& sink, char32_t character) {
    // ASCII ends here, refused or not, so control characters never reach the code page lookup
    // below.
    if (character < 0x80) return pushCharacter(sink, static_cast<int>(character));
    switch (character) {
        case 0x00A0: case 0x202F: sink.pushKeyCode(' '); return true;     // no-break spaces
        case 0x00AD: case 0x2010: case 0x2011: case 0x2212: sink.pushKeyCode('-'); return true;
        default: break;
    }
    const std::optional<std::uint8_t> code = programCodeOf(character);
    if (!code) return false;
    sink.pushKeyCode(*code);
    return true;
}

bool pushCtrlLetter(KeySink& sink, char letter) {
    // Folding to lower case first lets one range check and one subtraction serve both cases.
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return false;
    sink.pushKeyCode(letter - 'a' + 1);
    return true;
}
