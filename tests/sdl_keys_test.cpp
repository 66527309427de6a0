// SPDX-License-Identifier: LGPL-3.0-or-later
// The desktop window's keys: SDL's keyboard events, made by hand, turned
// into the codes the program reads, as the key script's and the browser's
// names are in key_script_test.cpp and browser_keys_test.cpp. No window is
// opened.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/sdl_keys.h"
#include "key_recording.h"

namespace {

SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN,
                  Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.keysym.scancode = scancode;
    return event;
}

SDL_Event keyUp(SDL_Keycode sym) {
    SDL_Event event = keyDown(sym);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    return event;
}

SDL_Event text(std::string_view utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    utf8.copy(event.text.text, sizeof event.text.text - 1);
    return event;
}

SDL_Event other(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// What a run of events gives: every code pushed, and each event's outcome.
struct Translated {
    std::vector<int> codes;
    std::vector<SdlKeyOutcome> outcomes;
};

Translated translate(const std::vector<SDL_Event>& events) {
    SdlKeyTranslator translator;
    RecordingSink sink;
    Translated result;
    for (const SDL_Event& event : events) result.outcomes.push_back(translator.translate(event, sink));
    result.codes = sink.codes;
    return result;
}

// Each key SDL has for a key of the table, written down apart from the
// backend's table, with the codes a PC's keyboard services give for it.
TEST(SdlKeys, EveryTableKeyGivesItsPcCodes) {
    struct Case {
        SDL_Keycode sym;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {SDLK_RETURN, {13}},         {SDLK_KP_ENTER, {13}},       {SDLK_ESCAPE, {27}},
        {SDLK_BACKSPACE, {8}},       {SDLK_TAB, {9}},             {SDLK_F1, {0, 0x3B}},
        {SDLK_F2, {0, 0x3C}},        {SDLK_F3, {0, 0x3D}},        {SDLK_F4, {0, 0x3E}},
        {SDLK_F5, {0, 0x3F}},        {SDLK_F6, {0, 0x40}},        {SDLK_F7, {0, 0x41}},
        {SDLK_F8, {0, 0x42}},        {SDLK_F9, {0, 0x43}},        {SDLK_F10, {0, 0x44}},
        {SDLK_F11, {0, 0x85}},       {SDLK_F12, {0, 0x86}},       {SDLK_HOME, {0, 0x47}},
        {SDLK_UP, {0, 0x48}},        {SDLK_PAGEUP, {0, 0x49}},    {SDLK_LEFT, {0, 0x4B}},
        {SDLK_RIGHT, {0, 0x4D}},     {SDLK_END, {0, 0x4F}},       {SDLK_DOWN, {0, 0x50}},
        {SDLK_PAGEDOWN, {0, 0x51}},  {SDLK_INSERT, {0, 0x52}},    {SDLK_DELETE, {0, 0x53}},
    };
    for (const Case& c : cases) {
        for (const Uint16 mod : {KMOD_NONE, KMOD_LSHIFT, KMOD_NUM}) {
            const Translated got = translate({keyDown(c.sym, mod)});
            EXPECT_EQ(got.codes, c.codes) << "key " << c.sym << " mod " << mod;
            EXPECT_EQ(got.outcomes, std::vector{SdlKeyOutcome::Keys}) << "key " << c.sym;
        }
    }
}

// The keypad's keys act as the cursor keys while Num Lock is off; with it
// on they give nothing as keys (their digits come as text).
TEST(SdlKeys, TheKeypadIsTheCursorKeysWithNumLockOff) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {SDLK_KP_7, SDL_SCANCODE_KP_7, {0, 0x47}}, {SDLK_KP_8, SDL_SCANCODE_KP_8, {0, 0x48}},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, {0, 0x49}}, {SDLK_KP_4, SDL_SCANCODE_KP_4, {0, 0x4B}},
        {SDLK_KP_6, SDL_SCANCODE_KP_6, {0, 0x4D}}, {SDLK_KP_1, SDL_SCANCODE_KP_1, {0, 0x4F}},
        {SDLK_KP_2, SDL_SCANCODE_KP_2, {0, 0x50}}, {SDLK_KP_3, SDL_SCANCODE_KP_3, {0, 0x51}},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, {0, 0x52}}, {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, {0, 0x53}},
        // X reports the keypad's keys with Num Lock off by their cursor
        // names, with the keypad's scan codes.
        {SDLK_HOME, SDL_SCANCODE_KP_7, {0, 0x47}}, {SDLK_DELETE, SDL_SCANCODE_KP_PERIOD, {0, 0x53}},
        // The keypad's 5 has no cursor key.
        {SDLK_KP_5, SDL_SCANCODE_KP_5, {}},
    };
    for (const Case& c : cases) {
        const Translated off = translate({keyDown(c.sym, KMOD_NONE, c.scancode)});
        EXPECT_EQ(off.codes, c.codes) << "scan code " << c.scancode;
        const bool isTableKey = c.sym == SDLK_HOME || c.sym == SDLK_DELETE;
        const Translated on = translate({keyDown(c.sym, KMOD_NUM, c.scancode)});
        EXPECT_EQ(on.codes, isTableKey ? c.codes : std::vector<int>{}) << "scan code " << c.scancode;
    }
}

