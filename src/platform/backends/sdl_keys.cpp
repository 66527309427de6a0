// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/backends/sdl_keys.h"

#include <array>
#include <string_view>

#include "platform/graphics/text_encoding.h"

namespace {

struct SdlKey {
    SDL_Keycode sym;
    Key key;
};

// Searched before the Num Lock test, so keypad Enter acts as Enter in either Num Lock state.
constexpr std::array<SdlKey, 27> kKeys = {{
    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_TAB, Key::Tab},
    {SDLK_F1, Key::F1},
    {SDLK_F2, Key::F2},
    {SDLK_F3, Key::F3},
    {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5},
    {SDLK_F6, Key::F6},
    {SDLK_F7, Key::F7},
    {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},
    {SDLK_F10, Key::F10},
    {SDLK_F11, Key::F11},
    {SDLK_F12, Key::F12},
    {SDLK_HOME, Key::Home},
    {SDLK_UP, Key::Up},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_END, Key::End},
    {SDLK_DOWN, Key::Down},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_INSERT, Key::Insert},
    {SDLK_DELETE, Key::Delete},
}};

// Matched by scancode, the key's physical position, while the table above matches the layout's
// keycode.
struct KeypadKey {
    SDL_Scancode scancode;
    Key key;
};

// The keypad's keys with Num Lock off.
constexpr std::array<KeypadKey, 10> kKeypadKeys = {{
    {SDL_SCANCODE_KP_7, Key::Home},
    {SDL_SCANCODE_KP_8, Key::Up},
    {SDL_SCANCODE_KP_9, Key::PageUp},
    {SDL_SCANCODE_KP_4, Key::Left},
    {SDL_SCANCODE_KP_6, Key::Right},
    {SDL_SCANCODE_KP_1, Key::End},
    {SDL_SCANCODE_KP_2, Key::Down},
    {SDL_SCANCODE_KP_3, Key::PageDown},
    {SDL_SCANCODE_KP_0, Key::Insert},
    {SDL_SCANCODE_KP_PERIOD, Key::Delete},
}};

}  // namespace

std::optional<Key> tableKeyOf(const SDL_Keysym& key) {
    for (const SdlKey& entry : kKeys)
        if (entry.sym == key.sym) return entry.key;
    // With Num Lock on, the keypad digits are left to the text event; going on to the table would
    // give Home as well as the typed 7.
    if ((key.mod & KMOD_NUM) != 0) return std::nullopt;
    for (const KeypadKey& entry : kKeypadKeys)
        if (entry.scancode == key.scancode) return entry.key;
    return std::nullopt;
}

SdlKeyOutcome SdlKeyTranslator::translate(const SDL_Event& event, KeySink& keys) {
    // Taken and cleared on every event, whatever its type, so a mark set by one key down can only
    // affect the event right after it.
    const bool dropText = dropNextText_;
    dropNextText_ = false;
    switch (event.type) {
        case SDL_KEYDOWN: return keyDown(event.key, keys);
        case SDL_TEXTINPUT: {
            if (dropText) return SdlKeyOutcome::None;
            bool pushed = false;
            std::string_view rest(event.text.text);
            while (!rest.empty()) {
                const DecodedCharacter decoded = decodeUtf8(rest);
                // The loop ends only because each decode takes at least one byte off; bytes that
                // give no character are skipped, and the rest of the text is still read.
                rest.remove_prefix(decoded.length);
                // The push stands left of the || so that it runs for each character; the other way
                // round, the first success would skip the remaining ones.
                if (decoded.character) pushed = pushTypedCharacter(keys, *decoded.character) || pushed;
            }
            return pushed ? SdlKeyOutcome::Keys : SdlKeyOutcome::None;
        }
        default: return SdlKeyOutcome::None;
    }
}

SdlKeyOutcome SdlKeyTranslator::keyDown(const SDL_KeyboardEvent& event, KeySink& keys) {
    const SDL_Keysym& key = event.keysym;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const std::optional<Key> tableKey = tableKeyOf(key);
    // Tested before the plain table key, which would push Enter. Auto-repeats give None, so
    // holding the keys does not flip the window back and forth.
    if (alt && tableKey == Key::Enter) return event.repeat == 0 ? SdlKeyOutcome::ToggleFullScreen : SdlKeyOutcome::None;
    // Alt is ruled out because AltGr can be reported as Ctrl+Alt, and its composed character comes
    // as text.
    if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        // SDL's letter keycodes run on from SDLK_a, so SDLK_c gives 'a' + 2, 'c'.
        pushCtrlLetter(keys, static_cast<char>('a' + (key.sym - SDLK_a)));
        dropNextText_ = true;
        return SdlKeyOutcome::Keys;
    }
    if (tableKey) {
        pushKey(keys, *tableKey);
        return SdlKeyOutcome::Keys;
    }
    // An ordinary letter ends here; its character follows in a text event.
    return SdlKeyOutcome::None;
}
