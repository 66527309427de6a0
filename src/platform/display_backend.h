// The one interface between the program's platform layer and a display:
// an SDL2 window, the headless backend of tests and replays, or a browser
// canvas. Nothing above src/platform sees past it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics.h"
#include "platform/keys.h"

enum class WaitKind { Key, Pause };

struct WaitRequest {
    WaitKind kind = WaitKind::Key;
    std::uint32_t pauseMs = 0;  // for WaitKind::Pause
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // Opens the graphics screen; false when no display can be had.
    virtual bool openScreen() = 0;
    // Leaves graphics mode; the text screen is back.
    virtual void closeScreen() = 0;

    // The one blocking primitive. Presents the current frame first, then:
    // for Key, blocks until at least one key has been pushed into `keys`;
    // for Pause, blocks for pauseMs, pushing any keys that arrive meanwhile.
    // Never spins. May end the process (window closed, script exhausted).
    virtual void wait(const WaitRequest& request, const Framebuffer& frame,
                      const Palette& palette, KeySink& keys) = 0;

    // Calendar time in seconds (the generator's seed).
    virtual std::int64_t calendarSeconds() = 0;

    // After graphics mode is left: one key from the text console, or 0 at
    // once when there is no console to read from.
    virtual int readTextModeKey() = 0;
    // Blanks the text console and homes its cursor (when it is a terminal).
    virtual void clearTextConsole() = 0;
};

// Installs the backend the platform uses; the platform owns it.
void installDisplayBackend(std::unique_ptr<DisplayBackend> backend);
DisplayBackend& displayBackend();
