// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/graphics/graphics_access.h"
#include "platform/input/keyboard.h"

#include <deque>
#include <utility>

#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"

namespace {

class KeyQueue final : public KeySink {
public:
    // The mask keeps the low byte, so a code of 0x141 is queued as 0x41 and take() returns 0 to
    // 255.
    void pushKeyCode(int code) override { codes_.push_back(code & 0xFF); }
    bool empty() const { return codes_.empty(); }
    // Needs a non-empty queue, since front() and pop_front() on an empty deque are undefined;
    // readKeyCode checks empty() before each call.
    int take() {
        const int code = codes_.front();
        codes_.pop_front();
        return code;
    }
    void clear() { codes_.clear(); }

private:
    std::deque<int> codes_;
};

KeyQueue& keyQueue() {
    static KeyQueue queue;
    return queue;
}

}  // namespace

KeySink& platformKeySink() { return keyQueue(); }

void discardQueuedKeys() { keyQueue().clear(); }

int readKeyCode() {
    // Keys typed while the graphics screen was up are still the next ones.
    if (!keyQueue().empty()) return keyQueue().take();
    if (!graphicsActive()) return displayBackend().readTextModeKey();
    // One key press can push two codes. This call returns the first; the next finds the second
    // still queued and returns it without waiting.
    while (keyQueue().empty())
        displayBackend().wait(WaitRequest{WaitKind::Key, 0}, screenPixels(), currentPalette(), keyQueue());
    return keyQueue().take();
}
