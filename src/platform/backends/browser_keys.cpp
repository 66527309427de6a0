#include "platform/backends/browser_keys.h"

#include <optional>

#include "platform/graphics/text_encoding.h"

namespace {

// A key that is one Unicode character, as the program's code for it.
bool pushTyped(KeySink& sink, std::string_view domKey, BrowserCharacters characters) {
    const DecodedCharacter decoded = decodeUtf8(domKey);
    if (!decoded.character || decoded.length != domKey.size()) return false;
    if (characters == BrowserCharacters::Ascii) return pushCharacter(sink, static_cast<int>(*decoded.character));
    return pushTypedCharacter(sink, *decoded.character);
}

}  // namespace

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
