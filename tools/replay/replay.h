// SPDX-License-Identifier: LGPL-3.0-or-later
// Runs the program headless from a key script: the engine of korvanda-replay
// and of the tests that drive the whole program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless_backend.h"
#include "platform/graphics/graphics.h"
#include "state/language.h"

struct ReplayOptions {
    std::optional<std::int64_t> seed;        // the calendar time the program starts at
    bool noGraphics = false;                 // graphics fail to start
    std::optional<std::size_t> heapLimit;    // bytes of map picture buffers held at once
    bool keepFrames = false;                 // keep every frame in memory
    Language language = Language::English;   // the edition the program speaks
};

struct ReplayFrame {
    FrameKind kind;
    std::uint32_t pauseMs;
    std::uint64_t virtualMs;
    Framebuffer pixels;
    Palette palette;
    std::string description;  // the picture's words standing at this wait
};

struct ReplayResult {
    int status = 0;               // the program's exit status; 0 when the keys ran out
    bool keysRanOut = false;
    std::uint64_t virtualMs = 0;
    std::vector<ReplayFrame> frames;  // with keepFrames, ending with the final frame
    Framebuffer finalPixels{};
    Palette finalPalette{};
    std::size_t keysLeft = 0;
};

// Observes every frame as it is captured (the replay tool writes PNGs here).
using ReplayFrameSink = std::function<void(const CapturedFrame&)>;

ReplayResult runReplay(const std::vector<KeyPress>& script, const ReplayOptions& options,
                       const ReplayFrameSink& sink = {});
