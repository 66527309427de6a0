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

// What a whole fill reached, kept to be used again, and, from its first use
// on, its shore too: the pixels beside it (4-connected) that it did not
// reach. Its place in the store of KeptFills, from `first`, is that of bits
// over its box grown by a pixel each way (within the screen): row after row
// from the grown box's top, each row the words from its left column's to
// its right's, bit x % 64 of word x / 64 for column x, two words each, the
// region's then the shore's. Until its first use it holds only what the
// fill reached, at the end of that place: row after row of the box's own
// words. It is the fill from any of its pixels with that border colour for
// as long as the screen holds it exactly (FillEngine::holdsRegion).
struct KeptRegion {
    std::uint8_t border = 0;
    bool shored = false;  // its place laid out with the shore
    FillBox box{};        // what the fill reached lies in
    std::uint32_t first = 0;

    int top() const { return box.top > 0 ? box.top - 1 : 0; }
    int bottom() const { return box.bottom + 1 < kScreenHeight ? box.bottom + 1 : kScreenHeight - 1; }
    int firstWord() const { return box.left / 64 > 0 ? box.left / 64 - 1 : 0; }
    int lastWord() const { return box.right / 64 + 1 < kScreenWidth / 64 ? box.right / 64 + 1 : kScreenWidth / 64 - 1; }
    int rowWords() const { return lastWord() - firstWord() + 1; }
    std::uint32_t words() const { return static_cast<std::uint32_t>(2 * rowWords() * (bottom() - top() + 1)); }
    int boxWords() const { return box.right / 64 - box.left / 64 + 1; }
    // Where the reached bits lie in its place before its first use.
    std::uint32_t reachedAt() const {
        return words() - static_cast<std::uint32_t>(boxWords() * (box.bottom - box.top + 1));
    }
};

// The regions of the last whole fills that were not boxes, one for each
// water of the map at most: a turn fills the same water twice, highlighted
// and restored, and the waters come round again. Held in place, so that
// keeping them takes no memory from the heap; when the store is full,
// every region is forgotten and it starts again.
class KeptFills {
public:
    static constexpr int kRegions = 64;
    static constexpr std::uint32_t kWords = 16384;  // the map's waters take about 12,500

    int regionCount() const { return regionCount_; }
    const KeptRegion& region(int i) const { return regions_[static_cast<std::size_t>(i)]; }
    // A shored region's row y (in its grown box): the region's and the
    // shore's words, in pairs, from its first word on.
    const std::uint64_t* row(const KeptRegion& r, int y) const {
        return words_.data() + r.first + static_cast<std::uint32_t>(2 * (y - r.top()) * r.rowWords());
    }

    // True when region i has this border colour and holds (x, y).
    bool holds(int i, int x, int y, std::uint8_t border) const {
        const KeptRegion& r = region(i);
        if (r.border != border || x < r.box.left || x > r.box.right || y < r.box.top || y > r.box.bottom) return false;
        const std::uint64_t word =
            r.shored ? row(r, y)[2 * (x / 64 - r.firstWord())]
                     : words_[r.first + r.reachedAt() +
                              static_cast<std::uint32_t>((y - r.box.top) * r.boxWords() + x / 64 - r.box.left / 64)];
        return (word >> (x % 64) & 1) != 0;
    }

    // Room for the bits of what a fill with this box reached, row after
    // row of the box's words, to be kept with keep(); every region is
    // forgotten when there is no room left for it.
    std::uint64_t* room(const FillBox& box) {
        const KeptRegion r{0, false, box, 0};
        if (regionCount_ == kRegions || wordCount_ + r.words() > kWords) forget();
        return words_.data() + wordCount_ + r.reachedAt();
    }
    // Keeps the region whose reached pixels room() gave room for.
    void keep(std::uint8_t border, const FillBox& box) {
        const KeptRegion r{border, false, box, wordCount_};
        regions_[static_cast<std::size_t>(regionCount_++)] = r;
        wordCount_ += r.words();
    }
    void forget() {
        regionCount_ = 0;
        wordCount_ = 0;
    }

    // Lays region i's place out with its shore, once, before it is first
    // checked: a fill that is never used again costs no more than its
    // reached bits.
    const KeptRegion& shored(int i) {
        KeptRegion& r = regions_[static_cast<std::size_t>(i)];
        if (r.shored) return r;
        std::uint64_t* const pairs = words_.data() + r.first;
        const std::uint64_t* const reached = pairs + r.reachedAt();
        const int boxWords = r.boxWords();
        const int rowWords = r.rowWords();
        const int shift = r.box.left / 64 - r.firstWord();  // the box's first word in a grown row
        // Three rows of the reached bits, a word of none on either side:
        // word w of a grown row at index w + 1. Each row is copied out
        // before the rows laid out over the same place reach it: a grown
        // row takes twice its words, at least as many as a box row.
        std::uint64_t rows[3][kScreenWidth / 64 + 2] = {};
        auto load = [&](int y, std::uint64_t* words) {
            for (int w = 0; w < rowWords + 2; ++w) words[w] = 0;
            if (y < r.box.top || y > r.box.bottom) return;
            for (int w = 0; w < boxWords; ++w) words[shift + w + 1] = reached[(y - r.box.top) * boxWords + w];
        };
        std::uint64_t* above = rows[0];
        std::uint64_t* here = rows[1];
        std::uint64_t* below = rows[2];
        load(r.top(), here);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            load(y + 1, below);
            std::uint64_t* const out = pairs + 2 * (y - r.top()) * rowWords;
            for (int w = 0; w < rowWords; ++w) {
                const std::uint64_t inside = here[w + 1];
                const std::uint64_t beside = (inside << 1) | (here[w] >> 63) | (inside >> 1) | (here[w + 2] << 63);
                out[2 * w] = inside;
                out[2 * w + 1] = (above[w + 1] | below[w + 1] | beside) & ~inside;
            }
            std::uint64_t* const done = above;
            above = here;
            here = below;
            below = done;
        }
        r.shored = true;
        return r;
    }

private:
    std::array<KeptRegion, kRegions> regions_{};
    std::array<std::uint64_t, kWords> words_;  // the first wordCount_ in use
    int regionCount_ = 0;
    std::uint32_t wordCount_ = 0;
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
    // there the bits of the marked pixels, row after row of the box's words.
    static void clearMarks(std::uint8_t* pixels, const FillBox& box, std::uint64_t* reached = nullptr);
    // True when the fill from a pixel of `region` with its border colour
    // would reach exactly the region on this screen: none of the region's
    // pixels is of the border colour, and every pixel of its shore is.
    static bool holdsRegion(const std::uint8_t* pixels, const KeptFills& kept, const KeptRegion& region);
    // Paints the region's pixels `colour` (which may carry spanFill's mark).
    static void paintRegion(std::uint8_t* pixels, const KeptFills& kept, const KeptRegion& region, std::uint8_t colour);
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
