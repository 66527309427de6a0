// SPDX-License-Identifier: LGPL-3.0-or-later
// The one table of keys the program receives and the rules that turn a key
// press into the codes it reads: a key with a character gives its code; a
// key without one gives 0 and then its PC scan code. The names a key goes by
// are not kept here: each display backend and tool knows its own (SDL's
// keycodes, the browser's KeyboardEvent names, the key script's <names>),
// turns them into these keys (or takes a character, or Ctrl with a letter)
// and pushes the codes into the sink it is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

// Where a backend delivers the key codes it receives.
class KeySink {
public:
    virtual ~KeySink() = default;
    virtual void pushKeyCode(int code) = 0;
};

// Every key of the table: the four control keys, then the keys without a
// character.
enum class Key : std::uint8_t {
    Enter, Escape, Backspace, Tab,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
};

// Delete is the last key. The key table, and the browser's and the key
// script's names for the keys, have one entry for each, in this order.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Delete) + 1;

struct KeyEntry {
    Key key;
    int character;  // its code, or 0 when the key has no character
    int scanCode;   // what follows the 0 of a key without a character
};

// Whether a table with one entry a key (the key table, a vocabulary's
// names) holds each entry at its key's place, so that it is found by its key.
template <typename Entry>
constexpr bool followsKeyOrder(const std::array<Entry, kKeyCount>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (static_cast<std::size_t>(entries[i].key) != i) return false;
    return true;
}

// A table key as one of the vocabularies that speak of keys by name calls
// it: the browser's KeyboardEvent names, the key script's <names>.
struct KeyName {
    Key key;
    std::string_view name;
};

// The key `name` stands for in `names`, spelt exactly.
std::optional<Key> keyNamed(std::span<const KeyName> names, std::string_view name);

std::span<const KeyEntry> keyTable();
const KeyEntry& keyEntry(Key key);

// Pushes the codes of one press of a table key.
void pushKey(KeySink& sink, Key key);
// Pushes a printable ASCII character (32..126); false for anything else.
bool pushCharacter(KeySink& sink, int character);
// Pushes a typed Unicode character as its code in the program's code page
// (text_encoding.h): printable ASCII, the printable codes 0x80..0xFF that
// the code page assigns (é, ’, œ, ...), and the other hyphens and the
// no-break space as '-' and ' ', as a learner means them. False, and
// nothing pushed, for anything else.
bool pushTypedCharacter(KeySink& sink, char32_t character);
// Ctrl with a letter (either case) gives the letter's place in the
// alphabet, 1 to 26; false for anything but an ASCII letter.
bool pushCtrlLetter(KeySink& sink, char letter);
