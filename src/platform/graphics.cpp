#include "platform/graphics.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "platform/data_files.h"
#include "platform/display_backend.h"
#include "platform/fonts/default_font_8x8.h"
#include "platform/fonts/stroked_font.h"
#include "platform/process.h"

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

// The fill's work stack: kept between fills, so a fill rarely allocates.
class FillStack {
public:
    void push(const FillRun& run) {
        if (size_ == capacity_) grow();
        runs_[size_++] = run;
    }
    FillRun pop() { return runs_[--size_]; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    void clear() { size_ = 0; }

private:
    [[gnu::noinline]] void grow() {
        const std::size_t capacity = std::max<std::size_t>(1024, capacity_ * 2);
        // Left uninitialised: only what a fill reaches is written.
        std::unique_ptr<FillRun[]> runs(new FillRun[capacity]);
        std::copy(runs_.get(), runs_.get() + size_, runs.get());
        runs_ = std::move(runs);
        capacity_ = capacity;
    }

    std::unique_ptr<FillRun[]> runs_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The platform's drawing state: one per program, as the screens expect.
struct GraphicsState {
    bool active = false;  // initgraph succeeded and closegraph has not run
    Framebuffer pixels{};
    Palette palette = kDefaultPalette;
    int colour = 15;
    int fillPattern = SOLID_FILL;
    int fillColour = 15;
    int textFont = DEFAULT_FONT;
    int textSize = 1;
    int currentX = 0;
    int currentY = 0;
    // The small font once loaded; empty while it could not be had.
    std::optional<StrokedFont> smallFont;
    // Where the font file is looked for: initgraph's directory, or the data
    // file places when that is empty.
    std::filesystem::path fileDirectory;
    // A text being watched for an observing backend: the box as it was
    // before the text, and the pixels the text changed (kept between texts
    // so that watching allocates nothing).
    std::vector<std::uint8_t> textBoxBefore;
    std::vector<std::uint32_t> textChangedPixels;
    FillStack fillRuns;
};

// A plain object rather than a function-local static: every pixel drawn
// reaches it, and a local static's guard on each access cost more than the
// drawing itself.
GraphicsState graphicsState;

GraphicsState& state() { return graphicsState; }

// Every drawing routine starts here: drawing without a screen ends the
// program the way the old graphics layer did.
void requireGraphics() {
    if (state().active) return;
    std::fputs("\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n", stdout);
    std::fflush(stdout);
    endProcess(255);
}

// Tells a backend that observes text what an operation painted over.
void notePainted(int left, int top, int right, int bottom, const Framebuffer* reached = nullptr) {
    DisplayBackend& backend = displayBackend();
    if (backend.observesText()) backend.areaPainted(PaintedArea{left, top, right, bottom, reached});
}

bool onScreen(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void plot(int x, int y, int colour) {
    if (onScreen(x, y)) state().pixels[y * kScreenWidth + x] = static_cast<std::uint8_t>(colour & 15);
}

// The one line rasteriser: calls pixel(index) for each on-screen pixel of
// the line. End points are put in a canonical order first so that a line
// drawn in either direction covers exactly the same pixels.
template <typename Pixel>
void forEachLinePixel(int x1, int y1, int x2, int y2, Pixel pixel) {
    if (x2 < x1 || (x2 == x1 && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const long dx = std::labs(static_cast<long>(x2) - x1);
    const long dy = -std::labs(static_cast<long>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    long err = dx + dy;
    long x = x1;
    long y = y1;
    for (;;) {
        if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) pixel(static_cast<std::size_t>(y * kScreenWidth + x));
        if (x == x2 && y == y2) break;
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void rasteriseLine(int x1, int y1, int x2, int y2, int colour) {
    auto& pixels = state().pixels;
    const auto value = static_cast<std::uint8_t>(colour & 15);
    forEachLinePixel(x1, y1, x2, y2, [&pixels, value](std::size_t index) { pixels[index] = value; });
}

// A font file that cannot be had in full and within the font's size limit,
// or that is not a regular file, counts as missing.
std::optional<StrokedFont> loadSmallFont() {
    const auto bytes = readDataFile("LITT.CHR", StrokedFont::kMaxFileBytes, state().fileDirectory);
    if (!bytes) return std::nullopt;
    return StrokedFont::parse(*bytes);
}

// The font text is drawn in: the small font when it could be loaded, else
// the default font at size 1.
bool drawingInSmallFont() {
    return state().textFont == SMALL_FONT && state().smallFont.has_value();
}

int bitmapSize() {
    return drawingInSmallFont() || state().textFont == SMALL_FONT ? 1 : state().textSize;
}

// Calls pixel(x, y) for every pixel of `text` in the default font at `size`.
template <typename Pixel>
void forEachBitmapTextPixel(int x, int y, std::string_view text, int size, Pixel pixel) {
    for (const char ch : text) {
        const auto& glyph = kDefaultFont8x8[static_cast<unsigned char>(ch)];
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                if (!(glyph[row] & (0x80 >> col))) continue;
                for (int dy = 0; dy < size; ++dy)
                    for (int dx = 0; dx < size; ++dx) pixel(x + col * size + dx, y + row * size + dy);
            }
        }
        x += 8 * size;
    }
}

// The pixels of a glyph row as eight bytes, 0xFF where the font has a dot
// (the leftmost pixel from the high bit, in the lowest byte).
constexpr std::array<std::uint64_t, 256> kGlyphRowMasks = [] {
    std::array<std::uint64_t, 256> table{};
    for (int value = 0; value < 256; ++value)
        for (int i = 0; i < 8; ++i)
            if (value & (0x80 >> i)) table[value] |= std::uint64_t{0xFF} << (8 * i);
    return table;
}();

void drawBitmapText(int x, int y, std::string_view text, int size, int colour) {
    std::uint8_t* const pixels = state().pixels.data();
    const std::uint64_t ink = 0x0101010101010101u * static_cast<std::uint8_t>(colour & 15);
    for (const char ch : text) {
        const auto& glyph = kDefaultFont8x8[static_cast<unsigned char>(ch)];
        const bool whollyOnScreen = x >= 0 && y >= 0 && x + 8 * size <= kScreenWidth && y + 8 * size <= kScreenHeight;
        if (whollyOnScreen && size == 1) {
            // A glyph row at a time: the dots in the ink, the rest as it was.
            for (int row = 0; row < 8; ++row) {
                std::uint8_t* const at = pixels + (y + row) * kScreenWidth + x;
                const std::uint64_t mask = kGlyphRowMasks[glyph[row]];
                std::uint64_t word = 0;
                std::memcpy(&word, at, sizeof word);
                word = (word & ~mask) | (ink & mask);
                std::memcpy(at, &word, sizeof word);
            }
        } else if (whollyOnScreen) {
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 8; ++col) {
                    if (!(glyph[row] & (0x80 >> col))) continue;
                    std::uint8_t* const at = pixels + (y + row * size) * kScreenWidth + x + col * size;
                    for (int dy = 0; dy < size; ++dy)
                        std::memset(at + dy * kScreenWidth, colour & 15, static_cast<std::size_t>(size));
                }
        } else {
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 8; ++col) {
                    if (!(glyph[row] & (0x80 >> col))) continue;
                    for (int dy = 0; dy < size; ++dy)
                        for (int dx = 0; dx < size; ++dx) plot(x + col * size + dx, y + row * size + dy, colour);
                }
        }
        x += 8 * size;
    }
}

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

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver) {
    GraphicsState& s = state();
    // Made afresh in place: a temporary would be a second whole screen to
    // clear and copy.
    std::destroy_at(&s);
    std::construct_at(&s);
    if (pathtodriver != nullptr) s.fileDirectory = pathtodriver;
    s.active = displayBackend().openScreen();
    if (graphdriver) *graphdriver = s.active ? VGA : -2;  // -2: no adapter found
    if (graphmode) *graphmode = VGAHI;
}

void closegraph() {
    if (!state().active) return;
    displayBackend().closeScreen();
    state().active = false;
    state().smallFont.reset();
}

void clearviewport() {
    requireGraphics();
    state().pixels.fill(0);
    notePainted(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    state().currentX = 0;
    state().currentY = 0;
}

void setcolor(int colour) {
    requireGraphics();
    state().colour = colour & 15;
}

void moveto(int x, int y) {
    requireGraphics();
    state().currentX = x;
    state().currentY = y;
}

void lineto(int x, int y) {
    requireGraphics();
    rasteriseLine(state().currentX, state().currentY, x, y, state().colour);
    state().currentX = x;
    state().currentY = y;
}

void line(int x1, int y1, int x2, int y2) {
    requireGraphics();
    rasteriseLine(x1, y1, x2, y2, state().colour);
}

void rectangle(int left, int top, int right, int bottom) {
    requireGraphics();
    const int c = state().colour;
    rasteriseLine(left, top, right, top, c);
    rasteriseLine(right, top, right, bottom, c);
    rasteriseLine(right, bottom, left, bottom, c);
    rasteriseLine(left, bottom, left, top, c);
}

void setfillstyle(int pattern, int colour) {
    requireGraphics();
    state().fillPattern = pattern;
    state().fillColour = colour & 15;
}

void bar(int left, int top, int right, int bottom) {
    requireGraphics();
    const int x0 = std::max(std::min(left, right), 0);
    const int x1 = std::min(std::max(left, right), kScreenWidth - 1);
    const int y0 = std::max(std::min(top, bottom), 0);
    const int y1 = std::min(std::max(top, bottom), kScreenHeight - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) state().pixels[y * kScreenWidth + x] = static_cast<std::uint8_t>(state().fillColour);
    if (x0 <= x1 && y0 <= y1) notePainted(x0, y0, x1, y1);
}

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
    FillStack& pending = state().fillRuns;
    pending.clear();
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
    notePainted(leftColumn, topRow, rightColumn, bottomRow, &px);
    for (int y = topRow; y <= bottomRow; ++y) clearMarks(base + y * kScreenWidth, leftColumn, rightColumn);
}

void settextstyle(int font, int /*direction*/, int charsize) {
    requireGraphics();
    state().textFont = font;
    state().textSize = std::clamp(charsize, 1, 10);
    // A font that could not be had is tried again at every selection; one
    // that loaded is kept until closegraph.
    if (font == SMALL_FONT && !state().smallFont) state().smallFont = loadSmallFont();
}

void outtextxy(int x, int y, std::string_view text) {
    requireGraphics();
    const int colour = state().colour;
    DisplayBackend& backend = displayBackend();
    const bool observed = backend.observesText();
    // For an observing backend, the pixels the text changes: those it draws
    // that were not its colour yet.
    auto& changed = state().textChangedPixels;
    changed.clear();
    auto& pixels = state().pixels;
    const auto value = static_cast<std::uint8_t>(colour & 15);
    int right = 0;
    int bottom = 0;
    if (drawingInSmallFont()) {
        if (observed) {
            right = x + state().smallFont->textWidth(text, state().textSize) - 1;
            bottom = y + state().smallFont->heightAtSize(state().textSize) - 1;
        }
        state().smallFont->draw(x, y, text, state().textSize, [&](int x1, int y1, int x2, int y2) {
            if (!observed) {
                rasteriseLine(x1, y1, x2, y2, colour);
                return;
            }
            forEachLinePixel(x1, y1, x2, y2, [&](std::size_t index) {
                if (pixels[index] != value) changed.push_back(static_cast<std::uint32_t>(index));
                pixels[index] = value;
            });
        });
    } else {
        const int size = bitmapSize();
        if (!observed) {
            drawBitmapText(x, y, text, size, colour);
            return;
        }
        right = x + static_cast<int>(text.size()) * 8 * size - 1;
        bottom = y + 8 * size - 1;
        forEachBitmapTextPixel(x, y, text, size, [&](int px, int py) {
            if (!onScreen(px, py)) return;
            const auto index = static_cast<std::size_t>(py * kScreenWidth + px);
            if (pixels[index] != value) changed.push_back(static_cast<std::uint32_t>(index));
            pixels[index] = value;
        });
    }
    if (!observed) return;
    backend.textDrawn(DrawnText{std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1),
                                std::clamp(right, 0, kScreenWidth - 1), std::clamp(bottom, 0, kScreenHeight - 1),
                                text, value, false, changed});
}

TextDrawWatch::TextDrawWatch(int left, int top, int right, int bottom, std::string_view text, int colour,
                             bool consoleCell) {
    if (!displayBackend().observesText()) return;
    left_ = std::max(left, 0);
    top_ = std::max(top, 0);
    right_ = std::min(right, kScreenWidth - 1);
    bottom_ = std::min(bottom, kScreenHeight - 1);
    if (left_ > right_ || top_ > bottom_) return;
    watching_ = true;
    text_ = text;
    colour_ = colour & 15;
    consoleCell_ = consoleCell;
    const auto& pixels = state().pixels;
    auto& before = state().textBoxBefore;
    before.clear();
    for (int y = top_; y <= bottom_; ++y)
        before.insert(before.end(), pixels.begin() + y * kScreenWidth + left_,
                      pixels.begin() + y * kScreenWidth + right_ + 1);
}

void TextDrawWatch::report() {
    if (!watching_) return;
    watching_ = false;
    const auto& pixels = state().pixels;
    const auto& before = state().textBoxBefore;
    auto& changed = state().textChangedPixels;
    changed.clear();
    const auto colour = static_cast<std::uint8_t>(colour_);
    const int width = right_ - left_ + 1;
    for (int y = top_; y <= bottom_; ++y) {
        const std::uint8_t* now = pixels.data() + y * kScreenWidth + left_;
        const std::uint8_t* was = before.data() + static_cast<std::size_t>(y - top_) * width;
        for (int x = 0; x < width; ++x)
            if (now[x] == colour && was[x] != colour)
                changed.push_back(static_cast<std::uint32_t>(y * kScreenWidth + left_ + x));
    }
    displayBackend().textDrawn(DrawnText{left_, top_, right_, bottom_, text_, colour_, consoleCell_, changed});
}

int textheight(std::string_view /*text*/) {
    requireGraphics();
    if (drawingInSmallFont()) return state().smallFont->heightAtSize(state().textSize);
    return 8 * bitmapSize();
}

int textwidth(std::string_view text) {
    requireGraphics();
    if (drawingInSmallFont()) return state().smallFont->textWidth(text, state().textSize);
    return static_cast<int>(text.size()) * 8 * bitmapSize();
}

unsigned imagesize(int left, int top, int right, int bottom) {
    const long size = (std::labs(static_cast<long>(right) - left) / 8 + 1) * 4 *
                          (std::labs(static_cast<long>(bottom) - top) + 1) +
                      6;
    return size > 65535 ? 65535u : static_cast<unsigned>(size);
}

// Stored-image layout: two little-endian words (width-1, height-1), then for
// each row four bit planes (blue, green, red, intensity) of ceil(width/8)
// bytes, the leftmost pixel in the high bit, then two spare bytes so the
// block is exactly imagesize() long.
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

void setallpalette(const palettetype& palette) {
    requireGraphics();
    const int count = std::min<int>(palette.size, kPaletteSize);
    for (int i = 0; i < count; ++i)
        if (palette.colors[i] >= 0) state().palette[i] = static_cast<std::uint8_t>(palette.colors[i] & 63);
}

const Framebuffer& screenPixels() { return state().pixels; }
const Palette& currentPalette() { return state().palette; }
bool graphicsActive() { return state().active; }
int getcolor() { return state().colour; }
int getFillColour() { return state().fillColour; }
int getCurrentX() { return state().currentX; }
int getCurrentY() { return state().currentY; }
int getTextFont() { return state().textFont; }
int getTextSize() { return state().textSize; }

int getpixel(int x, int y) { return onScreen(x, y) ? state().pixels[y * kScreenWidth + x] : 0; }
void putpixel(int x, int y, int colour) { plot(x, y, colour); }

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

bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

}  // namespace

void convertIndicesToArgb(std::span<const std::uint8_t> indices, const ArgbLookup& lookup, std::uint32_t* out) {
    std::size_t done = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (haveAvx2()) done = convertIndicesAvx2(indices.data(), indices.size(), lookup, out);
#endif
    convertIndicesPlainly(indices.data() + done, indices.size() - done, lookup, out + done);
}

void convertFrameToArgb(const Framebuffer& frame, const Palette& palette, std::span<std::uint32_t> out) {
    const std::size_t count = std::min(out.size(), frame.size());
    convertIndicesToArgb(std::span<const std::uint8_t>(frame.data(), count), argbLookupOf(palette), out.data());
}
