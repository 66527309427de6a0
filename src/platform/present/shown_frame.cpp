// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/present/shown_frame.h"

#include <algorithm>

ShownFrame::ShownFrame(LookupOf lookupOf)
    : lookupOf_(lookupOf), pixels_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0xFF000000u) {}

std::span<const FrameBox> ShownFrame::update(const Framebuffer& frame, const Palette& palette) {
    int count = 0;
    // A new palette changes the colour of pixels whose indices stayed the same, which comparing
    // frames would miss, so everything is converted again.
    if (!valid_ || palette != palette_) {
        lookup_ = lookupOf_(palette);
        palette_ = palette;
        valid_ = true;
        boxes_[count++] = FrameBox{0, kScreenHeight - 1, 0, kScreenWidth - 1};
    } else {
        count = findChangedBoxes(frame, shown_, boxes_);
    }
    for (int k = 0; k < count; ++k) {
        const FrameBox& box = boxes_[k];
        // Box bounds are inclusive: columns 8 to 15 are 8 pixels.
        const int width = box.right - box.left + 1;
        for (int row = box.top; row <= box.bottom; ++row) {
            const std::size_t at = static_cast<std::size_t>(row) * kScreenWidth + box.left;
            convertIndicesToArgb(std::span<const std::uint8_t>(frame.data() + at, width), lookup_, pixels_.data() + at);
            // Keeps shown_ in step with pixels_; without it the next update would compare against
            // an old frame.
            std::copy_n(frame.data() + at, width, shown_.data() + at);
        }
    }
    // The span views boxes_, which the next update overwrites.
    return std::span<const FrameBox>(boxes_.data(), static_cast<std::size_t>(count));
}