TEST(SdlKeys, CtrlWithALetterIsItsPlaceInTheAlphabetAndItsTextIsDropped) {
    struct Case {
        std::string name;
        std::vector<SDL_Event> events;
        std::vector<int> codes;
        std::vector<SdlKeyOutcome> outcomes;
    };
    using O = SdlKeyOutcome;
    const std::vector<Case> cases = {
        {"Ctrl+A", {keyDown(SDLK_a, KMOD_LCTRL)}, {1}, {O::Keys}},
        {"Ctrl+Z, right Ctrl", {keyDown(SDLK_z, KMOD_RCTRL)}, {26}, {O::Keys}},
        {"Ctrl+Shift+C", {keyDown(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT)}, {3}, {O::Keys}},
        {"Ctrl+C then its letter as text", {keyDown(SDLK_c, KMOD_LCTRL), text("c")}, {3}, {O::Keys, O::None}},
        {"only the very next text is dropped",
         {keyDown(SDLK_c, KMOD_LCTRL), text("c"), text("c")}, {3, 'c'}, {O::Keys, O::None, O::Keys}},
        {"another event between: the text is typed",
         {keyDown(SDLK_c, KMOD_LCTRL), other(SDL_MOUSEMOTION), text("c")}, {3, 'c'}, {O::Keys, O::None, O::Keys}},
        {"a key up between: the text is typed",
         {keyDown(SDLK_c, KMOD_LCTRL), keyUp(SDLK_c), text("c")}, {3, 'c'}, {O::Keys, O::None, O::Keys}},
        {"Ctrl with a digit gives nothing", {keyDown(SDLK_1, KMOD_LCTRL)}, {}, {O::None}},
        // AltGr is Ctrl+Alt on some systems: its character comes as text.
        {"AltGr's character", {keyDown(SDLK_2, KMOD_LCTRL | KMOD_RALT), text("@")}, {'@'}, {O::None, O::Keys}},
        {"Ctrl+Alt with a letter is no Ctrl letter", {keyDown(SDLK_e, KMOD_LCTRL | KMOD_RALT), text("€")},
         {0x80}, {O::None, O::Keys}},
        // Ctrl with a table key is the table key.
        {"Ctrl+Enter", {keyDown(SDLK_RETURN, KMOD_LCTRL)}, {13}, {O::Keys}},
    };
    for (const Case& c : cases) {
        const Translated got = translate(c.events);
        EXPECT_EQ(got.codes, c.codes) << c.name;
        EXPECT_EQ(got.outcomes, c.outcomes) << c.name;
    }
}

