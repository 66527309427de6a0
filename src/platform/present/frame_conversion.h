// SPDX-License-Identifier: LGPL-3.0-or-later
// Palette indices to displayable pixels, for the backends that present
// frames and the tools that save them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/graphics/graphics.h"
#include "platform/graphics/pixel_engines.h"

// Maps an EGA colour code (bits rgbRGB) to 0xRRGGBB.
std::uint32_t egaColourToRgb(std::uint8_t code);
// The 16 palette entries as opaque 0xAARRGGBB pixels.
using ArgbLookup = std::array<std::uint32_t, kPaletteSize>;
ArgbLookup argbLookupOf(const Palette& palette);
// Converts palette indices (their low four bits) into pixels through `lookup`;
// `out` holds at least as many. In AVX2, thirty-two at a time; the baseline
// vectors have no build of their own here and run the portable loop.
void convertIndicesToArgb(std::span<const std::uint8_t> indices, const ArgbLookup& lookup, std::uint32_t* out,
                          PixelEngine engine = fastestPixelEngine());
// Converts the screen through a palette into 0xAARRGGBB pixels (opaque).
void convertFrameToArgb(const Framebuffer& frame, const Palette& palette,
                        std::span<std::uint32_t> out, PixelEngine engine = fastestPixelEngine());
