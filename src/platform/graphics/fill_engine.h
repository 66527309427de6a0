// SPDX-License-Identifier: LGPL-3.0-or-later
// The span fill's engine, over blocks of pixels of the including file's
// choice: a Blocks type gives PixelBlock, kLanes (16 or 32 pixels, a row
// being a whole number of blocks) and the block operations. Each engine's
// file (fill_engines.h) includes it, defines its Blocks and instantiates
// FillEngine<Blocks> there, with that file's compiler flags. Everything
// the engine uses is a member of FillEngine<Blocks>, so each engine's
// build of it is its own.
// Only the engines' files include it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fill_engines.h"
#include "platform/graphics/graphics.h"

namespace drawing {

// One entry of the flood fill's work stack: a run of pixels already painted
// on row y, and the direction of the row to look at next from it. The run
// starts at the first pixel of its next row that was open when it was
// pushed; `walledLeft` is set when the pixel before that one was closed, so
// the fill need not look left of the run.
template <typename Blocks>
struct FillEngine<Blocks>::Run {
    std::int16_t y, left, right;
    std::int8_t dy;
    bool walledLeft;
};

// The fill's work stack, one per fill. The first runs are held in the
// stack object itself, which is enough for the map's largest waters, so a
// fill takes no memory from the heap; beyond that it doubles on the heap.
template <typename Blocks>
class FillEngine<Blocks>::Stack {
public:
    void push(const Run& run) {
        if (size_ == capacity_) grow();
        runs_[size_++] = run;
    }
    Run pop() { return runs_[--size_]; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

private:
    static constexpr std::size_t kHeld = 1024;

    [[gnu::noinline]] void grow() {
        const std::size_t capacity = capacity_ * 2;
        // Left uninitialised: only what a fill reaches is written.
        std::unique_ptr<Run[]> runs(new Run[capacity]);
        std::copy(runs_, runs_ + size_, runs.get());
        grown_ = std::move(runs);
        runs_ = grown_.get();
        capacity_ = capacity;
    }

    std::array<Run, kHeld> held_;  // left uninitialised, as the heap's runs are
    std::unique_ptr<Run[]> grown_;
    Run* runs_ = held_.data();
    std::size_t size_ = 0;
    std::size_t capacity_ = kHeld;
};

// The fill's row work, a block of pixels at a time, so that the
// fill costs little more per run than the branch that ends it. A pixel
// stops the fill when it is of the border colour or already reached
// (marked by its high bit); reached pixels are painted `painted`.
template <typename Blocks>
class FillEngine<Blocks>::Rows {
public:
    using PixelBlock = typename Blocks::PixelBlock;

    Rows(std::uint8_t border, std::uint8_t painted) : border_(Blocks::splat(border)), painted_(Blocks::splat(painted)) {}

    bool open(const std::uint8_t* row, int x) const { return (blocked(row, x / kBlock) >> (x % kBlock) & 1) == 0; }

    // Paints the open run from x rightwards; returns where it ends, the
    // first pixel from x on that stops the fill or the row's end.
    int paintRight(std::uint8_t* row, int x) const {
        if (x >= kScreenWidth) return x;
        int block = x / kBlock;
        int first = x % kBlock;
        for (;;) {
            const PixelBlock pixels = Blocks::loadBlock(row + block * kBlock);
            const unsigned stops = blocked(pixels) >> first << first;
            if (stops != 0) {
                const int end = lowestSet(stops);
                if (end > first) paint(row, block, pixels, first, end - 1);
                return block * kBlock + end;
            }
            if (first == 0) Blocks::storeBlock(row + block * kBlock, painted_);
            else paint(row, block, pixels, first, kBlock - 1);
            if (++block == kBlocksPerRow) return kScreenWidth;
            first = 0;
        }
    }

    // Paints the open run through x leftwards; returns where it starts,
    // x + 1 when x itself stops the fill.
    int paintLeft(std::uint8_t* row, int x) const {
        int block = x / kBlock;
        int last = x % kBlock;
        for (;;) {
            const PixelBlock pixels = Blocks::loadBlock(row + block * kBlock);
            const unsigned stops = blocked(pixels) & ((2u << last) - 1);
            if (stops != 0) {
                const int start = highestSet(stops) + 1;  // just after the highest stop
                if (start <= last) paint(row, block, pixels, start, last);
                return block * kBlock + start;
            }
            if (last == kBlock - 1) Blocks::storeBlock(row + block * kBlock, painted_);
            else paint(row, block, pixels, 0, last);
            if (block-- == 0) return 0;
            last = kBlock - 1;
        }
    }