TEST(SdlKeys, AltEnterTogglesFullScreenOnceAndTypesNothing) {
    using O = SdlKeyOutcome;
    struct Case {
        std::string name;
        SDL_Event event;
        O outcome;
    };
    const Case cases[] = {
        {"Alt+Enter", keyDown(SDLK_RETURN, KMOD_LALT), O::ToggleFullScreen},
        {"right Alt+Enter", keyDown(SDLK_RETURN, KMOD_RALT), O::ToggleFullScreen},
        {"Alt+keypad Enter", keyDown(SDLK_KP_ENTER, KMOD_LALT), O::ToggleFullScreen},
        {"Ctrl+Alt+Enter", keyDown(SDLK_RETURN, KMOD_LALT | KMOD_LCTRL), O::ToggleFullScreen},
        {"Alt+Enter held", keyDown(SDLK_RETURN, KMOD_LALT, SDL_SCANCODE_UNKNOWN, 1), O::None},
        {"Alt+letter", keyDown(SDLK_a, KMOD_LALT), O::None},
        {"Alt+Escape", keyDown(SDLK_ESCAPE, KMOD_LALT), O::Keys},
    };
    for (const Case& c : cases) {
        const Translated got = translate({c.event});
        EXPECT_EQ(got.outcomes, std::vector{c.outcome}) << c.name;
        EXPECT_EQ(got.codes, c.outcome == O::Keys ? std::vector<int>{27} : std::vector<int>{}) << c.name;
    }
}

// Typed text is UTF-8: each character in the program's code page is one
// key; what the code page lacks, control characters and broken bytes
// give nothing.
TEST(SdlKeys, TypedTextGivesEachCharacterInTheCodePage) {
    struct Case {
        std::string name;
        std::string utf8;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"a letter", "a", {'a'}},
        {"a capital", "E", {'E'}},
        {"a space", " ", {' '}},
        {"a tilde", "~", {'~'}},
        {"é", "\xC3\xA9", {0xE9}},
        {"É", "\xC3\x89", {0xC9}},
        {"ç", "\xC3\xA7", {0xE7}},
        {"œ", "\xC5\x93", {0x9C}},
        {"the right single quote", "\xE2\x80\x99", {0x92}},
        {"the euro sign", "\xE2\x82\xAC", {0x80}},
        {"a no-break space, as a space", "\xC2\xA0", {' '}},
        {"a non-breaking hyphen, as a hyphen", "\xE2\x80\x91", {'-'}},
        {"several characters at once (an input method)", "lac \xC3\xA9ri\xC3\xA9", {'l', 'a', 'c', ' ', 0xE9, 'r', 'i', 0xE9}},
        {"a letter the code page lacks", "\xC4\x89", {}},
        {"an emoji", "\xF0\x9F\x98\x80", {}},
        {"between letters, what the code page lacks is left out", "a\xC4\x89" "b", {'a', 'b'}},
        {"a tab", "\t", {}},
        {"a delete", "\x7F", {}},
        {"a broken byte", "\xFF", {}},
        {"a cut sequence", "\xC3", {}},
        {"an overlong slash", "\xC0\xAF", {}},
    };
    for (const Case& c : cases) {
        const Translated got = translate({text(c.utf8)});
        EXPECT_EQ(got.codes, c.codes) << c.name;
        EXPECT_EQ(got.outcomes, std::vector{c.codes.empty() ? SdlKeyOutcome::None : SdlKeyOutcome::Keys}) << c.name;
    }
}

// Keys with a character of their own give it only as text; the other
// events give no key at all.
TEST(SdlKeys, OtherEventsGiveNoKey) {
    const std::vector<SDL_Event> events = {
        keyDown(SDLK_a),      keyDown(SDLK_SPACE), keyDown(SDLK_1),     keyDown(SDLK_LSHIFT, KMOD_LSHIFT),
        keyDown(SDLK_F13),    keyUp(SDLK_RETURN),  keyUp(SDLK_ESCAPE),  other(SDL_MOUSEBUTTONDOWN),
        other(SDL_WINDOWEVENT), other(SDL_QUIT),   other(SDL_TEXTEDITING),
    };
    const Translated got = translate(events);
    EXPECT_EQ(got.codes, std::vector<int>{});
    EXPECT_EQ(got.outcomes, std::vector<SdlKeyOutcome>(events.size(), SdlKeyOutcome::None));
}

}  // namespace
