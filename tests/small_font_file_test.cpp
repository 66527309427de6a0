// SPDX-License-Identifier: LGPL-3.0-or-later
// The small font's file as the graphics layer finds and loads it: anything
// but a regular font file within the font's limits counts as a missing font
// (text in the default font at size 1), loading never blocks, a font that
// loaded is kept and one that could not be had is tried again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/fonts/stroked_font.h"
#include "platform/graphics/graphics_access.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

constexpr int kListSize = 6;
// textheight at size 6: the default font's 8 rows when the small font is
// missing, the real small font's 14 rows when it loaded.
constexpr int kDefaultFontHeight = 8;
constexpr int kRealFontHeightAtSix = 14;

// A well-formed font far beyond what any real one needs: 95 glyphs of 20
// strokes of 255 points each, zig-zagging across the glyph box (971,676
// bytes). The old reader took it, and a list screen in it took seconds.
Bytes heavyFontBytes() {
    constexpr int kGlyphs = 95, kStrokes = 20, kPoints = 255;
    Bytes out = {'K', 'V', 'S', 'F', 1, 16, 32, kGlyphs, 21, 0, 126, 0, 161, 0, 0, 0};
    Bytes glyph;
    for (int s = 0; s < kStrokes; ++s) {
        glyph.push_back(kPoints);
        for (int p = 0; p < kPoints; ++p) {
            glyph.push_back(p % 2 ? 0 : 255);
            glyph.push_back(static_cast<std::uint8_t>((p * 37 + s) % 162));
        }
    }
    const std::uint32_t first = 16 + 8 * kGlyphs;
    for (std::uint32_t i = 0; i < kGlyphs; ++i) {
        const std::uint32_t offset = first + i * static_cast<std::uint32_t>(glyph.size());
        for (const std::uint32_t v : {150u | (kStrokes << 16), offset})
            for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    }
    for (int i = 0; i < kGlyphs; ++i) out.insert(out.end(), glyph.begin(), glyph.end());
    return out;
}

