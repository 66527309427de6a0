// SPDX-License-Identifier: LGPL-3.0-or-later
// The flood fill's engines. One engine is the span fill (fill_engine.h)
// over one kind of pixel block, and each is built in a file of its own,
// compiled for the processors that run it:
//   FillEngine<PortableBlocks>  fill_portable.cpp  plain bytes, any processor
//   FillEngine<BaselineBlocks>  fill_baseline.cpp  the build's baseline vectors
//                                                  (SSE2 on x86-64, SIMD128 in
//                                                  WebAssembly), where it has them
//   FillEngine<Avx2Blocks>      fill_avx2.cpp      AVX2, x86-64 only
// fill.cpp picks one for each fill (pixel_engines.h). Each engine is an
// explicit instantiation in its own file: the Blocks types differ, so no
// function built for AVX2 is ever the one another engine calls.
// Only the graphics layer's fill files include it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/graphics.h"

namespace drawing {

// The box a fill's reached pixels lie in, inclusive.
struct FillBox {
    int left, top, right, bottom;
};

// What a whole fill reached, kept to be used again: the pixels of its box's
// rows as bits, kRowWords words a row from the box's top, bit x % 64 of
// word x / 64 for column x. It is the fill from any of its pixels with that
// border colour for as long as the screen holds it exactly
// (FillEngine::holdsRegion). Held in place, room for the whole screen, so
// that keeping one takes no memory.
struct FillRegion {
    static constexpr int kRowWords = 10;  // 640 pixels
    bool kept = false;
    std::uint8_t border = 0;
    FillBox box{};
    std::array<std::uint64_t, kRowWords * kScreenHeight> bits;  // its rows, when kept

    bool holds(int x, int y) const {
        return kept && x >= box.left && x <= box.right && y >= box.top && y <= box.bottom &&
               (row(y)[x / 64] >> (x % 64) & 1) != 0;
    }
    const std::uint64_t* row(int y) const { return bits.data() + (y - box.top) * kRowWords; }
};

// The blocks of pixels each engine works in; each is defined in its
// engine's file only.
struct PortableBlocks;
struct BaselineBlocks;
struct Avx2Blocks;

#if defined(__SSE2__) || defined(__wasm_simd128__)
#define KORVANDA_FILL_BASELINE_VECTORS 1  // else the baseline is the portable engine
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define KORVANDA_FILL_AVX2 1
#endif

template <typename Blocks>
struct FillEngine {
    // Fills from (seedX, seedY), which is on screen and not of the border
    // colour, and returns the box of what it reached; the reached pixels
    // are painted `fill` and keep a mark (their high bit) until clearMarks.
    // `whole` is false when the fill stopped short, its work stack full.
    static FillBox spanFill(std::uint8_t* pixels, int seedX, int seedY, std::uint8_t border, std::uint8_t fill,
                            bool& whole);
    // Clears a fill's marks from the pixels of its box; with `reached`, sets
    // there the bits of the marked pixels, kRowWords words a row of the box.
    static void clearMarks(std::uint8_t* pixels, const FillBox& box, std::uint64_t* reached = nullptr);
    // True when the fill from a pixel of `region` with its border colour
    // would reach exactly the region on this screen: none of the region's
    // pixels is of the border colour, and every pixel beside it (4-connected)
    // is either in it or of the border colour.
    static bool holdsRegion(const std::uint8_t* pixels, const FillRegion& region);
    // Paints the region's pixels `colour` (which may carry spanFill's mark).
    static void paintRegion(std::uint8_t* pixels, const FillRegion& region, std::uint8_t colour);
    // The fill from (seedX, seedY) when what it reaches is a rectangle,
    // proved row by row, then painted `fill` (with no marks) a row at a
    // time; false, having painted nothing, when it is not.
    static bool fillRectangle(std::uint8_t* pixels, int seedX, int seedY, std::uint8_t border, std::uint8_t fill,
                              FillBox& box);

private:
    struct Run;
    class Stack;
    class Rows;
};

extern template struct FillEngine<PortableBlocks>;
#ifdef KORVANDA_FILL_BASELINE_VECTORS
extern template struct FillEngine<BaselineBlocks>;
#endif
#ifdef KORVANDA_FILL_AVX2
extern template struct FillEngine<Avx2Blocks>;
#endif

}  // namespace drawing
