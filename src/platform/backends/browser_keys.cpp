// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/backends/browser_keys.h"

#include <array>
#include <cstddef>
#include <optional>

#include "platform/graphics/text_encoding.h"

namespace {

// The W3C UI Events names (KeyboardEvent.key) of the table's keys.
constexpr std::array<DomKeyName, kKeyCount> kDomNames = {{
    {Key::Enter, "Enter"},
    {Key::Escape, "Escape"},
    {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
    {Key::Home, "Home"},
    {Key::Up, "ArrowUp"},
    {Key::PageUp, "PageUp"},
    {Key::Left, "ArrowLeft"},
    {Key::Right, "ArrowRight"},
    {Key::End, "End"},
    {Key::Down, "ArrowDown"},
    {Key::PageDown, "PageDown"},
    {Key::Insert, "Insert"},
    {Key::Delete, "Delete"},
}};

static_assert(followsKeyOrder(kDomNames));

// A key that is one Unicode character, as the program's code for it.
bool pushTyped(KeySink& sink, std::string_view domKey, BrowserCharacters characters) {
    const DecodedCharacter decoded = decodeUtf8(domKey);
    if (!decoded.character || decoded.length != domKey.size()) return false;
    if (characters == BrowserCharacters::Ascii) return pushCharacter(sink, static_cast<int>(*decoded.character));
    return pushTypedCharacter(sink, *decoded.character);
}

}  // namespace

std::span<const DomKeyName> domKeyNames() { return kDomNames; }

std::optional<Key> keyFromDomName(std::string_view name) { return keyNamed(kDomNames, name); }

bool pushBrowserKey(KeySink& sink, std::string_view domKey, BrowserKeyModifiers modifiers,
                    BrowserCharacters characters) {
    // F5 reloads, F11 is the browser's full screen, F12 its developer tools.
    if (domKey == "F5" || domKey == "F11" || domKey == "F12") return false;
    // Tab and Shift+Tab move the page's focus between its controls; the
    // quiz reads no Tab, so a keyboard is never trapped in the canvas.
    if (domKey == "Tab") return false;
    // AltGr composes characters; the character is what was typed.
    if (modifiers.altGraph) return pushTyped(sink, domKey, characters);
    // Ctrl, Alt and Meta combinations are the browser's and the desktop's
    // shortcuts (find, print, paste, address bar, tabs, zoom); the quiz
    // reads none of them.
    if (modifiers.ctrl || modifiers.alt || modifiers.meta) return false;
    if (const std::optional<Key> key = keyFromDomName(domKey)) {
        pushKey(sink, *key);
        return true;
    }
    return pushTyped(sink, domKey, characters);
}
