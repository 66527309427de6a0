// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/backends/browser_backend.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/browser_keys.h"
#include "platform/present/frame_changes.h"
#include "platform/present/frame_conversion.h"
#include "platform/graphics/graphics.h"
#include "platform/system/process.h"
#include "platform/graphics/screen_text.h"
#include "platform/present/shown_frame.h"
#include "platform/graphics/text_encoding.h"

// The page side, in browser_backend.js: it draws on the page's canvas,
// listens for the page's keys and hands each to korvanda_browser_key, and
// tells the page what the screen shows.
extern "C" {
// Opens the canvas and the keydown listener; 0 when the page has no canvas.
// The listener writes KeyboardEvent.key into `keyBuffer`.
int korvanda_js_open(void* backend, char* keyBuffer, int keyBufferSize);
void korvanda_js_close();
void korvanda_js_wait_begins();
// Puts the changed parts of the RGBA screen on the canvas: `count` boxes of
// four ints each (top, bottom, left, right, inclusive).
void korvanda_js_present(const std::uint8_t* rgba, const int* boxes, int count, int isKeyWait);
// Sleeps until `timeoutMs` has passed (when not negative) or, with
// `wakeOnKey`, until the listener takes a key; asynchronously, so the page
// runs on meanwhile.
void korvanda_js_sleep(double timeoutMs, int wakeOnKey);
double korvanda_js_calendar_seconds();
// The screen's lines, one "left top right bottom<TAB>text" a line; UTF-8.
void korvanda_js_screen_text(const char* text, int length);
// The words for what the screen shows only as a picture; UTF-8.
void korvanda_js_description(const char* text, int length);
void korvanda_js_clear_console();
}

namespace {

// The canvas's pixel for each palette entry: bytes R, G, B, A in memory, as
// ImageData holds them.
ArgbLookup rgbaLookupOf(const Palette& palette) {
    ArgbLookup lookup{};
    for (int i = 0; i < kPaletteSize; ++i) {
        const std::uint32_t rgb = egaColourToRgb(palette[i]);
        lookup[i] = 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
    }
    return lookup;
}

class BrowserDisplayBackend final : public DisplayBackend {
public:
    explicit BrowserDisplayBackend(BrowserCharacters characters) : characters_(characters) {}
    ~BrowserDisplayBackend() override { closeScreen(); }

    bool openScreen() override {
        if (!open_) open_ = korvanda_js_open(this, keyName_.data(), static_cast<int>(keyName_.size())) != 0;
        if (open_) {
            shown_.forget();
            screenText_.clear();
            tellScreenText({});
            description_.clear();
            tellDescription();
        }
        return open_;
    }

    void closeScreen() override {
        if (!open_) return;
        korvanda_js_close();
        open_ = false;
        screenText_.clear();
        tellScreenText({});
        description_.clear();
        tellDescription();
    }

    bool observesText() const override { return open_; }
    void textDrawn(const DrawnText& text) override { screenText_.noteDrawn(text); }
    void areaPainted(const PaintedArea& area) override { screenText_.notePainted(area); }
    // Told at the wait that shows it, after the lines.
    void describe(std::string_view description) override { description_ = description; }

    // The page's listener only runs while the program sleeps in a wait, so
    // every key it takes goes into the sink of that wait.
    void wait(const WaitRequest& request, const Framebuffer& frame, const Palette& palette,
              KeySink& keys) override {
        const bool keyWait = request.kind == WaitKind::Key;
        if (!open_) {
            // No screen: a pause still takes its time, but no key can come.
            if (!keyWait) sleepFor(request.pauseMs);
            else endProcess(0);
            return;
        }
        korvanda_js_wait_begins();
        present(frame, palette, keyWait);
        tellScreenText(screenText_.lines(frame));
        tellDescription();
        const WaitingSink waiting(*this, keys);
        if (keyWait) {
            while (!keyTaken_) korvanda_js_sleep(-1.0, 1);
            return;
        }
        sleepFor(request.pauseMs);
    }

    // A keydown from the page; true when the program takes it.
    bool takeKey(std::string_view domKey, BrowserKeyModifiers modifiers) {
        if (sink_ == nullptr || !pushBrowserKey(*sink_, domKey, modifiers, characters_)) return false;
        keyTaken_ = true;
        return true;
    }

