// SPDX-License-Identifier: LGPL-3.0-or-later
// Shared fixtures: a headless graphics screen, key scripts, replays, and
// pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/headless_backend.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/pixel_engines.h"
#include "platform/input/keyboard.h"
#include "platform/system/process.h"
#include "replay/replay.h"

// A whole file's bytes; empty when it cannot be read.
inline std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The committed small font, data/LITT.CHR.
inline std::vector<std::uint8_t> committedFontBytes() {
    return readWholeFile(std::filesystem::path(KORVANDA_SOURCE_DIR) / "data" / "LITT.CHR");
}

// The small font as it was before it had the French letters: printable
// ASCII only, codes 32..126 (also one of the font fuzzer's seeds).
inline std::vector<std::uint8_t> asciiOnlyFontBytes() {
    return readWholeFile(std::filesystem::path(KORVANDA_SOURCE_DIR) / "tests" / "fuzz" / "corpus" /
                         "stroked_font_fuzz" / "ascii_only.chr");
}

// An engine by its name in the tests' names and messages.
inline void PrintTo(PixelEngine engine, std::ostream* out) { *out << pixelEngineName(engine); }
inline std::string engineName(const ::testing::TestParamInfo<PixelEngine>& info) {
    return std::string(pixelEngineName(info.param));
}

// Opens a headless screen for the test, with an optional key script, and
// puts everything back afterwards.
class HeadlessScreen : public ::testing::Test {
protected:
    void SetUp() override { openScreen(""); }
    void TearDown() override {
        closegraph();
        installDisplayBackend(nullptr);
        discardQueuedKeys();
        setProcessEndHandler(nullptr);
    }

    void openScreen(std::string_view keys) {
        backend_ = openHeadlessScreen(parseKeyScript(keys));
        ASSERT_NE(backend_, nullptr);
    }

    void addKeys(std::string_view keys) { backend_->appendKeys(parseKeyScript(keys)); }

    // Counts pixels of `colour` in the inclusive rectangle.
    static int countColour(int colour, int left = 0, int top = 0, int right = kScreenWidth - 1,
                           int bottom = kScreenHeight - 1) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) count += getpixel(x, y) == colour;
        return count;
    }

    HeadlessBackend* backend_ = nullptr;  // owned by the platform
};

// A replay of the program on a key script, its standard output captured.
struct ReplayRun {
    ReplayResult result;
    std::string out;  // what the program printed
};

// Runs `keys` (a key script) with every frame kept; the seed is the
// calendar time the program starts at.
ReplayRun replay(std::string_view keys, ReplayOptions options = {});
ReplayRun replay(std::string_view keys, std::int64_t seed);
// Runs `keys` as given, frames only to `sink`, output dropped.
ReplayResult quietReplay(const std::vector<KeyPress>& keys, std::int64_t seed, const ReplayFrameSink& sink = {});

// Counts pixels of `colour` in the inclusive rectangle of a frame.
int countIn(const Framebuffer& pixels, int colour, int left, int top, int right, int bottom);
