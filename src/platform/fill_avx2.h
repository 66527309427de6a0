// The span fill built for AVX2 (fill_avx2.cpp), for x86-64 processors that
// have it. Only the graphics layer's fill files include it.
#pragma once

#include <cstdint>

namespace drawing {

// Fills from (seedX, seedY), which is on screen and not of the border colour.
void spanFillAvx2(std::uint8_t* pixels, int seedX, int seedY, std::uint8_t border, std::uint8_t fill);

}  // namespace drawing
