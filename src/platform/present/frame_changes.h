// SPDX-License-Identifier: LGPL-3.0-or-later
// What changed between the frame a display shows and the next one, as a few
// boxes, so a display converts and uploads only those.
#pragma once

#include <array>

#include "platform/graphics/graphics.h"

// Inclusive pixel bounds.
struct FrameBox {
    int top, bottom, left, right;
};

constexpr int kMaxFrameBoxes = 16;
using FrameBoxes = std::array<FrameBox, kMaxFrameBoxes>;

// Fills `boxes` with boxes that together cover every pixel where `frame`
// differs from `shown` and returns how many; 0 when nothing changed. Columns
// go to eight pixels; changed rows close together share a box, and the last
// box takes in the rest once all are used.
int findChangedBoxes(const Framebuffer& frame, const Framebuffer& shown, FrameBoxes& boxes);
