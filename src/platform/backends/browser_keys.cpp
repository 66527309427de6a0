#include "platform/backends/browser_keys.h"

#include <optional>

namespace {

// Ctrl+letter shortcuts the page leaves to the browser: reload, and the
// window and tab keys that browsers do not let a page take anyway.
constexpr std::string_view kBrowserCtrlLetters = "rwtn";

bool pushPrintable(KeySink& sink, std::string_view domKey) {
    return domKey.size() == 1 && pushCharacter(sink, static_cast<unsigned char>(domKey.front()));
}

}  // namespace

bool pushBrowserKey(KeySink& sink, std::string_view domKey, BrowserKeyModifiers modifiers) {
    // F5 reloads, F11 is the browser's full screen, F12 its developer tools.
    if (domKey == "F5" || domKey == "F11" || domKey == "F12") return false;
    // AltGr composes characters; the character is what was typed.
    if (modifiers.altGraph) return pushPrintable(sink, domKey);
    // Alt and Meta combinations are the browser's and the desktop's shortcuts.
    if (modifiers.alt || modifiers.meta) return false;
    if (modifiers.ctrl) {
        // Ctrl+Shift and Ctrl with anything but a letter are browser shortcuts
        // (developer tools, tab switching, zoom).
        if (modifiers.shift || domKey.size() != 1) return false;
        const char letter = domKey.front();
        const char lower = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
        if (kBrowserCtrlLetters.find(lower) != std::string_view::npos) return false;
        return pushCtrlLetter(sink, letter);
    }
    if (const std::optional<Key> key = keyFromDomName(domKey)) {
        pushKey(sink, *key);
        return true;
    }
    return pushPrintable(sink, domKey);
}
