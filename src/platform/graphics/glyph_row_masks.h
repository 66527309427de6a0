// SPDX-License-Identifier: LGPL-3.0-or-later
// The pixels of a bitmap glyph's row as eight bytes, for drawing a row at once.
#pragma once

#include <array>
#include <cstdint>

namespace drawing {

// 0xFF where the row byte has a dot (the leftmost pixel from the high bit,
// in the lowest byte), 0 elsewhere.
constexpr std::array<std::uint64_t, 256> kGlyphRowMasks = [] {
    std::array<std::uint64_t, 256> table{};
    for (int value = 0; value < 256; ++value)
        for (int i = 0; i < 8; ++i)
            if (value & (0x80 >> i)) table[value] |= std::uint64_t{0xFF} << (8 * i);
    return table;
}();

}  // namespace drawing
