// SPDX-License-Identifier: LGPL-3.0-or-later
// The map builder's encoder: a picture on the screen as a map picture file
// the program's loader reads back, one stored-image block for a short
// picture, five overlapping strips for a tall one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/graphics.h"

namespace map_encoder {

// The file for the screen's rows 0..bottom, columns 0..right (a single
// block, bottom up to 280) or 0..right-1 (strips, bottom above 280); the
// last strip's rows below `bottom` are black. Empty when the edges are out
// of range or a block would not fit in a stored image.
std::vector<std::uint8_t> encodeMapPictureFile(const Framebuffer& screen, const palettetype& palette, int right,
                                               int bottom);

}  // namespace map_encoder
