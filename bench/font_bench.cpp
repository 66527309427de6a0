// SPDX-License-Identifier: LGPL-3.0-or-later
// What a font file can cost: the list screen's 51 names drawn at size 6
// through the graphics layer, in the real small font, in the heaviest font
// the reader still takes (every glyph at the bounds on strokes, points and
// extent, each stroke zig-zagging corner to corner), and in the default font
// that stands in for a font that cannot be had. Compare the ratios.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "map/waterway_catalogue.h"
#include "platform/backends/headless_backend.h"
#include "platform/system/data_files.h"
#include "platform/graphics/fonts/stroked_font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes realFont() { return readDataFile("LITT.CHR", StrokedFont::kMaxFileBytes).value_or(Bytes{}); }

Bytes heaviestAcceptedFont() {
    constexpr int kGlyphs = 95;
    constexpr int kUnits = 256 / StrokedFont::kMaxGlyphExtentPixels;  // the extent spans the whole byte range
    const int strokes = static_cast<int>(StrokedFont::kMaxPointsPerGlyph / StrokedFont::kMaxPointsPerStroke);
    const int points = static_cast<int>(StrokedFont::kMaxPointsPerStroke);
    Bytes out = {'K', 'V', 'S', 'F', 1, kUnits, 32, kGlyphs, 0, 0, 200, 0, 255, 0, 0, 0};
    Bytes glyph;
    for (int s = 0; s < strokes; ++s) {
        glyph.push_back(static_cast<std::uint8_t>(points));
        for (int p = 0; p < points; ++p) {
            glyph.push_back(p % 2 ? 0 : 255);
            glyph.push_back(p % 4 < 2 ? 0 : 255);
        }
    }
    const std::uint32_t first = 16 + 8 * kGlyphs;
    for (std::uint32_t i = 0; i < kGlyphs; ++i) {
        const std::uint32_t offset = first + i * static_cast<std::uint32_t>(glyph.size());
        for (const std::uint32_t v : {255u | (static_cast<std::uint32_t>(strokes) << 16), offset})
            for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    }
    for (int i = 0; i < kGlyphs; ++i) out.insert(out.end(), glyph.begin(), glyph.end());
    return out;
}

// Draws the list's names with LITT.CHR holding `font` (none when empty).
void drawList(benchmark::State& state, const Bytes& font) {
    const fs::path dir = fs::temp_directory_path() / ("korvanda-font-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    if (!font.empty()) {
        std::ofstream out(dir / "LITT.CHR", std::ios::binary);
        out.write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
    }
    openHeadlessScreen();
    closegraph();
    int driver = DETECT;
    int mode = 0;
    initgraph(&driver, &mode, dir.c_str());
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const bool loaded = textheight("A") != 8;
    for (auto _ : state) {
        clearviewport();
        setcolor(15);
        for (int k = 0; k < kWaterwayCount; ++k)
            outtextxy(k < 26 ? 70 : 350, (k % 26) * 16, waterwayNames[static_cast<std::size_t>(k)]);
        benchmark::DoNotOptimize(screenPixels().data());
    }
    state.counters["small_font_loaded"] = loaded;
    state.counters["font_bytes"] = static_cast<double>(font.size());
    closegraph();
    fs::remove_all(dir);
}

void BM_ListInTheRealFont(benchmark::State& state) { drawList(state, realFont()); }
void BM_ListInTheHeaviestAcceptedFont(benchmark::State& state) { drawList(state, heaviestAcceptedFont()); }
void BM_ListInTheDefaultFont(benchmark::State& state) { drawList(state, {}); }

}  // namespace

BENCHMARK(BM_ListInTheRealFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListInTheHeaviestAcceptedFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListInTheDefaultFont)->Unit(benchmark::kMicrosecond);
