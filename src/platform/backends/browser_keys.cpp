#include "platform/backends/browser_keys.h"

#include <optional>

namespace {

bool pushPrintable(KeySink& sink, std::string_view domKey) {
    return domKey.size() == 1 && pushCharacter(sink, static_cast<unsigned char>(domKey.front()));
}

}  // namespace

bool pushBrowserKey(KeySink& sink, std::string_view domKey, BrowserKeyModifiers modifiers) {
    // F5 reloads, F11 is the browser's full screen, F12 its developer tools.
    if (domKey == "F5" || domKey == "F11" || domKey == "F12") return false;
    // Tab and Shift+Tab move the page's focus between its controls; the
    // quiz reads no Tab, so a keyboard is never trapped in the canvas.
    if (domKey == "Tab") return false;
    // AltGr composes characters; the character is what was typed.
    if (modifiers.altGraph) return pushPrintable(sink, domKey);
    // Ctrl, Alt and Meta combinations are the browser's and the desktop's
    // shortcuts (find, print, paste, address bar, tabs, zoom); the quiz
    // reads none of them.
    if (modifiers.ctrl || modifiers.alt || modifiers.meta) return false;
    if (const std::optional<Key> key = keyFromDomName(domKey)) {
        pushKey(sink, *key);
        return true;
    }
    return pushPrintable(sink, domKey);
}
