// SPDX-License-Identifier: LGPL-3.0-or-later
// Palette indices to 0xAARRGGBB pixels, for the backends that present frames.
#include "platform/present/frame_conversion.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

std::uint32_t egaColourToRgb(std::uint8_t code) {
    // Bits rgbRGB: the upper-case bits (2 red, 1 green, 0 blue) add 0xAA to
    // their channel, the lower-case ones (5, 4, 3) add 0x55.
    auto channel = [code](int highBit, int lowBit) -> std::uint32_t {
        return (((code >> highBit) & 1) ? 0xAA : 0) + (((code >> lowBit) & 1) ? 0x55 : 0);
    };
    return (channel(2, 5) << 16) | (channel(1, 4) << 8) | channel(0, 3);
}

ArgbLookup argbLookupOf(const Palette& palette) {
    ArgbLookup lookup{};
    for (int i = 0; i < kPaletteSize; ++i) lookup[i] = 0xFF000000u | egaColourToRgb(palette[i]);
    return lookup;
}

namespace {

void convertIndicesPlainly(const std::uint8_t* indices, std::size_t count, const ArgbLookup& lookup,
                           std::uint32_t* out) {
    for (std::size_t i = 0; i < count; ++i) out[i] = lookup[indices[i] & 15];
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Thirty-two pixels at a time: each channel of the 16 colours is a byte
// table that one shuffle looks all the indices up in; the channels are then
// interleaved into 0xAARRGGBB. Built for AVX2 and used where the processor
// has it, which is nearly everywhere.
[[gnu::target("avx2")]] std::size_t convertIndicesAvx2(const std::uint8_t* indices, std::size_t count,
                                                       const ArgbLookup& lookup, std::uint32_t* out) {
    alignas(16) std::uint8_t channels[3][16];
    for (int i = 0; i < kPaletteSize; ++i) {
        channels[0][i] = static_cast<std::uint8_t>(lookup[i]);        // blue
        channels[1][i] = static_cast<std::uint8_t>(lookup[i] >> 8);   // green
        channels[2][i] = static_cast<std::uint8_t>(lookup[i] >> 16);  // red
    }
    const __m256i blueTable = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(channels[0])));
    const __m256i greenTable = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(channels[1])));
    const __m256i redTable = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(channels[2])));
    const __m256i alpha = _mm256_set1_epi8(static_cast<char>(0xFF));
    const __m256i lowNibbles = _mm256_set1_epi8(0x0F);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i index =
            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices + i)), lowNibbles);
        const __m256i blue = _mm256_shuffle_epi8(blueTable, index);
        const __m256i green = _mm256_shuffle_epi8(greenTable, index);
        const __m256i red = _mm256_shuffle_epi8(redTable, index);
        // Within each 128-bit lane: pixels 0-7 and 8-15 of the lane.
        const __m256i blueGreenLow = _mm256_unpacklo_epi8(blue, green);
        const __m256i blueGreenHigh = _mm256_unpackhi_epi8(blue, green);
        const __m256i redAlphaLow = _mm256_unpacklo_epi8(red, alpha);
        const __m256i redAlphaHigh = _mm256_unpackhi_epi8(red, alpha);
        const __m256i p0 = _mm256_unpacklo_epi16(blueGreenLow, redAlphaLow);    // pixels 0-3 | 16-19
        const __m256i p1 = _mm256_unpackhi_epi16(blueGreenLow, redAlphaLow);    // 4-7 | 20-23
        const __m256i p2 = _mm256_unpacklo_epi16(blueGreenHigh, redAlphaHigh);  // 8-11 | 24-27
        const __m256i p3 = _mm256_unpackhi_epi16(blueGreenHigh, redAlphaHigh);  // 12-15 | 28-31
        auto* to = reinterpret_cast<__m256i*>(out + i);
        _mm256_storeu_si256(to, _mm256_permute2x128_si256(p0, p1, 0x20));
        _mm256_storeu_si256(to + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
        _mm256_storeu_si256(to + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
        _mm256_storeu_si256(to + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
    }
    return i;
}
#endif

}  // namespace

void convertIndicesToArgb(std::span<const std::uint8_t> indices, const ArgbLookup& lookup, std::uint32_t* out,
                          PixelEngine engine) {
    std::size_t done = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (engine == PixelEngine::Avx2 && processorRuns(engine))
        done = convertIndicesAvx2(indices.data(), indices.size(), lookup, out);
#else
    static_cast<void>(engine);
#endif
    convertIndicesPlainly(indices.data() + done, indices.size() - done, lookup, out + done);
}

void convertFrameToArgb(const Framebuffer& frame, const Palette& palette, std::span<std::uint32_t> out,
                        PixelEngine engine) {
    const std::size_t count = std::min(out.size(), frame.size());
    convertIndicesToArgb(std::span<const std::uint8_t>(frame.data(), count), argbLookupOf(palette), out.data(), engine);
}
