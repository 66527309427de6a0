// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/backends/headless_backend.h"

#include <memory>
#include <utility>

#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/input/keyboard.h"
#include "platform/system/process.h"

// Stands in for keyboard, clock and screen, so a run depends on its script and options. Each key
// wait hands the front press of the queue to the sink, and each pause only moves the virtual clock
// on. The observer, when set, sees the frame before either happens. openHeadlessScreen installs
// the backend before it starts graphics, since initgraph needs a display to open.
HeadlessBackend::HeadlessBackend(std::vector<KeyPress> script, Options options)
    : script_(script.begin(), script.end()), options_(options) {}

void HeadlessBackend::appendKeys(const std::vector<KeyPress>& presses) {
    script_.insert(script_.end(), presses.begin(), presses.end());
    exhausted_ = false;
}

bool HeadlessBackend::openScreen() {
    open_ = options_.displayAvailable;
    description_.clear();
    return open_;
}

void HeadlessBackend::closeScreen() {
    open_ = false;
    description_.clear();
}

void HeadlessBackend::captureFinalFrame() {
    if (observer_) observer_(CapturedFrame{FrameKind::Final, 0, virtualMs_, screenPixels(), currentPalette(), description_});
}

void HeadlessBackend::wait(const WaitRequest& request, const Framebuffer& frame, const Palette& palette,
                           KeySink& keys) {
    if (request.kind == WaitKind::Pause) {
        // The frame carries the time at which the pause starts: a 200 ms pause met at 500 is
        // reported with 500, and the clock then reads 700.
        if (observer_) observer_(CapturedFrame{FrameKind::Pause, request.pauseMs, virtualMs_, frame, palette, description_});
        virtualMs_ += request.pauseMs;
        return;
    }
    if (observer_) observer_(CapturedFrame{FrameKind::Key, 0, virtualMs_, frame, palette, description_});
    // endProcess must not return here, because front() on an empty deque is undefined.
    if (script_.empty()) {
        exhausted_ = true;
        endProcess(0);
    }
    for (const int code : script_.front()) keys.pushKeyCode(code);
    script_.pop_front();
}

int HeadlessBackend::readTextModeKey() {
    if (script_.empty()) return 0;
    const int code = script_.front().front();
    script_.pop_front();
    return code;
}

HeadlessBackend* openHeadlessScreen(std::vector<KeyPress> script, HeadlessBackend::Options options) {
    auto backend = std::make_unique<HeadlessBackend>(std::move(script), options);
    // Taken before the move, which leaves the unique_ptr empty; the platform owns the object from
    // then on.
    HeadlessBackend* headless = backend.get();
    installDisplayBackend(std::move(backend));
    discardQueuedKeys();
    int driver = DETECT;
    int mode = 0;
    initgraph(&driver, &mode, "");
    return graphicsActive() ? headless : nullptr;
}