    // The first pixel from x on that stops the fill, or the row's end.
    int closedFrom(const std::uint8_t* row, int x) const {
        if (x >= kScreenWidth) return x;
        int block = x / kBlock;
        unsigned stops = blocked(row, block) >> (x % kBlock) << (x % kBlock);
        while (stops == 0 && ++block < kBlocksPerRow) stops = blocked(row, block);
        return stops != 0 ? block * kBlock + lowestSet(stops) : kScreenWidth;
    }

    // The last pixel up to x that stops the fill, or -1.
    int closedUpTo(const std::uint8_t* row, int x) const {
        if (x < 0) return -1;
        int block = x / kBlock;
        unsigned stops = blocked(row, block) & ((2u << (x % kBlock)) - 1);
        while (stops == 0 && --block >= 0) stops = blocked(row, block);
        return stops != 0 ? block * kBlock + highestSet(stops) : -1;
    }

    // Paints [first, last] on a row, whatever it holds.
    void paintSpan(std::uint8_t* row, int first, int last) const {
        const int firstBlock = first / kBlock;
        const int lastBlock = last / kBlock;
        if (firstBlock == lastBlock) {
            paint(row, firstBlock, Blocks::loadBlock(row + firstBlock * kBlock), first % kBlock, last % kBlock);
            return;
        }
        paint(row, firstBlock, Blocks::loadBlock(row + firstBlock * kBlock), first % kBlock, kBlock - 1);
        for (int block = firstBlock + 1; block < lastBlock; ++block) Blocks::storeBlock(row + block * kBlock, painted_);
        paint(row, lastBlock, Blocks::loadBlock(row + lastBlock * kBlock), 0, last % kBlock);
    }

    // How much of [first, last] on a row is open, for a row with no marks.
    enum class Span { Closed, Open, Mixed };
    Span span(const std::uint8_t* row, int first, int last) const {
        const int firstBlock = first / kBlock;
        const int lastBlock = last / kBlock;
        const unsigned head = kAllLanes >> (first % kBlock) << (first % kBlock);
        const unsigned tail = kAllLanes >> (kBlock - 1 - last % kBlock);
        unsigned someClosed;
        unsigned allClosed;  // of the lanes in the span
        if (firstBlock == lastBlock) {
            const unsigned stops = blocked(row, firstBlock) & head & tail;
            someClosed = stops;
            allClosed = stops == (head & tail) ? kAllLanes : 0;
        } else {
            const unsigned headStops = blocked(row, firstBlock);
            const unsigned tailStops = blocked(row, lastBlock);
            // The blocks between, all their lanes in the span, a vector at a time.
            PixelBlock some = Blocks::splat(0);
            PixelBlock all = Blocks::splat(0xFF);
            for (int block = firstBlock + 1; block < lastBlock; ++block) {
                const PixelBlock stops = stopping(Blocks::loadBlock(row + block * kBlock));
                some = Blocks::orBlocks(some, stops);
                all = Blocks::andBlocks(all, stops);
            }
            someClosed = (headStops & head) | (tailStops & tail) | Blocks::highBits(some);
            allClosed = (headStops | ~head) & (tailStops | ~tail) & Blocks::highBits(all) & kAllLanes;
        }
        return allClosed == kAllLanes ? Span::Closed : someClosed == 0 ? Span::Open : Span::Mixed;
    }

    // The first open pixel in [x, last], or last + 1.
    int openFrom(const std::uint8_t* row, int x, int last) const {
        if (x > last) return x;
        int block = x / kBlock;
        unsigned open = ~blocked(row, block) >> (x % kBlock) << (x % kBlock);
        const int lastBlock = last / kBlock;
        while ((open & kAllLanes) == 0 && block < lastBlock) open = ~blocked(row, ++block);
        const int found = (open & kAllLanes) != 0 ? block * kBlock + lowestSet(open) : last + 1;
        return found < last + 1 ? found : last + 1;
    }

private:
    static int lowestSet(unsigned bits) { return __builtin_ctz(bits); }         // bits != 0
    static int highestSet(unsigned bits) { return 31 - __builtin_clz(bits); }  // bits != 0

    static constexpr int kBlock = Blocks::kLanes;
    static constexpr int kBlocksPerRow = kScreenWidth / kBlock;
    static_assert(kScreenWidth % kBlock == 0);
    static constexpr unsigned kAllLanes = kBlock == 32 ? ~0u : (1u << kBlock) - 1;

    // Each lane's high bit set where its pixel stops the fill.
    PixelBlock stopping(PixelBlock pixels) const { return Blocks::orBlocks(Blocks::equalBytes(pixels, border_), pixels); }
    unsigned blocked(PixelBlock pixels) const { return Blocks::highBits(stopping(pixels)); }
    unsigned blocked(const std::uint8_t* row, int block) const {
        return blocked(Blocks::loadBlock(row + block * kBlock));
    }

