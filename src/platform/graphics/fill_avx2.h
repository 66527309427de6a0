// The span fill built for AVX2 (fill_avx2.cpp), for x86-64 processors that
// have it. Only the graphics layer's fill files include it.
#pragma once

#include <cstdint>

#include "fill_engine.h"

namespace drawing {

// spanFill and clearMarks (fill_engine.h) over blocks of thirty-two pixels.
FillBox spanFillAvx2(std::uint8_t* pixels, int seedX, int seedY, std::uint8_t border, std::uint8_t fill);
void clearMarksAvx2(std::uint8_t* pixels, const FillBox& box);

}  // namespace drawing
