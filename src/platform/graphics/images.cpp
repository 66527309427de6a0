// SPDX-License-Identifier: LGPL-3.0-or-later
// Stored images: their size, drawing one, and the codec's encoder.
//
// Stored-image layout: two little-endian words (width-1, height-1), then for
// each row four bit planes (blue, green, red, intensity) of ceil(width/8)
// bytes, the leftmost pixel in the high bit, then two spare bytes so the
// block is exactly imagesize() long.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "drawing_state.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/stored_image.h"

using namespace drawing;

namespace {

int planeBytesPerRow(int width) { return (width + 7) / 8; }

// For each plane byte, the eight pixels it covers as one byte each (the
// leftmost, from the high bit, in the lowest byte), holding 0 or 1.
constexpr std::array<std::uint64_t, 256> kPlaneBitsToPixels = [] {
    std::array<std::uint64_t, 256> table{};
    for (int value = 0; value < 256; ++value)
        for (int i = 0; i < 8; ++i)
            if (value & (0x80 >> i)) table[value] |= std::uint64_t{1} << (8 * i);
    return table;
}();

}  // namespace

unsigned imagesize(int left, int top, int right, int bottom) {
    const long size = (std::labs(static_cast<long>(right) - left) / 8 + 1) * 4 *
                          (std::labs(static_cast<long>(bottom) - top) + 1) +
                      6;
    return size > 65535 ? 65535u : static_cast<unsigned>(size);
}

void putimage(int x, int y, std::span<const std::uint8_t> block, int /*op*/) {
    requireGraphics();
    if (block.size() < 4) return;
    const int width = (block[0] | (block[1] << 8)) + 1;
    const int height = (block[2] | (block[3] << 8)) + 1;
    if (x < 0 || y < 0 || x + width - 1 > kScreenWidth - 1) return;
    const std::size_t rowBytes = 4u * static_cast<std::size_t>(planeBytesPerRow(width));
    if ((block.size() - 4) / rowBytes < static_cast<std::size_t>(height)) return;  // claims more than it holds
    const int rows = std::min(height, kScreenHeight - y);
    const int stride = planeBytesPerRow(width);
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* planes = block.data() + 4 + row * rowBytes;
        std::uint8_t* out = state().pixels.data() + (y + row) * kScreenWidth + x;
        // Eight pixels at a time: each plane byte spreads to one bit in each
        // of eight pixel bytes.
        for (int byte = 0; byte < stride; ++byte) {
            const std::uint64_t eight = kPlaneBitsToPixels[planes[byte]] |
                                        (kPlaneBitsToPixels[planes[stride + byte]] << 1) |
                                        (kPlaneBitsToPixels[planes[2 * stride + byte]] << 2) |
                                        (kPlaneBitsToPixels[planes[3 * stride + byte]] << 3);
            const int count = std::min(8, width - byte * 8);
            for (int i = 0; i < count; ++i) out[byte * 8 + i] = static_cast<std::uint8_t>(eight >> (8 * i));
        }
    }
    if (rows > 0) notePainted(x, y, x + width - 1, y + rows - 1);
}

std::vector<std::uint8_t> encodeStoredImage(int width, int height, std::span<const std::uint8_t> pixels) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return {};
    const int stride = planeBytesPerRow(width);
    std::vector<std::uint8_t> block(4 + static_cast<std::size_t>(height) * 4 * stride + 2, 0);
    block[0] = static_cast<std::uint8_t>((width - 1) & 0xFF);
    block[1] = static_cast<std::uint8_t>((width - 1) >> 8);
    block[2] = static_cast<std::uint8_t>((height - 1) & 0xFF);
    block[3] = static_cast<std::uint8_t>((height - 1) >> 8);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* planes = block.data() + 4 + static_cast<std::size_t>(row) * 4 * stride;
        for (int col = 0; col < width; ++col) {
            const std::uint8_t value = pixels[static_cast<std::size_t>(row) * width + col];
            for (int plane = 0; plane < 4; ++plane)
                if (value & (1 << plane)) planes[plane * stride + (col >> 3)] |= static_cast<std::uint8_t>(0x80 >> (col & 7));
        }
    }
    return block;
}
