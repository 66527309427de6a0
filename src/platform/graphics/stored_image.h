// SPDX-License-Identifier: LGPL-3.0-or-later
// The stored-image codec that putimage reads, for the tools that make
// images and the tests that draw them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Builds a stored-image block of imagesize(0,0,width-1,height-1) bytes from
// row-major palette indices (width*height of them).
std::vector<std::uint8_t> encodeStoredImage(int width, int height,
                                            std::span<const std::uint8_t> pixels);
