// SPDX-License-Identifier: LGPL-3.0-or-later
// Reading and drawing a 640x365 map picture kept as five strips (the real
// map's shape), from a fixture file in a temporary directory. Reports the
// most picture memory held at once next to the size of one strip.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "map/map_picture.h"
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/picture_buffers.h"
#include "platform/backends/headless_backend.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/stored_image.h"

namespace {

constexpr int kRight = 640;   // strips are `right` pixels wide
constexpr int kBottom = 364;  // five strips of 74 rows, s = 73

// Builds the fixture in the order the reader expects: the encoded header, then the strips end to
// end with no gap. The reader finds strip k at the data offset plus k block sizes, so the encoded
// blocks must be as long as imagesize() reports.
std::vector<std::uint8_t> fiveStripPicture() {
    MapPictureHeader header;
    header.palette.size = 16;
    // In a BGI palette -1 leaves that entry's colour unchanged.
    header.palette.colors.fill(-1);
    header.right = kRight;
    header.bottom = kBottom;
    header.dataOffset = static_cast<std::int32_t>(kMapPictureHeaderSize);
    const auto headerBytes = encodeMapPictureHeader(header);
    std::vector<std::uint8_t> file(headerBytes.begin(), headerBytes.end());
    // The reader's own sum: 365 / 5 + 1 = 74 rows. It refuses a block whose stored height differs.
    const int rows = (kBottom + 1) / 5 + 1;
    for (int k = 0; k < kMapStripCount; ++k) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kRight) * rows);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < kRight; ++x) pixels[static_cast<std::size_t>(y) * kRight + x] = static_cast<std::uint8_t>((x / 7 + y / 5 + k) % 16);
        const auto block = encodeStoredImage(kRight, rows, pixels);
        file.insert(file.end(), block.begin(), block.end());
    }
    return file;
}

// Only the loop is timed, and each pass opens, checks and draws the file anew.
void drawFiveStripMapPicture(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvanda-map-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    const std::vector<std::uint8_t> file = fiveStripPicture();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the first draw.
    std::ofstream("can.bgi", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    openHeadlessScreen();
    setPictureBufferLimit(std::nullopt);  // starts the memory figures afresh
    for (auto _ : state) {
        drawMapPicture();
        benchmark::DoNotOptimize(screenPixels().data());
    }
    // The corners are inclusive: columns 0 to 639 and rows 0 to 73 make one 640 x 74 strip.
    state.counters["strip_bytes"] = static_cast<double>(imagesize(0, 0, kRight - 1, (kBottom + 1) / 5));
    state.counters["peak_picture_bytes"] = static_cast<double>(peakPictureBufferBytes());
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));

    closegraph();
    installDisplayBackend(nullptr);
    // Restored before the removal, so the process is not left in a deleted working directory.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

BENCHMARK(drawFiveStripMapPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
