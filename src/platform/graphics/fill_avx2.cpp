// SPDX-License-Identifier: LGPL-3.0-or-later
// The AVX2 engine: the span fill over blocks of thirty-two pixels
// (fill_engines.h). This file alone is compiled for AVX2, and fill.cpp
// calls it only where the processor has it. Elsewhere it builds to nothing.
#include "fill_engine.h"

#ifdef KORVANDA_FILL_AVX2

#include <immintrin.h>

#include <cstdint>

struct drawing::Avx2Blocks {
    static constexpr int kLanes = 32;
    using PixelBlock = __m256i;
    static PixelBlock loadBlock(const std::uint8_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
    static void storeBlock(std::uint8_t* at, PixelBlock block) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), block); }
    static PixelBlock splat(std::uint8_t value) { return _mm256_set1_epi8(static_cast<char>(value)); }
    static PixelBlock equalBytes(PixelBlock a, PixelBlock b) { return _mm256_cmpeq_epi8(a, b); }
    static PixelBlock orBlocks(PixelBlock a, PixelBlock b) { return _mm256_or_si256(a, b); }
    static PixelBlock andBlocks(PixelBlock a, PixelBlock b) { return _mm256_and_si256(a, b); }
    // Where `mask` is set, `over`; elsewhere `under`.
    static PixelBlock blend(PixelBlock mask, PixelBlock over, PixelBlock under) {
        return _mm256_blendv_epi8(under, over, mask);
    }
    static unsigned highBits(PixelBlock block) { return static_cast<unsigned>(_mm256_movemask_epi8(block)); }
    // Lane i set where bit i of `lanes` is: each byte of the bits spread
    // over eight lanes, each lane keeping its own bit.
    static PixelBlock lanesOf(unsigned lanes) {
        const __m256i spread = _mm256_shuffle_epi8(
            _mm256_set1_epi32(static_cast<int>(lanes)),
            _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
        const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
        return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
    }
    // Lanes first..last (inclusive) set.
    static PixelBlock laneRange(int first, int last) {
        const __m256i lanes = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                               20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        return _mm256_and_si256(_mm256_cmpgt_epi8(lanes, _mm256_set1_epi8(static_cast<char>(first - 1))),
                                _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(last + 1)), lanes));
    }
};

template struct drawing::FillEngine<drawing::Avx2Blocks>;

#endif
