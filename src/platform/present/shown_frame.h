// SPDX-License-Identifier: LGPL-3.0-or-later
// The pixels a display shows, kept up to date from one present to the
// next: only what changed since the last one is converted, and the boxes
// it lies in are what the display uploads. The SDL window and the browser
// canvas both present through it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/present/frame_changes.h"
#include "platform/present/frame_conversion.h"
#include "platform/graphics/graphics.h"

class ShownFrame {
public:
    // `lookupOf` gives the display's pixel for each palette entry.
    using LookupOf = ArgbLookup (*)(const Palette&);
    explicit ShownFrame(LookupOf lookupOf);

    // Brings the pixels up to `frame` in `palette` and returns the boxes
    // that changed: the whole screen the first time, after forget() and
    // when the palette changed; none when nothing did.
    std::span<const FrameBox> update(const Framebuffer& frame, const Palette& palette);
    // The next update converts the whole screen again.
    void forget() { valid_ = false; }

    // kScreenWidth pixels a row, kScreenHeight rows.
    const std::uint32_t* pixels() const { return pixels_.data(); }

private:
    LookupOf lookupOf_;
    std::vector<std::uint32_t> pixels_;
    Framebuffer shown_{};  // the frame the pixels show, as indices
    Palette palette_{};
    ArgbLookup lookup_{};
    bool valid_ = false;
    FrameBoxes boxes_{};
};
