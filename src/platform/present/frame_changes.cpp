// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/present/frame_changes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Rows this close share a box: one box's upload costs more than a few
// unchanged rows in it.
constexpr int kBoxGapRows = 8;

// The leftmost and rightmost changed pixel of a row, to eight pixels; false
// when the row is unchanged.
bool changedColumns(const std::uint8_t* now, const std::uint8_t* before, int& left, int& right) {
    if (std::memcmp(now, before, kScreenWidth) == 0) return false;
    constexpr int kStep = sizeof(std::uint64_t);
    left = -1;
    for (int x = 0; x < kScreenWidth; x += kStep) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, now + x, sizeof a);
        std::memcpy(&b, before + x, sizeof b);
        if (a == b) continue;
        if (left < 0) left = x;
        right = x + kStep - 1;
    }
    return true;
}

}  // namespace

int findChangedBoxes(const Framebuffer& frame, const Framebuffer& shown, FrameBoxes& boxes) {
    int count = 0;
    for (int row = 0; row < kScreenHeight; ++row) {
        const std::size_t begin = static_cast<std::size_t>(row) * kScreenWidth;
        int left = 0;
        int right = 0;
        if (!changedColumns(frame.data() + begin, shown.data() + begin, left, right)) continue;
        FrameBox* last = count > 0 ? &boxes[count - 1] : nullptr;
        if (last && (row - last->bottom <= kBoxGapRows || count == kMaxFrameBoxes)) {
            last->bottom = row;
            last->left = std::min(last->left, left);
            last->right = std::max(last->right, right);
        } else {
            boxes[count++] = FrameBox{row, row, left, right};
        }
    }
    return count;
}
