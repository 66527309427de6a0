// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/graphics/picture_buffers.h"

#include <algorithm>
#include <new>

namespace {

// An empty `limit` or `buffersLeft` means no such restriction, which differs from 0.
struct PictureBufferBudget {
    std::optional<std::size_t> limit;
    std::optional<std::size_t> buffersLeft;
    std::size_t largest = 0;
    std::size_t held = 0;
    std::size_t peakHeld = 0;
};

PictureBufferBudget& budget() {
    static PictureBufferBudget pictureBudget;
    return pictureBudget;
}

}  // namespace

void PictureBufferRelease::operator()(std::uint8_t* bytes) const {
    delete[] bytes;
    // Capped at what is held, so the unsigned total cannot wrap below zero.
    budget().held -= std::min(size, budget().held);
}

void setPictureBufferLimit(std::optional<std::size_t> limitBytes) {
    // Buffers still alive keep counting against the new limit, and the peak restarts from them.
    // The reset also clears the countdown, so refusePictureBuffersAfter has to be called after
    // this.
    const std::size_t held = budget().held;
    budget() = PictureBufferBudget{limitBytes, std::nullopt, 0, held, held};
}

void refusePictureBuffersAfter(std::optional<std::size_t> count) { budget().buffersLeft = count; }

PictureBuffer allocatePictureBuffer(std::size_t size) {
    PictureBufferBudget& b = budget();
    // Testing size first keeps limit - size from wrapping. With a limit of 100 and 60 held, 40
    // fits and 41 is refused.
    if (b.limit && (size > *b.limit || b.held > *b.limit - size)) return nullptr;
    if (b.buffersLeft) {
        if (*b.buffersLeft == 0) return nullptr;
        // Counted down before the allocation, so one that then fails still uses up a turn.
        --*b.buffersLeft;
    }
    PictureBuffer buffer(new (std::nothrow) std::uint8_t[size], PictureBufferRelease{size});
    if (!buffer) return nullptr;
    b.largest = std::max(b.largest, size);
    b.held += size;
    b.peakHeld = std::max(b.peakHeld, b.held);
    return buffer;
}

std::size_t largestPictureBuffer() { return budget().largest; }
std::size_t peakPictureBufferBytes() { return budget().peakHeld; }
std::size_t pictureBufferBytesHeld() { return budget().held; }
