/*
 * Hands out byte buffers against one process-wide running total, which grows with each success and
 * returns to zero only when a limit is set.
 */
#include "map/picture_buffers.h"

#include <algorithm>
#include <new>

namespace {

struct PictureBufferBudget {
    std::optional<std::size_t> limit;
    std::size_t allocated = 0;
    std::size_t largest = 0;
};

PictureBufferBudget& budget() {
    static PictureBufferBudget pictureBudget;
    return pictureBudget;
}

}  // namespace

void setPictureBufferLimit(std::optional<std::size_t> limitBytes) {
    budget() = PictureBufferBudget{limitBytes, 0, 0};
}

std::unique_ptr<std::uint8_t[]> allocatePictureBuffer(std::size_t size) {
    PictureBufferBudget& b = budget();
    // Size is tested first so the subtraction cannot wrap; with limit 100 and 60 allocated, 40
    // passes and 41 fails.
    if (b.limit && (size > *b.limit || b.allocated > *b.limit - size)) return nullptr;
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]);
    if (!buffer) return nullptr;
    b.allocated += size;
    b.largest = std::max(b.largest, size);
    return buffer;
}

std::size_t largestPictureBuffer() { return budget().largest; }
