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

// The page side. Module.canvas is the page's canvas; Module.korvandaStats is
// what the page and its tests read about the program's waits; the keydown
// listener hands each key to korvanda_browser_key, for the backend to push
// into the sink of the wait in progress, and wakes a key wait.
// clang-format off
EM_JS(int, korvanda_js_open, (void* backend, char* keyBuffer, int keyBufferSize), {
    var canvas = Module['canvas'];
    if (!canvas || !canvas.getContext) return 0;
    var context = canvas.getContext('2d', {alpha: false});
    if (!context) return 0;
    canvas.width = 640;
    canvas.height = 480;
    var screen = Module['korvandaScreen'] = {
        context: context,
        image: context.createImageData(640, 480),
        wake: null,
        listener: null
    };
    var stats = Module['korvandaStats'];
    if (!stats) {
        stats = Module['korvandaStats'] = {waits: 0, keyWaits: 0, pauseWaits: 0, keysTaken: 0,
                                          busyMs: 0, presentMs: 0, firstFrameMs: null};
    }
    stats.state = 'running';
    stats.resumedAt = performance.now();
    // KeyboardEvent.key goes to the program as UTF-8 ("é" is two bytes);
    // the program turns a character into its own code.
    var encoder = new TextEncoder();
    screen.listener = function(event) {
        if (event.isComposing) return;
        var key = event.key;
        if (typeof key !== 'string' || key.length === 0) return;
        var bytes = encoder.encode(key);
        if (bytes.length >= keyBufferSize) return;
        HEAPU8.set(bytes, keyBuffer);
        var modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0) |
                        (event.shiftKey ? 8 : 0) |
                        (event.getModifierState && event.getModifierState('AltGraph') ? 16 : 0);
        if (!Module['_korvanda_browser_key'](backend, keyBuffer, bytes.length, modifiers)) return;
        event.preventDefault();
        stats.keysTaken++;
        if (screen.wake) screen.wake();
    };
    window.addEventListener('keydown', screen.listener, true);
    return 1;
});

EM_JS(void, korvanda_js_close, (), {
    var screen = Module['korvandaScreen'];
    if (!screen) return;
    window.removeEventListener('keydown', screen.listener, true);
    // Back to a blank text screen.
    screen.context.fillStyle = '#000';
    screen.context.fillRect(0, 0, 640, 480);
    Module['korvandaScreen'] = null;
    Module['korvandaStats'].state = 'closed';
    if (Module['korvandaPresented']) Module['korvandaPresented']();
});

EM_JS(void, korvanda_js_wait_begins, (), {
    var stats = Module['korvandaStats'];
    var now = performance.now();
    stats.busyMs += now - stats.resumedAt;
    stats.waitBegan = now;
});

// Puts the changed parts of the RGBA screen on the canvas: `count` boxes of
// four ints each (top, bottom, left, right, inclusive); none when nothing
// changed since the last frame.
EM_JS(void, korvanda_js_present, (const std::uint8_t* rgba, const int* boxes, int count, int isKeyWait), {
    var screen = Module['korvandaScreen'];
    var stats = Module['korvandaStats'];
    for (var i = 0; i < count; ++i) {
        var box = (boxes >> 2) + 4 * i;
        var top = HEAP32[box], bottom = HEAP32[box + 1], left = HEAP32[box + 2], right = HEAP32[box + 3];
        var start = top * 640 * 4;
        var end = (bottom + 1) * 640 * 4;
        screen.image.data.set(HEAPU8.subarray(rgba + start, rgba + end), start);
        screen.context.putImageData(screen.image, 0, 0, left, top, right - left + 1, bottom - top + 1);
    }
    // The page looks at what changed (where a highlight was drawn or went).
    var changed = Module['korvandaFrameChanged'];
    if (changed && count > 0) changed(screen.image.data, HEAP32.subarray(boxes >> 2, (boxes >> 2) + 4 * count));
    var now = performance.now();
    stats.presentMs += now - stats.waitBegan;
    if (stats.firstFrameMs === null) stats.firstFrameMs = now;
    stats.waits++;
    if (isKeyWait) {
        stats.keyWaits++;
    } else {
        stats.pauseWaits++;
        stats.pauseBeganMs = stats.waitBegan;
    }
    stats.state = isKeyWait ? 'key' : 'pause';
    // The page shows the canvas scaled to its window.
    if (Module['korvandaPresented']) Module['korvandaPresented'](count);
});

// Sleeps until `timeoutMs` has passed (when not negative) or, with
// `wakeOnKey`, until the listener takes a key. The program's stack is
// unwound meanwhile, so the page stays responsive and no CPU is used.
EM_JS(void, korvanda_js_sleep, (double timeoutMs, int wakeOnKey), {
    return Asyncify.handleSleep(function(wakeUp) {
        var screen = Module['korvandaScreen'];
        var timer = null;
        var done = false;
        function resume() {
            if (done) return;
            done = true;
            if (timer !== null) clearTimeout(timer);
            if (screen) screen.wake = null;
            var stats = Module['korvandaStats'];
            stats.state = 'running';
            stats.resumedAt = performance.now();
            try {
                wakeUp();
            } catch (error) {
                // The program ended while resumed; the page has been told.
                if (!(error instanceof ExitStatus)) throw error;
            }
        }
        if (wakeOnKey && screen) screen.wake = resume;
        if (timeoutMs >= 0) timer = setTimeout(resume, timeoutMs);
    });
});

EM_JS(double, korvanda_js_calendar_seconds, (), {
    var seed = Module['korvandaSeed'];
    if (typeof seed === 'number' && isFinite(seed)) return seed;
    return Math.floor(Date.now() / 1000);
});

// The lines the screen shows, one "left top right bottom<TAB>text" a line,
// for the page's live region; UTF-8.
EM_JS(void, korvanda_js_screen_text, (const char* text, int length), {
    var hook = Module['korvandaScreenText'];
    if (!hook) return;
    hook(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});

// The words for what the screen shows only as a picture (the waterway name
// mode highlights), or "" once its question has left the screen; UTF-8.
EM_JS(void, korvanda_js_description, (const char* text, int length), {
    var hook = Module['korvandaDescription'];
    if (!hook) return;
    hook(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});

EM_JS(void, korvanda_js_clear_console, (), {
    if (Module['korvandaClearConsole']) Module['korvandaClearConsole']();
});
// clang-format on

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
