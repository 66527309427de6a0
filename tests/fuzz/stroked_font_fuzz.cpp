// SPDX-License-Identifier: LGPL-3.0-or-later
// Feeds arbitrary bytes to the graphics layer as its small font file, and
// draws with whatever it makes of them: the file goes through the real
// loading (file type, size limit, the reader), the text through the real
// line rasteriser into the screen. The font must load exactly when the
// reader accepts the bytes, text must fall back to the default font when
// it does not, and nothing may read or write outside a buffer.
//
// The bytes sit in an in-memory file (memfd); a private directory holds a
// LITT.CHR that links to it, and graphics is opened with that directory as
// the place of its files. Nothing is written to disk per input and the
// working directory is left alone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "memory_file.h"
#include "platform/backends/headless_backend.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/fonts/stroked_font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"

namespace {

// The font file: a private directory's LITT.CHR, a link to a memory file.
class InMemoryFontFile {
public:
    InMemoryFontFile()
        : dir_(std::filesystem::temp_directory_path() / ("korvanda-font-fuzz-" + std::to_string(::getpid()))) {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
        std::filesystem::create_directories(dir_);
        std::filesystem::create_symlink(file_.path(), dir_ / "LITT.CHR");
        installDisplayBackend(std::make_unique<HeadlessBackend>(std::vector<KeyPress>{}, HeadlessBackend::Options{}));
    }
    ~InMemoryFontFile() {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }
    InMemoryFontFile(const InMemoryFontFile&) = delete;
    InMemoryFontFile& operator=(const InMemoryFontFile&) = delete;

    // Holds `bytes` as the font file; returns the directory to open graphics in.
    const std::filesystem::path& hold(const std::uint8_t* data, std::size_t size) const {
        file_.hold(data, size);
        return dir_;
    }

private:
    MemoryFile file_{"LITT.CHR"};
    std::filesystem::path dir_;
};

int u16(const std::uint8_t* data, std::size_t at) { return data[at] | (data[at + 1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InMemoryFontFile file;
    const std::filesystem::path& dir = file.hold(data, size);
    // A new graphics session, so the font is read afresh (a font that loaded
    // is kept until closegraph).
    closegraph();
    int driver = DETECT;
    int mode = 0;
    initgraph(&driver, &mode, dir.c_str());
    if (!graphicsActive()) __builtin_trap();

    const bool accepted = StrokedFont::parse(std::span(data, size)).has_value();
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    // At size 4 the font's height is its full height in natural pixels.
    const int expected = accepted ? (u16(data, 12) - u16(data, 8)) / data[5] : 8;
    if (textheight("A") != expected) __builtin_trap();

    static constexpr int kOrigins[][2] = {{0, 0}, {630, 470}, {-40, 200}, {300, -20}, {100000, 5}};
    setcolor(14);
    if (!accepted) {
        // The default font stands in; the next selection tries the file again.
        outtextxy(-3, 470, "Aj|~ ");
        settextstyle(SMALL_FONT, HORIZ_DIR, 7);
        if (textheight("A") != 8 || textwidth("Aj|~ ") != 40) __builtin_trap();
        return 0;
    }
    // Every byte value, including those the font lacks; then a few
    // characters at every size, across the screen's edges.
    char all[256];
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    outtextxy(-7, 3, std::string_view(all, sizeof all));
    for (int textSize = StrokedFont::kMinSize - 1; textSize <= StrokedFont::kMaxSize + 1; ++textSize) {
        settextstyle(SMALL_FONT, HORIZ_DIR, textSize);
        for (const auto& origin : kOrigins) outtextxy(origin[0], origin[1], "Aj|~ ");
        if (textwidth("Aj|~ ") < 0 || textheight("A") < 0) __builtin_trap();
    }
    return 0;
}
