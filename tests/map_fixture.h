// SPDX-License-Identifier: LGPL-3.0-or-later
// A small map picture for tests that run whole modes before (or apart from)
// the real map: white water, a black-shored lake around lake erie's seed,
// grey land elsewhere, written as can.bgi into a temporary directory that
// becomes the working directory.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "map/map_picture.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/stored_image.h"

class FixtureMapDirectory {
public:
    static constexpr int kBottom = 364;

    FixtureMapDirectory() : previous_(std::filesystem::current_path()) {
        dir_ = std::filesystem::temp_directory_path() /
               ("korvanda-fixture-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(dir_);
        writePicture(dir_ / "can.bgi");
        std::filesystem::current_path(dir_);
    }
    ~FixtureMapDirectory() {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
        std::filesystem::remove_all(dir_, error);
    }
    FixtureMapDirectory(const FixtureMapDirectory&) = delete;
    FixtureMapDirectory& operator=(const FixtureMapDirectory&) = delete;

    // Colour of the fixture picture at (x, y); rows below the picture are black.
    static int colourAt(int x, int y) {
        if (y > kBottom) return 0;
        const int dx = x - 474, dy = y - 350;
        const int d2 = dx * dx + dy * dy;
        if (d2 <= 36) return 15;  // lake erie
        if (d2 <= 64) return 0;   // its shore
        if (y < 200) return 15;   // an ocean in the north
        if (y == 200) return 0;
        return 6;                 // land
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    static void writePicture(const std::filesystem::path& path) {
        const int stripStep = (kBottom + 1) / 5;
        const int width = 640;
        MapPictureHeader header;
        header.palette.size = 16;
        for (int i = 0; i < 16; ++i) header.palette.colors[i] = static_cast<std::int8_t>(kDefaultPalette[i]);
        header.right = width;
        header.bottom = kBottom;
        header.dataOffset = static_cast<std::int32_t>(kMapPictureHeaderSize);
        std::ofstream out(path, std::ios::binary);
        const auto headerBytes = encodeMapPictureHeader(header);
        out.write(reinterpret_cast<const char*>(headerBytes.data()), headerBytes.size());
        const int tops[5] = {0, stripStep, 2 * stripStep + 1, 3 * stripStep + 2, 4 * stripStep + 3};
        for (const int top : tops) {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * (stripStep + 1));
            for (int y = 0; y <= stripStep; ++y)
                for (int x = 0; x < width; ++x) pixels[y * width + x] = static_cast<std::uint8_t>(colourAt(x, top + y));
            const auto block = encodeStoredImage(width, stripStep + 1, pixels);
            out.write(reinterpret_cast<const char*>(block.data()), block.size());
        }
    }

    std::filesystem::path previous_;
    std::filesystem::path dir_;
};