    void paint(std::uint8_t* row, int block, PixelBlock pixels, int first, int last) const {
        Blocks::storeBlock(row + block * kBlock, Blocks::blend(Blocks::laneRange(first, last), painted_, pixels));
    }

    PixelBlock border_;
    PixelBlock painted_;
};

// A block at a time, over the whole words of bits the box's columns are
// in: the pixels there outside the box have no marks, and keep their colour.
template <typename Blocks>
void FillEngine<Blocks>::clearMarks(std::uint8_t* const base, const FillBox& box, std::uint64_t* reached) {
    constexpr int kBlock = Blocks::kLanes;
    const typename Blocks::PixelBlock lowNibbles = Blocks::splat(0x0F);
    for (int y = box.top; y <= box.bottom; ++y) {
        std::uint8_t* const row = base + y * kScreenWidth;
        for (int w = box.left / 64; w <= box.right / 64; ++w) {
            std::uint64_t marks = 0;
            for (int lane = 0; lane < 64; lane += kBlock) {
                std::uint8_t* const at = row + w * 64 + lane;
                const typename Blocks::PixelBlock pixels = Blocks::loadBlock(at);
                marks |= static_cast<std::uint64_t>(Blocks::highBits(pixels)) << lane;
                Blocks::storeBlock(at, Blocks::andBlocks(pixels, lowNibbles));
            }
            if (reached) *reached++ = marks;
        }
    }
}

template <typename Blocks>
bool FillEngine<Blocks>::holdsRegion(const std::uint8_t* const base, const KeptFills& kept, const KeptRegion& region) {
    constexpr int kBlock = Blocks::kLanes;
    const typename Blocks::PixelBlock border = Blocks::splat(region.border);
    const int firstWord = region.firstWord();
    const int rowWords = region.rowWords();
    // Over the region and its shore, a pixel must be of the border colour
    // exactly where it is of the shore.
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const std::uint64_t* const pairs = kept.row(region, y);
        const std::uint8_t* const row = base + y * kScreenWidth + firstWord * 64;
        for (int w = 0; w < rowWords; ++w) {
            const std::uint64_t inside = pairs[2 * w];
            const std::uint64_t shore = pairs[2 * w + 1];
            if ((inside | shore) == 0) continue;
            std::uint64_t borderBits = 0;
            for (int lane = 0; lane < 64; lane += kBlock)
                borderBits |= static_cast<std::uint64_t>(Blocks::highBits(Blocks::equalBytes(
                                  Blocks::loadBlock(row + w * 64 + lane), border)))
                              << lane;
            if (((borderBits ^ shore) & (inside | shore)) != 0) return false;
        }
    }
    return true;
}

template <typename Blocks>
void FillEngine<Blocks>::paintRegion(std::uint8_t* const base, const KeptFills& kept, const KeptRegion& region,
                                     std::uint8_t colour) {
    constexpr int kBlock = Blocks::kLanes;
    constexpr unsigned kAllLanes = kBlock == 32 ? ~0u : (1u << kBlock) - 1;
    const typename Blocks::PixelBlock painted = Blocks::splat(colour);
    const int firstWord = region.firstWord();
    const int rowWords = region.rowWords();
    for (int y = region.box.top; y <= region.box.bottom; ++y) {
        const std::uint64_t* const pairs = kept.row(region, y);
        std::uint8_t* const row = base + y * kScreenWidth + firstWord * 64;
        for (int w = 0; w < rowWords; ++w) {
            // Without a branch on what each block holds: a water's shores
            // make that too hard to foresee.
            const std::uint64_t bits = pairs[2 * w];
            for (int lane = 0; lane < 64; lane += kBlock) {
                const unsigned lanes = static_cast<unsigned>(bits >> lane) & kAllLanes;
                std::uint8_t* const at = row + w * 64 + lane;
                Blocks::storeBlock(at, Blocks::blend(Blocks::lanesOf(lanes), painted, Blocks::loadBlock(at)));
            }
        }
    }
}

template <typename Blocks>
bool FillEngine<Blocks>::fillRectangle(std::uint8_t* const base, int seedX, int seedY, std::uint8_t borderColour,
                                       std::uint8_t fill, FillBox& box) {
    // A rectangle is what the fill reaches when every row of it is open
    // from end to end and closed just past both ends (or at the screen's
    // edge), and the rows above and below it are closed over its width
    // (or off screen): nothing then leads out of it.
    const Rows rows(borderColour, fill);
    const std::uint8_t* const seedRow = base + seedY * kScreenWidth;
    const int left = rows.closedUpTo(seedRow, seedX) + 1;
    const int right = rows.closedFrom(seedRow, seedX) - 1;
    auto walled = [&](const std::uint8_t* row) {
        return (left == 0 || !rows.open(row, left - 1)) && (right == kScreenWidth - 1 || !rows.open(row, right + 1));
    };
    auto edge = [&](int y, int dy) {  // the last row of the rectangle from y on, or -1
        for (;; y += dy) {
            if (y + dy < 0 || y + dy >= kScreenHeight) return y;
            const std::uint8_t* const row = base + (y + dy) * kScreenWidth;
            switch (rows.span(row, left, right)) {
                case Rows::Span::Closed: return y;
                case Rows::Span::Mixed: return -1;
                case Rows::Span::Open:
                    if (!walled(row)) return -1;
                    break;
            }
        }
    };
    const int top = edge(seedY, -1);
    if (top < 0) return false;
    const int bottom = edge(seedY, 1);
    if (bottom < 0) return false;
    for (int y = top; y <= bottom; ++y) rows.paintSpan(base + y * kScreenWidth, left, right);
    box = FillBox{left, top, right, bottom};
    return true;
}

template <typename Blocks>
FillBox FillEngine<Blocks>::spanFill(std::uint8_t* const base, int seedX, int seedY, std::uint8_t borderColour,
                                     std::uint8_t fill, bool& whole) {
    // Span fill: each entry is a run of pixels on a row already painted and
    // the direction of the next row to look at from it, so every pixel is
    // read only a few times. Pixels already of the fill colour must still be
    // crossed, so a reached pixel is marked by its high bit (screen colours
    // use only the low four) until the fill is done; then the box the fill
    // reached is cleared of the marks. The work stack is bounded; when
    // it is full, runs are dropped and the fill stops short, keeping what it
    // painted.
    const auto lesser = [](int a, int b) { return a < b ? a : b; };
    const auto greater = [](int a, int b) { return a > b ? a : b; };
    constexpr std::uint8_t kReached = 0x80;
    constexpr std::size_t kMaxPendingRuns = 1 << 16;
    const std::uint8_t painted = static_cast<std::uint8_t>(kReached | fill);
    Stack pending;
    const Rows rows(borderColour, painted);
    // A run is pushed only when its next row has an open pixel over it,
    // which is looked for now, while the rows are at hand: so no work is
    // taken from the stack only to find nothing.
    whole = true;
    auto push = [&pending, &rows, &whole, base](int y, int left, int right, int dy) {
        const int next = y + dy;
        if (next < 0 || next >= kScreenHeight) return;
        const int first = rows.openFrom(base + next * kScreenWidth, left, right);
        if (first > right) return;
        if (pending.size() >= kMaxPendingRuns) whole = false;
        else
            pending.push({static_cast<std::int16_t>(y), static_cast<std::int16_t>(first),
                          static_cast<std::int16_t>(right), static_cast<std::int8_t>(dy), first > left});
    };
    // The seed's own run, then the rows on both sides of it.
    std::uint8_t* const seedRow = base + seedY * kScreenWidth;
    int leftColumn = rows.paintLeft(seedRow, seedX);
    int rightColumn = rows.paintRight(seedRow, seedX + 1) - 1;
    push(seedY, leftColumn, rightColumn, 1);
    push(seedY, leftColumn, rightColumn, -1);
    int topRow = seedY;
    int bottomRow = seedY;

    while (!pending.empty()) {
        const Run run = pending.pop();
        const int dy = run.dy;
        const int y = run.y + dy;
        const int x1 = run.left;
        const int x2 = run.right;
        std::uint8_t* const row = base + y * kScreenWidth;
        int left = x1;
        int x = x1;
        if (!run.walledLeft) {
            left = rows.paintLeft(row, x1);
            x = x1 + 1;
        }
        // What spills past the run's ends is looked at on the run's own row
        // too, except the pixel just past the end: that one is closed or
        // painted already, as the run was all its row's open pixels there.
        if (left > x1) {  // x1 itself stops the fill
            x = rows.openFrom(row, x1 + 1, x2);
            left = x;
            if (x > x2) continue;
        } else if (left < x1 - 1) {
            push(y, left, x1 - 2, -dy);  // spilled past the left end
        }
        topRow = lesser(topRow, y);
        bottomRow = greater(bottomRow, y);
        leftColumn = lesser(leftColumn, left);
        for (;;) {
            x = rows.paintRight(row, x);
            rightColumn = greater(rightColumn, x - 1);
            push(y, left, x - 1, dy);
            if (x > x2 + 2) push(y, x2 + 2, x - 1, -dy);  // spilled past the right end
            x = rows.openFrom(row, x + 1, x2);
            left = x;
            if (x > x2) break;
        }
    }
    return FillBox{leftColumn, topRow, rightColumn, bottomRow};
}

}  // namespace drawing
