// SPDX-License-Identifier: LGPL-3.0-or-later
// The baseline engine: the span fill over sixteen pixels in the vectors
// every processor the build is for has, SSE2 on x86-64 and SIMD128 in
// WebAssembly (fill_engines.h). A build with no such vectors has no
// baseline engine of its own: its baseline is the portable engine.
#include <cstdint>

#include "fill_engine.h"

#ifdef KORVANDA_FILL_BASELINE_VECTORS

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#if defined(__SSE2__)
struct drawing::BaselineBlocks {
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
    // Lane i set where bit i of `lanes` is: each byte of the bits spread
    // over eight lanes, each lane keeping its own bit.
    static PixelBlock lanesOf(unsigned lanes) {
        __m128i spread = _mm_cvtsi32_si128(static_cast<int>(lanes));
        spread = _mm_unpacklo_epi8(spread, spread);
        spread = _mm_unpacklo_epi16(spread, spread);
        spread = _mm_unpacklo_epi32(spread, spread);
        const __m128i bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
        return _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit);
    }
    // Lanes first..last (inclusive) set.
    static PixelBlock laneRange(int first, int last) {
        const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        return _mm_and_si128(_mm_cmpgt_epi8(lanes, _mm_set1_epi8(static_cast<char>(first - 1))),
                             _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(last + 1))));
    }
};
#elif defined(__wasm_simd128__)
struct drawing::BaselineBlocks {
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
    static PixelBlock lanesOf(unsigned lanes) {
        const v128_t spread = wasm_i8x16_swizzle(wasm_i32x4_splat(static_cast<std::int32_t>(lanes)),
                                                 wasm_i8x16_make(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1));
        const v128_t bit = wasm_i64x2_splat(static_cast<std::int64_t>(0x8040201008040201ULL));
        return wasm_i8x16_eq(wasm_v128_and(spread, bit), bit);
    }
    static PixelBlock laneRange(int first, int last) {
        const v128_t lanes = wasm_i8x16_make(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        return wasm_v128_and(wasm_i8x16_gt(lanes, wasm_i8x16_splat(static_cast<std::int8_t>(first - 1))),
                             wasm_i8x16_lt(lanes, wasm_i8x16_splat(static_cast<std::int8_t>(last + 1))));
    }
};
#endif

template struct drawing::FillEngine<drawing::BaselineBlocks>;

#endif
