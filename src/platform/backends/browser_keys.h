// SPDX-License-Identifier: LGPL-3.0-or-later
// How the browser edition maps a page's keydown to the program's keys. Kept
// apart from the canvas backend so it is built and tested natively too.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/input/keys.h"

// A table key as a KeyboardEvent's `key` names it.
using DomKeyName = KeyName;

// One name for each table key, in the table's order.
std::span<const DomKeyName> domKeyNames();
std::optional<Key> keyFromDomName(std::string_view name);

// The modifier state of one KeyboardEvent.
struct BrowserKeyModifiers {
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool shift = false;
    bool altGraph = false;
};

// Which typed characters the program takes from the page: printable ASCII
// only (the English edition, whose line holds nothing else), or every
// character of the program's code page (the French edition: é, à, ’, ...,
// and the other hyphens and no-break spaces as '-' and ' ').
enum class BrowserCharacters { Ascii, CodePage };

// Pushes the codes the desktop gives for a KeyboardEvent (its `key` name,
// UTF-8, and modifiers): a table key or one typed character. False, pushing
// nothing, when the key is left to the browser (F5, F11, F12, Tab and
// Shift+Tab and every Ctrl, Alt or Meta combination: its own shortcuts and
// focus moves) or produces no key at all (a name such as "Dead", a
// character outside `characters`, more than one character).
bool pushBrowserKey(KeySink& sink, std::string_view domKey, BrowserKeyModifiers modifiers,
                    BrowserCharacters characters = BrowserCharacters::Ascii);
