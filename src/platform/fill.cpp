// The flood fill: 4-connected, from a seed, over every pixel that is not of
// the border colour.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "drawing_state.h"
#include "platform/graphics.h"

using namespace drawing;

namespace {

// One entry of the flood fill's work stack: a run of pixels already painted
// on row y, and the direction of the row to look at next from it. The run
// starts at the first pixel of its next row that was open when it was
// pushed; `walledLeft` is set when the pixel before that one was closed, so
// the fill need not look left of the run.
struct FillRun {
    std::int16_t y, left, right;
    std::int8_t dy;
    bool walledLeft;
};

// The fill's work stack, one per fill. The first runs are held in the
// stack object itself, which is enough for the map's largest waters, so a
// fill takes no memory from the heap; beyond that it doubles on the heap.
class FillStack {
public:
    void push(const FillRun& run) {
        if (size_ == capacity_) grow();
        runs_[size_++] = run;
    }
    FillRun pop() { return runs_[--size_]; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

private:
    static constexpr std::size_t kHeld = 1024;

    [[gnu::noinline]] void grow() {
        const std::size_t capacity = capacity_ * 2;
        // Left uninitialised: only what a fill reaches is written.
        std::unique_ptr<FillRun[]> runs(new FillRun[capacity]);
        std::copy(runs_, runs_ + size_, runs.get());
        grown_ = std::move(runs);
        runs_ = grown_.get();
        capacity_ = capacity;
    }

    std::array<FillRun, kHeld> held_;  // left uninitialised, as the heap's runs are
    std::unique_ptr<FillRun[]> grown_;
    FillRun* runs_ = held_.data();
    std::size_t size_ = 0;
    std::size_t capacity_ = kHeld;
};

}  // namespace

namespace {

// Sixteen pixels of a row as one vector: SSE2 on x86-64, SIMD128 in
// WebAssembly, plain bytes elsewhere. Rows are 40 such blocks.
#if defined(__SSE2__)
using PixelBlock = __m128i;
PixelBlock loadBlock(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
void storeBlock(std::uint8_t* at, PixelBlock block) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), block); }
PixelBlock splat(std::uint8_t value) { return _mm_set1_epi8(static_cast<char>(value)); }
PixelBlock equalBytes(PixelBlock a, PixelBlock b) { return _mm_cmpeq_epi8(a, b); }
PixelBlock orBlocks(PixelBlock a, PixelBlock b) { return _mm_or_si128(a, b); }
PixelBlock andBlocks(PixelBlock a, PixelBlock b) { return _mm_and_si128(a, b); }
// Where `mask` is set, `over`; elsewhere `under`.
PixelBlock blend(PixelBlock mask, PixelBlock over, PixelBlock under) {
    return _mm_or_si128(_mm_and_si128(mask, over), _mm_andnot_si128(mask, under));
}
unsigned highBits(PixelBlock block) { return static_cast<unsigned>(_mm_movemask_epi8(block)); }
// Lanes first..last (inclusive) set.
PixelBlock laneRange(int first, int last) {
    const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_and_si128(_mm_cmpgt_epi8(lanes, _mm_set1_epi8(static_cast<char>(first - 1))),
                         _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(last + 1))));
}
#elif defined(__wasm_simd128__)
using PixelBlock = v128_t;
PixelBlock loadBlock(const std::uint8_t* at) { return wasm_v128_load(at); }
void storeBlock(std::uint8_t* at, PixelBlock block) { wasm_v128_store(at, block); }
PixelBlock splat(std::uint8_t value) { return wasm_i8x16_splat(static_cast<std::int8_t>(value)); }
PixelBlock equalBytes(PixelBlock a, PixelBlock b) { return wasm_i8x16_eq(a, b); }
PixelBlock orBlocks(PixelBlock a, PixelBlock b) { return wasm_v128_or(a, b); }
PixelBlock andBlocks(PixelBlock a, PixelBlock b) { return wasm_v128_and(a, b); }
PixelBlock blend(PixelBlock mask, PixelBlock over, PixelBlock under) { return wasm_v128_bitselect(over, under, mask); }
unsigned highBits(PixelBlock block) { return wasm_i8x16_bitmask(block); }
PixelBlock laneRange(int first, int last) {
    const v128_t lanes = wasm_i8x16_make(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return wasm_v128_and(wasm_i8x16_gt(lanes, wasm_i8x16_splat(static_cast<std::int8_t>(first - 1))),
                         wasm_i8x16_lt(lanes, wasm_i8x16_splat(static_cast<std::int8_t>(last + 1))));
}
#else
struct PixelBlock {
    std::array<std::uint8_t, 16> bytes;
};
PixelBlock loadBlock(const std::uint8_t* at) {
    PixelBlock block;
    std::memcpy(block.bytes.data(), at, 16);
    return block;
}
void storeBlock(std::uint8_t* at, PixelBlock block) { std::memcpy(at, block.bytes.data(), 16); }
PixelBlock splat(std::uint8_t value) {
    PixelBlock block;
    block.bytes.fill(value);
    return block;
}
template <typename Op>
PixelBlock eachByte(PixelBlock a, PixelBlock b, Op op) {
    PixelBlock out;
    for (int i = 0; i < 16; ++i) out.bytes[i] = op(a.bytes[i], b.bytes[i]);
    return out;
}
PixelBlock equalBytes(PixelBlock a, PixelBlock b) {
    return eachByte(a, b, [](std::uint8_t x, std::uint8_t y) -> std::uint8_t { return x == y ? 0xFF : 0; });
}
PixelBlock orBlocks(PixelBlock a, PixelBlock b) {
    return eachByte(a, b, [](std::uint8_t x, std::uint8_t y) -> std::uint8_t { return x | y; });
}
PixelBlock andBlocks(PixelBlock a, PixelBlock b) {
    return eachByte(a, b, [](std::uint8_t x, std::uint8_t y) -> std::uint8_t { return x & y; });
}
PixelBlock blend(PixelBlock mask, PixelBlock over, PixelBlock under) {
    PixelBlock out;
    for (int i = 0; i < 16; ++i) out.bytes[i] = (mask.bytes[i] & over.bytes[i]) | (~mask.bytes[i] & under.bytes[i]);
    return out;
}
unsigned highBits(PixelBlock block) {
    unsigned bits = 0;
    for (int i = 0; i < 16; ++i) bits |= static_cast<unsigned>(block.bytes[i] >> 7) << i;
    return bits;
}
PixelBlock laneRange(int first, int last) {
    PixelBlock block;
    for (int i = 0; i < 16; ++i) block.bytes[i] = i >= first && i <= last ? 0xFF : 0;
    return block;
}
#endif

// The fill's row work, a block of sixteen pixels at a time, so that the
// fill costs little more per run than the branch that ends it. A pixel
// stops the fill when it is of the border colour or already reached
// (marked by its high bit); reached pixels are painted `painted`.
class FillRows {
public:
    FillRows(std::uint8_t border, std::uint8_t painted) : border_(splat(border)), painted_(splat(painted)) {}

    bool open(const std::uint8_t* row, int x) const { return (blocked(row, x / kBlock) >> (x % kBlock) & 1) == 0; }

    // Paints the open run from x rightwards; returns where it ends, the
    // first pixel from x on that stops the fill or the row's end.
    int paintRight(std::uint8_t* row, int x) const {
        if (x >= kScreenWidth) return x;
        int block = x / kBlock;
        int first = x % kBlock;
        for (;;) {
            const PixelBlock pixels = loadBlock(row + block * kBlock);
            const unsigned stops = blocked(pixels) >> first << first;
            if (stops != 0) {
                const int end = std::countr_zero(stops);
                if (end > first) paint(row, block, pixels, first, end - 1);
                return block * kBlock + end;
            }
            if (first == 0) storeBlock(row + block * kBlock, painted_);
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
            const PixelBlock pixels = loadBlock(row + block * kBlock);
            const unsigned stops = blocked(pixels) & ((2u << last) - 1);
            if (stops != 0) {
                const int start = 32 - std::countl_zero(stops);  // just after the highest stop
                if (start <= last) paint(row, block, pixels, start, last);
                return block * kBlock + start;
            }
            if (last == kBlock - 1) storeBlock(row + block * kBlock, painted_);
            else paint(row, block, pixels, 0, last);
            if (block-- == 0) return 0;
            last = kBlock - 1;
        }
    }

    // The first open pixel in [x, last], or last + 1.
    int openFrom(const std::uint8_t* row, int x, int last) const {
        if (x > last) return x;
        int block = x / kBlock;
        unsigned open = ~blocked(row, block) >> (x % kBlock) << (x % kBlock);
        const int lastBlock = last / kBlock;
        while ((open & kAllLanes) == 0 && block < lastBlock) open = ~blocked(row, ++block);
        const int found = (open & kAllLanes) != 0 ? block * kBlock + std::countr_zero(open) : last + 1;
        return std::min(found, last + 1);
    }

private:
    static constexpr int kBlock = 16;
    static constexpr int kBlocksPerRow = kScreenWidth / kBlock;
    static_assert(kScreenWidth % kBlock == 0);
    static constexpr unsigned kAllLanes = 0xFFFF;

    unsigned blocked(PixelBlock pixels) const { return highBits(orBlocks(equalBytes(pixels, border_), pixels)); }
    unsigned blocked(const std::uint8_t* row, int block) const { return blocked(loadBlock(row + block * kBlock)); }

    void paint(std::uint8_t* row, int block, PixelBlock pixels, int first, int last) const {
        storeBlock(row + block * kBlock, blend(laneRange(first, last), painted_, pixels));
    }

    PixelBlock border_;
    PixelBlock painted_;
};

// Clears the fill's marks from pixels left..right of a row, a block at a time.
void clearMarks(std::uint8_t* row, int left, int right) {
    const PixelBlock lowNibbles = splat(0x0F);
    int x = left;
    for (; x + 16 <= right + 1; x += 16) storeBlock(row + x, andBlocks(loadBlock(row + x), lowNibbles));
    for (; x <= right; ++x) row[x] &= 0x0F;
}

}  // namespace

