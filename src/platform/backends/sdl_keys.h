// SPDX-License-Identifier: LGPL-3.0-or-later
// SDL's keys as the key table's, and SDL's keyboard events as the
// program's key codes.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/input/keys.h"

// The table key of an SDL key, if it has one. The keypad's digit keys act as
// the cursor keys while Num Lock is off, as they do on the PC.
std::optional<Key> tableKeyOf(const SDL_Keysym& key);

// What an event asks of the window, besides any keys.
enum class SdlKeyOutcome {
    None,              // no key (not a keyboard event, or one that gives none)
    Keys,              // at least one key code was pushed
    ToggleFullScreen,  // Alt+Enter, pressed (not held)
};

// Turns SDL's events into key codes, as a function of the events alone. A
// key down gives a table key, Ctrl with a letter, or Alt+Enter; typed text
// (UTF-8, composed already: dead keys, AltGr, an input method) gives each
// character the program can type. One thing is held between events: some
// systems report a Ctrl+letter's letter as text too, and that text is the
// same key, dropped when it is the very next event.
class SdlKeyTranslator {
public:
    SdlKeyOutcome translate(const SDL_Event& event, KeySink& keys);

private:
    SdlKeyOutcome keyDown(const SDL_KeyboardEvent& event, KeySink& keys);
    bool dropNextText_ = false;
};
