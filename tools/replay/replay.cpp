// SPDX-License-Identifier: LGPL-3.0-or-later
#include "replay/replay.h"

#include <memory>

#include "platform/present/display_backend.h"
#include "platform/graphics/graphics_access.h"
#include "platform/input/keyboard.h"
#include "platform/graphics/picture_buffers.h"
#include "platform/system/process.h"
#include "shell/program.h"

ReplayResult runReplay(const std::vector<KeyPress>& script, const ReplayOptions& options,
                       const ReplayFrameSink& sink) {
    ReplayResult result;
    HeadlessBackend::Options backendOptions;
    backendOptions.displayAvailable = !options.noGraphics;
    backendOptions.calendarSeconds = options.seed.value_or(0);
    auto backend = std::make_unique<HeadlessBackend>(script, backendOptions);
    // The backend is handed over below, so this reference is the way to reach it afterwards. All
    // results must be read before the backend is taken out again at the end.
    HeadlessBackend& headless = *backend;
    headless.setFrameObserver([&](const CapturedFrame& frame) {
        if (sink) sink(frame);
        if (options.keepFrames)
            result.frames.push_back(ReplayFrame{frame.kind, frame.pauseMs, frame.virtualMs, frame.pixels, frame.palette,
                                                std::string(frame.description)});
    });
    installDisplayBackend(std::move(backend));
    // Input, buffer limit and end handler outlive a single run, so they are set anew before the
    // program starts.
    discardQueuedKeys();
    setPictureBufferLimit(options.heapLimit);
    setProcessEndHandler(nullptr);
    // The program's end arrives here as an exception carrying the status; a plain return leaves
    // the status at 0.
    try {
        runProgram(options.language);
    } catch (const ProcessExit& exit) {
        result.status = exit.status;
    }
    result.keysRanOut = headless.scriptExhausted();
    // A script that ends early is no failure, so this replaces whatever status was caught above.
    if (result.keysRanOut) result.status = 0;
    headless.captureFinalFrame();
    result.virtualMs = headless.virtualTimeMs();
    result.finalPixels = screenPixels();
    result.finalPalette = currentPalette();
    result.keysLeft = headless.keysLeft();
    installDisplayBackend(nullptr);
    setPictureBufferLimit(std::nullopt);
    return result;
}
