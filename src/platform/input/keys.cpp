#include "platform/input/keys.h"

#include "platform/graphics/text_encoding.h"

#include <array>

namespace {

constexpr std::array<KeyEntry, 26> kKeys = {{
    {Key::Enter, kKeyEnter, 0, "Enter", "enter"},
    {Key::Escape, kKeyEscape, 0, "Escape", "esc"},
    {Key::Backspace, kKeyBackspace, 0, "Backspace", "bs"},
    {Key::Tab, kKeyTab, 0, "Tab", "tab"},
    {Key::F1, 0, 59, "F1", "f1"},
    {Key::F2, 0, 60, "F2", "f2"},
    {Key::F3, 0, 61, "F3", "f3"},
    {Key::F4, 0, 62, "F4", "f4"},
    {Key::F5, 0, 63, "F5", "f5"},
    {Key::F6, 0, 64, "F6", "f6"},
    {Key::F7, 0, 65, "F7", "f7"},
    {Key::F8, 0, 66, "F8", "f8"},
    {Key::F9, 0, 67, "F9", "f9"},
    {Key::F10, 0, 68, "F10", "f10"},
    {Key::F11, 0, 133, "F11", "f11"},
    {Key::F12, 0, 134, "F12", "f12"},
    {Key::Home, 0, 71, "Home", "home"},
    {Key::Up, 0, 72, "ArrowUp", "up"},
    {Key::PageUp, 0, 73, "PageUp", "pgup"},
    {Key::Left, 0, 75, "ArrowLeft", "left"},
    {Key::Right, 0, 77, "ArrowRight", "right"},
    {Key::End, 0, 79, "End", "end"},
    {Key::Down, 0, 80, "ArrowDown", "down"},
    {Key::PageDown, 0, 81, "PageDown", "pgdn"},
    {Key::Insert, 0, 82, "Insert", "ins"},
    {Key::Delete, 0, 83, "Delete", "del"},
}};

// The table is in the enum's order, so an entry is found by its key.
constexpr bool tableInKeyOrder() {
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (static_cast<std::size_t>(kKeys[i].key) != i) return false;
    return true;
}
static_assert(tableInKeyOrder());

}  // namespace

std::span<const KeyEntry> keyTable() { return kKeys; }

const KeyEntry& keyEntry(Key key) { return kKeys[static_cast<std::size_t>(key)]; }

std::optional<Key> keyFromDomName(std::string_view name) {
    for (const auto& entry : kKeys)
        if (entry.domName == name) return entry.key;
    return std::nullopt;
}

std::optional<Key> keyFromScriptName(std::string_view name) {
    for (const auto& entry : kKeys)
        if (entry.scriptName == name) return entry.key;
    return std::nullopt;
}

void pushKey(KeySink& sink, Key key) {
    const KeyEntry& entry = keyEntry(key);
    if (entry.character != 0) {
        sink.pushKeyCode(entry.character);
        return;
    }
    sink.pushKeyCode(0);
    sink.pushKeyCode(entry.scanCode);
}

bool pushCharacter(KeySink& sink, int character) {
    if (character < 32 || character > 126) return false;
    sink.pushKeyCode(character);
    return true;
}

bool pushTypedCharacter(KeySink& sink, char32_t character) {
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
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return false;
    sink.pushKeyCode(letter - 'a' + 1);
    return true;
}