void floodfill(int seedX, int seedY, int border) {
    requireGraphics();
    Framebuffer& px = state().pixels;
    const std::uint8_t borderColour = static_cast<std::uint8_t>(border & 15);
    const std::uint8_t fill = static_cast<std::uint8_t>(state().fillColour);
    if (!onScreen(seedX, seedY) || px[seedY * kScreenWidth + seedX] == borderColour) return;

    // Span fill: each entry is a run of pixels on a row already painted and
    // the direction of the next row to look at from it, so every pixel is
    // read only a few times. Pixels already of the fill colour must still be
    // crossed, so a reached pixel is marked by its high bit (screen colours
    // use only the low four) until the fill is done; then the columns the
    // fill reached are cleared of the marks. The work stack is bounded; when
    // it is full, runs are dropped and the fill stops short, keeping what it
    // painted.
    constexpr std::uint8_t kReached = 0x80;
    constexpr std::size_t kMaxPendingRuns = 1 << 16;
    const std::uint8_t painted = static_cast<std::uint8_t>(kReached | fill);
    FillStack pending;
    std::uint8_t* const base = px.data();
    const FillRows rows(borderColour, painted);
    // A run is pushed only when its next row has an open pixel over it,
    // which is looked for now, while the rows are at hand: so no work is
    // taken from the stack only to find nothing.
    auto push = [&pending, &rows, base](int y, int left, int right, int dy) {
        const int next = y + dy;
        if (next < 0 || next >= kScreenHeight) return;
        const int first = rows.openFrom(base + next * kScreenWidth, left, right);
        if (first <= right && pending.size() < kMaxPendingRuns)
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
        const FillRun run = pending.pop();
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
        topRow = std::min(topRow, y);
        bottomRow = std::max(bottomRow, y);
        leftColumn = std::min(leftColumn, left);
        for (;;) {
            x = rows.paintRight(row, x);
            rightColumn = std::max(rightColumn, x - 1);
            push(y, left, x - 1, dy);
            if (x > x2 + 2) push(y, x2 + 2, x - 1, -dy);  // spilled past the right end
            x = rows.openFrom(row, x + 1, x2);
            left = x;
            if (x > x2) break;
        }
    }
    for (int y = topRow; y <= bottomRow; ++y) clearMarks(base + y * kScreenWidth, leftColumn, rightColumn);
}

