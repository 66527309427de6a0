// SPDX-License-Identifier: LGPL-3.0-or-later
// The one interface between the program's platform layer and a display:
// an SDL2 window, the headless backend of tests and replays, or a browser
// canvas. Nothing above src/platform sees past it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/graphics/graphics.h"
#include "platform/input/keys.h"

enum class WaitKind { Key, Pause };

struct WaitRequest {
    WaitKind kind = WaitKind::Key;
    std::uint32_t pauseMs = 0;  // for WaitKind::Pause
};

// A text the platform has just drawn (a line of outtextxy, or one cell of
// the text console), with the pixels it changed to its colour (indices into
// the frame) and the box it was drawn in (inclusive, on screen).
struct DrawnText {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string_view text;
    int colour = 0;
    bool consoleCell = false;
    std::span<const std::uint32_t> changedPixels;
};

// A drawing operation that put its own pixels over a box, whatever was
// there before: a cleared screen, a bar, a stored image (every pixel of the
// box), or a fill (only the pixels it reached, marked by their high bit in
// `reached`, indices into the frame, while the fill is being finished).
struct PaintedArea {
    int left = 0, top = 0, right = 0, bottom = 0;  // inclusive, on screen
    const Framebuffer* reached = nullptr;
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

    // The observer of the text routines, for a backend that tells what the
    // screen says in words (the browser's page, to assistive technology).
    // Only when observesText() is true does the platform work out and
    // report each text it draws; the desktop backends leave both alone.
    virtual bool observesText() const { return false; }
    virtual void textDrawn(const DrawnText& /*text*/) {}
    // What was painted over, so a text under it is gone even where the
    // paint has the text's colour (white water over white words).
    virtual void areaPainted(const PaintedArea& /*area*/) {}

    // Words for what the screen shows only as a picture (the waterway name
    // mode highlights), for a backend that tells them to assistive
    // technology; empty when that picture's question has left the screen.
    // Any backend may take it; the desktop's leave it alone.
    virtual void describe(std::string_view /*description*/) {}
};

// Installs the backend the platform uses; the platform owns it.
void installDisplayBackend(std::unique_ptr<DisplayBackend> backend);
DisplayBackend& displayBackend();
