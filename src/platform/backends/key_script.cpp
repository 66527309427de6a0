// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/backends/key_script.h"

#include <array>
#include <cstddef>
#include <utility>

#include "platform/graphics/text_encoding.h"

namespace {

// Turns script text into key presses by sending each key through the shared key functions into a
// recorder, so a script holds the codes those functions give. parseKeyScript walks the text by
// byte index and tries a bracketed name first, then line ends and tab, then one UTF-8 character.
// Names are looked up in this table, which has one row for each key and must keep the key order
// checked below it.
constexpr std::array<ScriptKeyName, kKeyCount> kScriptNames = {{
    {Key::Enter, "enter"},
    {Key::Escape, "esc"},
    {Key::Backspace, "bs"},
    {Key::Tab, "tab"},
    {Key::F1, "f1"},
    {Key::F2, "f2"},
    {Key::F3, "f3"},
    {Key::F4, "f4"},
    {Key::F5, "f5"},
    {Key::F6, "f6"},
    {Key::F7, "f7"},
    {Key::F8, "f8"},
    {Key::F9, "f9"},
    {Key::F10, "f10"},
    {Key::F11, "f11"},
    {Key::F12, "f12"},
    {Key::Home, "home"},
    {Key::Up, "up"},
    {Key::PageUp, "pgup"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::End, "end"},
    {Key::Down, "down"},
    {Key::PageDown, "pgdn"},
    {Key::Insert, "ins"},
    {Key::Delete, "del"},
}};

static_assert(followsKeyOrder(kScriptNames));

// Collects the codes of one key press as the key table gives them.
class PressRecorder final : public KeySink {
public:
    // A press may arrive as two calls, 0 and then a scan code, so each press needs a recorder of
    // its own.
    void pushKeyCode(int code) override { press.push_back(code); }
    KeyPress press;
};

KeyPress pressOf(Key key) {
    PressRecorder recorder;
    pushKey(recorder, key);
    return recorder.press;
}

// A <name> in a script: a table key, or one of the two names for keys
// with a character.
std::optional<KeyPress> namedPress(std::string_view name) {
    if (const std::optional<Key> key = keyFromScriptName(name)) return pressOf(*key);
    PressRecorder recorder;
    if (name == "lt") pushCharacter(recorder, '<');
    else if (name == "ctrl-c") pushCtrlLetter(recorder, 'c');
    else return std::nullopt;
    return recorder.press;
}

}  // namespace

std::span<const ScriptKeyName> scriptKeyNames() { return kScriptNames; }

std::optional<Key> keyFromScriptName(std::string_view name) { return keyNamed(kScriptNames, name); }

std::vector<KeyPress> parseKeyScript(std::string_view text) {
    std::vector<KeyPress> presses;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '<') {
            // For "<esc>" at index 0, the bracket closes at 4, the name is the three characters
            // from index 1, and reading goes on at 5.
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (std::optional<KeyPress> press = namedPress(text.substr(i + 1, close - i - 1))) {
                    presses.push_back(std::move(*press));
                    i = close + 1;
                    continue;
                }
            }
            // Only the bracket is consumed, so what follows is read afresh: "<<esc>" fails as the
            // name "<esc", gives a literal "<", and then Escape.
            presses.push_back({'<'});
            ++i;
            continue;
        }
        if (ch == '\r') {
            presses.push_back(pressOf(Key::Enter));
            // A carriage return and the newline after it make one Enter, not two.
            i += (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (ch == '\n') {
            presses.push_back(pressOf(Key::Enter));
        } else if (ch == '\t') {
            presses.push_back(pressOf(Key::Tab));
        } else {
            // A character in UTF-8 is the key that types it; one the program
            // cannot type (or a broken sequence) presses nothing.
            const DecodedCharacter decoded = decodeUtf8(text.substr(i));
            PressRecorder recorder;
            if (decoded.character && pushTypedCharacter(recorder, *decoded.character))
                presses.push_back(recorder.press);
            // Skips the bytes even when no press came of them. The loop ends only if length is at
            // least 1, for a broken sequence too.
            i += decoded.length;
            continue;
        }
        ++i;
    }
    return presses;
}
