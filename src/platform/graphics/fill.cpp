// The flood fill: 4-connected, from a seed, over every pixel that is not of
// the border colour. The span fill's engine (fill_engine.h) runs over
// blocks of sixteen pixels here, in the build's baseline vectors (SSE2 on
// x86-64, SIMD128 in WebAssembly) and in plain bytes; on a processor with
// AVX2, over the blocks of thirty-two that fill_avx2.cpp builds it for.
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "drawing_state.h"
#include "fill_avx2.h"
#include "fill_engine.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/pixel_engines.h"

using namespace drawing;

namespace {

// Sixteen pixels as plain bytes: runs on any processor.
struct PortableBlocks {
    static constexpr int kLanes = 16;
    struct PixelBlock {
        std::array<std::uint8_t, 16> bytes;
    };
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
    static PixelBlock equalBytes(PixelBlock a, PixelBlock b) {
        return eachByte(a, b, [](std::uint8_t x, std::uint8_t y) -> std::uint8_t { return x == y ? 0xFF : 0; });
    }
    static PixelBlock orBlocks(PixelBlock a, PixelBlock b) {
        return eachByte(a, b, [](std::uint8_t x, std::uint8_t y) -> std::uint8_t { return x | y; });
    }
    static PixelBlock andBlocks(PixelBlock a, PixelBlock b) {
        return eachByte(a, b, [](std::uint8_t x, std::uint8_t y) -> std::uint8_t { return x & y; });
    }
    static PixelBlock blend(PixelBlock mask, PixelBlock over, PixelBlock under) {
        PixelBlock out;
        for (int i = 0; i < 16; ++i) out.bytes[i] = (mask.bytes[i] & over.bytes[i]) | (~mask.bytes[i] & under.bytes[i]);
        return out;
    }
    static unsigned highBits(PixelBlock block) {
        unsigned bits = 0;
        for (int i = 0; i < 16; ++i) bits |= static_cast<unsigned>(block.bytes[i] >> 7) << i;
        return bits;
    }
    static PixelBlock laneRange(int first, int last) {
        PixelBlock block;
        for (int i = 0; i < 16; ++i) block.bytes[i] = i >= first && i <= last ? 0xFF : 0;
        return block;
    }
};

// Sixteen pixels in the build's baseline vectors, where it has them.
#if defined(__SSE2__)
struct BaselineBlocks {
    static constexpr int kLanes = 16;
    using PixelBlock = __m128i;
    static PixelBlock loadBlock(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
    static void storeBlock(std::uint8_t* at, PixelBlock block) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), block); }
    static PixelBlock splat(std::uint8_t value) { return _mm_set1_epi8(static_cast<char>(value)); }
    static PixelBlock equalBytes(PixelBlock a, PixelBlock b) { return _mm_cmpeq_epi8(a, b); }
    static PixelBlock orBlocks(PixelBlock a, PixelBlock b) { return _mm_or_si128(a, b); }
    static PixelBlock andBlocks(PixelBlock a, PixelBlock b) { return _mm_and_si128(a, b); }
    // Where `mask` is set, `over`; elsewhere `under`.
    static PixelBlock blend(PixelBlock mask, PixelBlock over, PixelBlock under) {
        return _mm_or_si128(_mm_and_si128(mask, over), _mm_andnot_si128(mask, under));
    }
    static unsigned highBits(PixelBlock block) { return static_cast<unsigned>(_mm_movemask_epi8(block)); }
    // Lanes first..last (inclusive) set.
    static PixelBlock laneRange(int first, int last) {
        const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        return _mm_and_si128(_mm_cmpgt_epi8(lanes, _mm_set1_epi8(static_cast<char>(first - 1))),
                             _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(last + 1))));
    }
};
#elif defined(__wasm_simd128__)
struct BaselineBlocks {
    static constexpr int kLanes = 16;
    using PixelBlock = v128_t;
    static PixelBlock loadBlock(const std::uint8_t* at) { return wasm_v128_load(at); }
    static void storeBlock(std::uint8_t* at, PixelBlock block) { wasm_v128_store(at, block); }
    static PixelBlock splat(std::uint8_t value) { return wasm_i8x16_splat(static_cast<std::int8_t>(value)); }
    static PixelBlock equalBytes(PixelBlock a, PixelBlock b) { return wasm_i8x16_eq(a, b); }
    static PixelBlock orBlocks(PixelBlock a, PixelBlock b) { return wasm_v128_or(a, b); }
    static PixelBlock andBlocks(PixelBlock a, PixelBlock b) { return wasm_v128_and(a, b); }
    static PixelBlock blend(PixelBlock mask, PixelBlock over, PixelBlock under) { return wasm_v128_bitselect(over, under, mask); }
    static unsigned highBits(PixelBlock block) { return wasm_i8x16_bitmask(block); }
    static PixelBlock laneRange(int first, int last) {
        const v128_t lanes = wasm_i8x16_make(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        return wasm_v128_and(wasm_i8x16_gt(lanes, wasm_i8x16_splat(static_cast<std::int8_t>(first - 1))),
                             wasm_i8x16_lt(lanes, wasm_i8x16_splat(static_cast<std::int8_t>(last + 1))));
    }
};
#else
using BaselineBlocks = PortableBlocks;
#endif

template <typename Blocks>
void fillWith(Framebuffer& px, int seedX, int seedY, std::uint8_t borderColour, std::uint8_t fill) {
    const FillBox box = spanFill<Blocks>(px.data(), seedX, seedY, borderColour, fill);
    // An observing backend is told while the marks still show what was reached.
    notePainted(box.left, box.top, box.right, box.bottom, &px);
    clearMarks<Blocks>(px.data(), box);
}

}  // namespace

void floodfill(int seedX, int seedY, int border) { floodfillWith(fastestPixelEngine(), seedX, seedY, border); }

void floodfillWith(PixelEngine engine, int seedX, int seedY, int border) {
    requireGraphics();
    Framebuffer& px = state().pixels;
    const std::uint8_t borderColour = static_cast<std::uint8_t>(border & 15);
    const std::uint8_t fill = static_cast<std::uint8_t>(state().fillColour);
    if (!onScreen(seedX, seedY) || px[seedY * kScreenWidth + seedX] == borderColour) return;
    if (!processorRuns(engine)) engine = PixelEngine::BaselineVectors;
    switch (engine) {
        case PixelEngine::Avx2:
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        {
            const FillBox box = spanFillAvx2(px.data(), seedX, seedY, borderColour, fill);
            notePainted(box.left, box.top, box.right, box.bottom, &px);
            clearMarksAvx2(px.data(), box);
            return;
        }
#else
            [[fallthrough]];
#endif
        case PixelEngine::BaselineVectors: fillWith<BaselineBlocks>(px, seedX, seedY, borderColour, fill); return;
        case PixelEngine::Portable: fillWith<PortableBlocks>(px, seedX, seedY, borderColour, fill); return;
    }
}
