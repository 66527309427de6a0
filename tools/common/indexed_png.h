// SPDX-License-Identifier: LGPL-3.0-or-later
// The one PNG writer of the tools (replay frames, the atlas, the map
// builder's preview): 8-bit indexed pictures in the screen's 16 colours.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/graphics.h"

// Writes an 8-bit indexed PNG of width x height palette indices (row-major)
// with the palette's 16 colours.
bool writeIndexedPng(const std::string& path, int width, int height, std::span<const std::uint8_t> pixels,
                     const Palette& palette);
// The same for a whole screen.
bool writeIndexedPng(const std::string& path, const Framebuffer& pixels, const Palette& palette);