    std::int64_t calendarSeconds() override {
        return static_cast<std::int64_t>(korvanda_js_calendar_seconds());
    }

    // The page has no text console to read a key from.
    int readTextModeKey() override { return 0; }
    void clearTextConsole() override { korvanda_js_clear_console(); }

private:
    // The sink keys go to while a wait is in progress.
    class WaitingSink {
    public:
        WaitingSink(BrowserDisplayBackend& backend, KeySink& keys) : backend_(backend) {
            backend_.sink_ = &keys;
            backend_.keyTaken_ = false;
        }
        ~WaitingSink() { backend_.sink_ = nullptr; }
        WaitingSink(const WaitingSink&) = delete;
        WaitingSink& operator=(const WaitingSink&) = delete;

    private:
        BrowserDisplayBackend& backend_;
    };

    // Keys that arrive meanwhile are queued and do not shorten the pause.
    static void sleepFor(std::uint32_t ms) {
        const double deadline = emscripten_get_now() + ms;
        for (double now = emscripten_get_now(); now < deadline; now = emscripten_get_now())
            korvanda_js_sleep(deadline - now, 0);
    }

    // Tells the page the screen's lines when they differ from the last told.
    void tellScreenText(std::vector<ScreenTextLine> lines) {
        if (lines == toldLines_ && toldValid_) return;
        std::string text;
        // The program's code page is not the page's: the page gets UTF-8.
        for (const ScreenTextLine& line : lines) {
            text += std::to_string(line.left) + ' ' + std::to_string(line.top) + ' ' + std::to_string(line.right) +
                    ' ' + std::to_string(line.bottom) + '\t' + utf8FromProgramText(line.text) + '\n';
        }
        korvanda_js_screen_text(text.data(), static_cast<int>(text.size()));
        toldLines_ = std::move(lines);
        toldValid_ = true;
    }

    // Tells the page the description when it differs from the last told.
    void tellDescription() {
        if (description_ == toldDescription_) return;
        // Already UTF-8: a description is never drawn, so it is not in the code page.
        korvanda_js_description(description_.data(), static_cast<int>(description_.size()));
        toldDescription_ = description_;
    }

    // Puts only what changed since the last frame: a typed character's
    // echo is one 8x16 cell, not the whole screen.
    void present(const Framebuffer& frame, const Palette& palette, bool keyWait) {
        const std::span<const FrameBox> boxes = shown_.update(frame, palette);
        // FrameBox is four ints, top, bottom, left, right, as the page reads them.
        static_assert(sizeof(FrameBox) == 4 * sizeof(int));
        korvanda_js_present(reinterpret_cast<const std::uint8_t*>(shown_.pixels()),
                            reinterpret_cast<const int*>(boxes.data()), static_cast<int>(boxes.size()), keyWait);
    }

    BrowserCharacters characters_;  // the typed characters taken
    bool open_ = false;
    ShownFrame shown_{rgbaLookupOf};  // the canvas's pixels
    std::array<char, 32> keyName_{};  // the listener writes KeyboardEvent.key here
    KeySink* sink_ = nullptr;         // the sink of the wait in progress
    bool keyTaken_ = false;           // a key went into it
    ScreenText screenText_;
    std::vector<ScreenTextLine> toldLines_;
    bool toldValid_ = false;
    std::string description_;       // the one standing
    std::string toldDescription_;  // the one the page was last told
};

}  // namespace

// Called by the page's keydown listener with the backend it was opened by,
// KeyboardEvent.key (UTF-8) and its modifiers (1 Ctrl, 2 Alt, 4 Meta,
// 8 Shift, 16 AltGr). Returns 1 when the program takes the key, so the page
// stops the browser's own action.
extern "C" EMSCRIPTEN_KEEPALIVE int korvanda_browser_key(void* backend, const char* key, int length, int modifiers) {
    const BrowserKeyModifiers mods{(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0,
                                   (modifiers & 8) != 0, (modifiers & 16) != 0};
    return static_cast<BrowserDisplayBackend*>(backend)->takeKey(
               std::string_view(key, static_cast<std::size_t>(length)), mods)
               ? 1
               : 0;
}

std::unique_ptr<DisplayBackend> makeBrowserDisplayBackend(BrowserCharacters characters) {
    return std::make_unique<BrowserDisplayBackend>(characters);
}

#endif  // __EMSCRIPTEN__