class ScratchDirectory {
public:
    ScratchDirectory()
        : dir_(fs::temp_directory_path() / ("korvanda-font-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter()++))) {
        fs::create_directories(dir_);
    }
    ~ScratchDirectory() {
        std::error_code error;
        fs::remove_all(dir_, error);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const fs::path& path() const { return dir_; }
    fs::path font() const { return dir_ / "LITT.CHR"; }
    void writeFont(const Bytes& bytes) const {
        std::ofstream out(font(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    fs::path dir_;
};

}  // namespace

class SmallFontFile : public HeadlessScreen {
protected:
    // Graphics opened again with the font files looked for in `dir` alone.
    void reopenIn(const fs::path& dir) {
        closegraph();
        int driver = DETECT;
        int mode = 0;
        initgraph(&driver, &mode, dir.c_str());
        ASSERT_TRUE(graphicsActive());
    }

    // Selects the small font at the list's size, giving up after a few
    // seconds; a FIFO that blocked the selection is then opened for writing,
    // which lets the blocked open return.
    int heightAfterSelecting(const fs::path& fifoToRelease = {}) {
        std::packaged_task<int()> select([] {
            settextstyle(SMALL_FONT, HORIZ_DIR, kListSize);
            return textheight("A");
        });
        std::future<int> height = select.get_future();
        std::thread worker(std::move(select));
        const bool finished = height.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!finished && !fifoToRelease.empty()) {
            const int fd = ::open(fifoToRelease.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        worker.join();
        EXPECT_TRUE(finished) << "selecting the small font blocked";
        return height.get();
    }
};

TEST_F(SmallFontFile, WhatIsNotARegularFontFileCountsAsMissing) {
    struct Case {
        const char* what;
        std::function<void(const ScratchDirectory&)> make;
    };
    const std::vector<Case> cases = {
        {"no file", [](const ScratchDirectory&) {}},
        {"a FIFO", [](const ScratchDirectory& d) { ASSERT_EQ(::mkfifo(d.font().c_str(), 0600), 0); }},
        {"a directory", [](const ScratchDirectory& d) { fs::create_directory(d.font()); }},
        {"a link to /dev/zero", [](const ScratchDirectory& d) { fs::create_symlink("/dev/zero", d.font()); }},
        {"a link to nowhere", [](const ScratchDirectory& d) { fs::create_symlink(d.path() / "gone", d.font()); }},
        {"an empty file", [](const ScratchDirectory& d) { d.writeFont({}); }},
        {"the real font cut short", [](const ScratchDirectory& d) {
             Bytes cut = committedFontBytes();
             cut.resize(cut.size() / 2);
             d.writeFont(cut);
         }},
        {"a valid but heavy font", [](const ScratchDirectory& d) { d.writeFont(heavyFontBytes()); }},
        {"the real font padded past the size limit", [](const ScratchDirectory& d) {
             Bytes padded = committedFontBytes();
             padded.resize(StrokedFont::kMaxFileBytes + 1);
             d.writeFont(padded);
         }},
    };
    for (const Case& c : cases) {
        const ScratchDirectory dir;
        c.make(dir);
        reopenIn(dir.path());
        EXPECT_EQ(heightAfterSelecting(dir.font()), kDefaultFontHeight) << c.what;
        // Text goes out in the default font at size 1: 8 pixels per character.
        EXPECT_EQ(textwidth("AB"), 16) << c.what;
    }
}

TEST_F(SmallFontFile, TheRealFontLoadsFromAFileOrALinkToOne) {
    const ScratchDirectory dir;
    dir.writeFont(committedFontBytes());
    reopenIn(dir.path());
    EXPECT_EQ(heightAfterSelecting(), kRealFontHeightAtSix);

    const ScratchDirectory linked;
    fs::create_symlink(dir.font(), linked.font());
    reopenIn(linked.path());
    EXPECT_EQ(heightAfterSelecting(), kRealFontHeightAtSix);
}

// A font file from before the French letters (ASCII only) loads as well:
// ASCII as in the committed font, the letters it lacks drawn as nothing.
TEST_F(SmallFontFile, AFontWithoutTheFrenchLettersLoadsAndSkipsThem) {
    const std::string eleve = "\xc9l\xe8ve";  // "Élève" in the program's code page
    const ScratchDirectory committed;
    committed.writeFont(committedFontBytes());
    reopenIn(committed.path());
    ASSERT_EQ(heightAfterSelecting(), kRealFontHeightAtSix);
    const int lve = textwidth("lve");
    EXPECT_GT(textwidth(eleve), lve);

    const ScratchDirectory asciiOnly;
    asciiOnly.writeFont(asciiOnlyFontBytes());
    reopenIn(asciiOnly.path());
    ASSERT_EQ(heightAfterSelecting(), kRealFontHeightAtSix);
    EXPECT_EQ(textwidth("lve"), lve);
    EXPECT_EQ(textwidth(eleve), lve);
    setcolor(14);
    outtextxy(100, 100, eleve);
    const Framebuffer drawnEleve = screenPixels();
    EXPECT_GT(countColour(14), 0);
    clearviewport();
    outtextxy(100, 100, "lve");
    EXPECT_EQ(screenPixels(), drawnEleve);
}

TEST_F(SmallFontFile, AFontThatLoadedIsKeptUntilGraphicsCloses) {
    const ScratchDirectory dir;
    dir.writeFont(committedFontBytes());
    reopenIn(dir.path());
    EXPECT_EQ(heightAfterSelecting(), kRealFontHeightAtSix);
    // Gone from the disk: the next selections keep the font already read.
    fs::remove(dir.font());
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    EXPECT_EQ(heightAfterSelecting(), kRealFontHeightAtSix);
    // A new graphics session reads the file again.
    reopenIn(dir.path());
    EXPECT_EQ(heightAfterSelecting(), kDefaultFontHeight);
}

TEST_F(SmallFontFile, AFontThatCouldNotBeHadIsTriedAgainAtTheNextSelection) {
    const ScratchDirectory dir;
    reopenIn(dir.path());
    EXPECT_EQ(heightAfterSelecting(), kDefaultFontHeight);
    dir.writeFont(committedFontBytes());
    EXPECT_EQ(heightAfterSelecting(), kRealFontHeightAtSix);
}

// Drawing in a font that loaded goes through the screen's line rasteriser:
// what the font plots is what the screen shows.
TEST_F(SmallFontFile, TextInTheSmallFontLandsOnTheScreen) {
    const ScratchDirectory dir;
    dir.writeFont(committedFontBytes());
    reopenIn(dir.path());
    ASSERT_EQ(heightAfterSelecting(), kRealFontHeightAtSix);
    setcolor(14);
    outtextxy(100, 100, "H");
    const int width = textwidth("H");
    EXPECT_GT(countColour(14, 100, 100, 100 + width, 100 + kRealFontHeightAtSix), 10);
    EXPECT_EQ(countColour(14), countColour(14, 100, 100, 100 + width, 100 + kRealFontHeightAtSix));
}
