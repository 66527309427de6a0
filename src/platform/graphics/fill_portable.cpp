// SPDX-License-Identifier: LGPL-3.0-or-later
// The portable engine: the span fill over sixteen pixels as plain bytes,
// for any processor (fill_engines.h).
#include <array>
#include <cstdint>
#include <cstring>

#include "fill_engine.h"

// Sixteen pixels as plain bytes: runs on any processor.
struct drawing::PortableBlocks {
    static constexpr int kLanes = 16;
    struct PixelBlock {
        std::array<std::uint8_t, 16> bytes;
    };
    // Copying with memcpy lets `at` have any alignment, but all 16 bytes from there must be
    // readable, since no count is passed.
    static PixelBlock loadBlock(const std::uint8_t* at) {
        PixelBlock block;
        std::memcpy(block.bytes.data(), at, 16);
        return block;
    }
    static void storeBlock(std::uint8_t* at, PixelBlock block) { std::memcpy(at, block.bytes.data(), 16); }
    static PixelBlock splat(std::uint8_t value) {
        PixelBlock block;
        block.bytes.fill(value);
        return block;
    }
    template <typename Op>
    static PixelBlock eachByte(PixelBlock a, PixelBlock b, Op op) {
        PixelBlock out;
        for (int i = 0; i < 16; ++i) out.bytes[i] = op(a.bytes[i], b.bytes[i]);
        return out;
    }
    // Each result lane is 0xFF or 0, the whole-byte mask form that blend chooses by and highBits
    // gathers.
    static PixelBlock equalBytes(PixelBlock a, PixelBlock b) {
        return eachByte(a, b, [](std::uint8_t x, std::uint8_t y) -> std::uint8_t { return x == y ? 0xFF : 0; });
    }
    static PixelBlock orBlocks(PixelBlock a, PixelBlock b) {
        return eachByte(a, b, [](std::uint8_t x, std::uint8_t y) -> std::uint8_t { return x | y; });
    }
    static PixelBlock andBlocks(PixelBlock a, PixelBlock b) {
        return eachByte(a, b, [](std::uint8_t x, std::uint8_t y) -> std::uint8_t { return x & y; });
    }
    // Chooses bit by bit: a mask byte of 0xFF takes the byte from `over`, 0 takes it from `under`.
    // A mask byte in between would mix bits of the two values.
    static PixelBlock blend(PixelBlock mask, PixelBlock over, PixelBlock under) {
        PixelBlock out;
        // ~ works on a promoted int and sets its upper bits; the & with an `under` byte clears
        // them again, so the result fits a byte.
        for (int i = 0; i < 16; ++i) out.bytes[i] = (mask.bytes[i] & over.bytes[i]) | (~mask.bytes[i] & under.bytes[i]);
        return out;
    }
    static unsigned highBits(PixelBlock block) {
        unsigned bits = 0;
        // Lane i's top bit becomes bit i: with lanes 0 and 3 at 0xFF and the rest 0, the result is
        // 1 + 8 = 9.
        for (int i = 0; i < 16; ++i) bits |= static_cast<unsigned>(block.bytes[i] >> 7) << i;
        return bits;
    }
    // Lane i set where bit i of `lanes` is.
    static PixelBlock lanesOf(unsigned lanes) {
        PixelBlock block;
        for (int i = 0; i < 16; ++i) block.bytes[i] = (lanes >> i & 1) != 0 ? 0xFF : 0;
        return block;
    }
    // Both ends are inclusive. Ends outside 0..15 are simply cut off (-3..2 sets lanes 0 to 2),
    // and first > last gives an empty mask.
    static PixelBlock laneRange(int first, int last) {
        PixelBlock block;
        for (int i = 0; i < 16; ++i) block.bytes[i] = i >= first && i <= last ? 0xFF : 0;
        return block;
    }
};

// Explicit instantiation: the FillEngine members defined in the included header are compiled here
// for these blocks.
template struct drawing::FillEngine<drawing::PortableBlocks>;
