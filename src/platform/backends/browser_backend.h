// The browser display: the 640x480 screen on a web page's <canvas>. Each
// wait presents the frame with putImageData and then sleeps asynchronously
// (the program is built with Asyncify), so a waiting program costs the page
// nothing. Keys come from a keydown listener on the page.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/display_backend.h"
#include "platform/keyboard.h"

// The modifier state of one KeyboardEvent.
struct BrowserKeyModifiers {
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool shift = false;
    bool altGraph = false;
};

// What one keydown gives the program: a character code (ASCII, Enter,
// Escape, Backspace, Tab, Ctrl+letter) or a key without a character.
struct BrowserKey {
    std::optional<int> character;
    std::optional<NamedKey> named;
};

// Maps a KeyboardEvent (its `key` name and modifiers) to the key the
// desktop gives for it; nothing when the key is left to the browser
// (reload, its own shortcuts, F11, F12) or produces no key at all.
std::optional<BrowserKey> browserKeyFor(std::string_view domKey, BrowserKeyModifiers modifiers);

// The backend; it finds its canvas as Module.canvas on the page.
std::unique_ptr<DisplayBackend> makeBrowserDisplayBackend();
