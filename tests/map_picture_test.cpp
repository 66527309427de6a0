// SPDX-License-Identifier: LGPL-3.0-or-later
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "map/map_picture.h"
#include "mapbuilder/map_encoder.h"
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/picture_buffers.h"
#include "platform/graphics/stored_image.h"
#include "test_support.h"

namespace {

// Puts hand-built map files through the picture loader on a headless screen and checks the pixels,
// palette, printed text and exit status that result. The bytes are a header written field by field
// here, apart from the program's own header encoder, followed by stored-image blocks, and they go
// into can.bgi in a temporary working directory. runLoader captures standard output around the
// load and turns a ProcessExit into a status; screenIs then compares the whole screen with a
// colour rule. Screen contents and palette outlast a load, so looped cases reopen the screen
// first. The closing tests run the map builder's encoder against the same loader.
constexpr int kBackground = 7;  // never used inside a fixture picture

using Bytes = std::vector<std::uint8_t>;
using PixelRule = std::function<int(int x, int y)>;

// The header as plain values, so that a test can set fields the loader must refuse, such as a
// negative edge or an offset past the end. The defaults describe a picture with no palette entries
// whose blocks follow the header directly.
struct HeaderFields {
    std::array<std::uint8_t, 2> leading{0, 0};
    std::uint8_t paletteCount = 0;
    std::array<std::int8_t, 16> colours{};
    int right = 0;
    int bottom = 0;
    // 2 leading bytes, 1 count, 16 colours, two 2-byte edges and this 4-byte offset make 27 bytes,
    // so 27 points just past the header.
    std::int32_t dataOffset = 27;
};

// Emits the lowest byte first whatever the host's byte order: 281 (0x0119) in two bytes becomes
// 0x19, 0x01.
void appendLittleEndian(Bytes& out, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

Bytes headerBytes(const HeaderFields& h) {
    Bytes out{h.leading[0], h.leading[1], h.paletteCount};
    for (const std::int8_t c : h.colours) out.push_back(static_cast<std::uint8_t>(c));
    // The cast to 16 bits keeps a negative edge's two's complement pattern, so -5 is written as
    // 0xFB, 0xFF and the loader can be shown a negative value.
    appendLittleEndian(out, static_cast<std::uint16_t>(h.right), 2);
    appendLittleEndian(out, static_cast<std::uint16_t>(h.bottom), 2);
    appendLittleEndian(out, static_cast<std::uint32_t>(h.dataOffset), 4);
    return out;
}

// Rows are the outer loop, so the pixels are laid out row by row, one byte each, before encoding.
// The rule gets coordinates relative to this image, not to the screen.
Bytes storedImage(int width, int height, const PixelRule& rule) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(static_cast<std::uint8_t>(rule(x, y)));
    return encodeStoredImage(width, height, pixels);
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Fifteen colours repeat along a row and shift by two from one row to the next. Values from 7 up
// move one higher, so x = 7, y = 0 gives 8, and a pixel still showing 7 was not drawn.
int onePattern(int x, int y) {
    const int c = (x + 2 * y) % 15;
    return c >= kBackground ? c + 1 : c;  // 0..15 without the background
}

// Strip k shows colours k+1 and k+9 in alternate columns.
int stripColour(int strip, int x) { return strip + 1 + (x % 2) * 8; }

// A single block includes its right and bottom edges, so right 16 and bottom 10 give an image of
// 17 x 11 pixels.
Bytes onePicture(HeaderFields h, const PixelRule& rule = onePattern) {
    Bytes out = headerBytes(h);
    append(out, storedImage(h.right + 1, h.bottom + 1, rule));
    return out;
}

// Strips are `right` pixels wide, one column less than a single block with the same edge, and each
// has one row more than the step. Bottom 281 gives a step of 282 / 5 = 56 and five strips of 57
// rows. A colour shift yields a second picture of the same size with other pixels.
Bytes stripPicture(HeaderFields h, int colourShift = 0) {
    Bytes out = headerBytes(h);
    const int step = (h.bottom + 1) / 5;
    for (int k = 0; k < 5; ++k)
        append(out, storedImage(h.right, step + 1, [k, colourShift](int x, int) { return (stripColour(k, x) + colourShift) % 16; }));
    return out;
}

// Records each key read from the text console after graphics mode is left,
// with how much had been written to standard output by then.
struct TextKeyLog {
    int reads = 0;
    bool graphicsOpenAtRead = false;
    off_t stdoutBytesAtRead = -1;
};

// Stands in for the display when the loader is expected to give up and ask for a key on the text
// console. The log is held by reference and must outlive the last key read.
class TextKeyBackend final : public DisplayBackend {
public:
    explicit TextKeyBackend(TextKeyLog& log) : log_(log) {}
    bool openScreen() override { return true; }
    void closeScreen() override {}
    // A wait on the graphics screen ends the program with status 0 at once, so a loader that
    // waited there would neither hang the test nor count as a text console read.
    void wait(const WaitRequest&, const Framebuffer&, const Palette&, KeySink&) override { endProcess(0); }
    std::int64_t calendarSeconds() override { return 0; }
    int readTextModeKey() override {
        ++log_.reads;
        log_.graphicsOpenAtRead = graphicsActive();
        // While gtest captures standard output, descriptor 1 is a temporary file, so its offset is
        // the number of bytes that have really reached it. Text still sitting in a stdio buffer is
        // not counted, which shows whether the message was flushed before the wait.
        log_.stdoutBytesAtRead = lseek(STDOUT_FILENO, 0, SEEK_CUR);
        return 'k';
    }
    void clearTextConsole() override {}

private:
    TextKeyLog& log_;
};

// What one load did. An empty status means that the loader returned to its caller.
struct Outcome {
    std::optional<int> status;  // set when the loader ended the program
    std::string output;
};

}  // namespace

// Gives each test an empty working directory, no picture buffer limit and a screen filled with the
// background colour.
class MapPicture : public HeadlessScreen {
protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        previousDirectory_ = std::filesystem::current_path();
        // mkdtemp replaces the X's in place, so it needs a writable string, and the same string
        // then holds the directory's real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "korvanda-map-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        // The loader is run on the relative name can.bgi, so the working directory decides which
        // file it reads.
        std::filesystem::current_path(directory_);
        setPictureBufferLimit(std::nullopt);
        paintBackground();
    }

    void TearDown() override {
        // The limit is cleared here too, so a test that set one does not pass it on. The working
        // directory is moved back before the temporary one is removed, so the process is not left
        // in a deleted directory.
        setPictureBufferLimit(std::nullopt);
        std::filesystem::current_path(previousDirectory_);
        std::filesystem::remove_all(directory_);
        HeadlessScreen::TearDown();
    }

    static void paintBackground() {
        setfillstyle(SOLID_FILL, kBackground);
        bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    }

    // Starts a case from a newly opened screen, also after a loader run that closed graphics. The
    // ASSERT leaves only this helper when it fails; the calling test goes on.
    void reopenScreen() {
        closegraph();
        int driver = DETECT;
        int mode = 0;
        initgraph(&driver, &mode, "");
        ASSERT_TRUE(graphicsActive());
        paintBackground();
    }

    // Replaces the whole file, so nothing of a longer earlier picture remains. The stream closes
    // on return, and the loader can then read the complete bytes.
    static void writeMapFile(const Bytes& bytes, const std::filesystem::path& path = "can.bgi") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs the load and reports how it ended. Reading the captured text comes after the try block,
    // so the capture is closed both when the loader returns and when it ends the program.
    static Outcome runLoader(const std::function<void()>& load = drawMapPicture) {
        Outcome outcome;
        testing::internal::CaptureStdout();
        try {
            load();
        } catch (const ProcessExit& exit) {
            outcome.status = exit.status;
        }
        outcome.output = testing::internal::GetCapturedStdout();
        return outcome;
    }

    // Compares the whole screen with `expected`, reporting the first mismatch.
    static testing::AssertionResult screenIs(const PixelRule& expected) {
        int mismatches = 0;
        std::string first;
        // The counter goes up only at a differing pixel, and the text is built only while the old
        // count is 0. It therefore names the first mismatch in row order, while the total covers
        // the whole screen.
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (getpixel(x, y) != expected(x, y) && mismatches++ == 0)
                    first = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(getpixel(x, y)) +
                            ", expected " + std::to_string(expected(x, y));
        if (mismatches == 0) return testing::AssertionSuccess();
        return testing::AssertionFailure() << mismatches << " pixels differ, first " << first;
    }

    std::filesystem::path previousDirectory_;
    std::filesystem::path directory_;
};

TEST_F(MapPicture, OneBlockPicturesAreDrawnAtTheOrigin) {
    struct Case {
        int right, bottom;
    };
    // bottom 280 is the tallest single block; right 639 makes it 640 wide.
    for (const Case c : {Case{16, 280}, Case{0, 0}, Case{639, 10}, Case{100, 200}}) {
        SCOPED_TRACE("right " + std::to_string(c.right) + " bottom " + std::to_string(c.bottom));
        reopenScreen();
        writeMapFile(onePicture({.right = c.right, .bottom = c.bottom}));
        const Outcome outcome = runLoader();
        EXPECT_FALSE(outcome.status);
        EXPECT_EQ(outcome.output, "");
        // Both edges belong to the block, so right 0 and bottom 0 must show exactly one pixel.
        EXPECT_TRUE(screenIs([&c](int x, int y) { return x <= c.right && y <= c.bottom ? onePattern(x, y) : kBackground; }));
    }
}

// The expected positions are written out as numbers rather than computed. They follow 0, step, 2 *
// step + 1, 3 * step + 2 and 4 * step + 3; for bottom 281 and step 56 that is 0, 56, 113, 170 and
// 227.
TEST_F(MapPicture, TallPicturesAreDrawnAsFiveOverlappingStrips) {
    struct Case {
        int right, bottom;
        int width;  // of each strip: `right`, one less than a single block
        int step;
        std::array<int, 5> tops;
    };
    const Case cases[] = {
        {16, 281, 16, 56, {0, 56, 113, 170, 227}},
        {16, 479, 16, 96, {0, 96, 193, 290, 387}},  // the last strip is cut at row 479
        {639, 281, 639, 56, {0, 56, 113, 170, 227}},
        {640, 364, 640, 73, {0, 73, 147, 221, 295}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("right " + std::to_string(c.right) + " bottom " + std::to_string(c.bottom));
        reopenScreen();
        writeMapFile(stripPicture({.right = c.right, .bottom = c.bottom}));
        const Outcome outcome = runLoader();
        EXPECT_FALSE(outcome.status);
        // Where strips overlap, the later one is on top.
        EXPECT_TRUE(screenIs([&c](int x, int y) {
            int shown = kBackground;
            // Later strips overwrite `shown`, as they do on the screen. With these tops only row
            // `step` is shared: strip 0 covers rows 0..56 and strip 1 rows 56..112 when the step
            // is 56.
            for (int k = 0; k < 5; ++k)
                if (x < c.width && y >= c.tops[k] && y <= c.tops[k] + c.step) shown = stripColour(k, x);
            return shown;
        }));
        EXPECT_EQ(getpixel(0, c.step - 1), stripColour(0, 0));
        EXPECT_EQ(getpixel(0, c.step), stripColour(1, 0));
        EXPECT_EQ(getpixel(c.width - 1, 0), stripColour(0, c.width - 1));
        // A strip 640 pixels wide leaves no column to its right, so this reads off the screen,
        // where getpixel gives 0.
        EXPECT_EQ(getpixel(c.width, 0), c.width < kScreenWidth ? kBackground : 0);
    }
    // The last case has step 73 and its last strip starts at 295, so it ends at row 368 and row
    // 479 stays background.
    EXPECT_EQ(getpixel(0, 479), kBackground);
}

// With bottom 479 the step is 96 and the last strip starts at 4 * 96 + 3 = 387. Its 97 rows would
// reach row 483, so the four past row 479 have no place on the screen.
TEST_F(MapPicture, FullHeightPictureCutsItsLastStripAtTheBottomRow) {
    writeMapFile(stripPicture({.right = 16, .bottom = 479}));
    EXPECT_FALSE(runLoader().status);
    EXPECT_EQ(getpixel(0, 96), stripColour(1, 0));  // painted by the first strip, then the second
    EXPECT_EQ(getpixel(0, 95), stripColour(0, 0));
    EXPECT_EQ(getpixel(0, 387), stripColour(4, 0));
    EXPECT_EQ(getpixel(0, 479), stripColour(4, 0));
}

// The reference is drawn with both bytes 0; other values must change neither the pixels nor the
// palette.
TEST_F(MapPicture, LeadingHeaderBytesAreIgnored) {
    writeMapFile(onePicture({.right = 20, .bottom = 20}));
    ASSERT_FALSE(runLoader().status);
    const Framebuffer reference = screenPixels();
    for (const std::array<std::uint8_t, 2> leading : {std::array<std::uint8_t, 2>{0xFF, 0xFF}, {0x42, 0x99}, {0x00, 0x80}}) {
        reopenScreen();
        writeMapFile(onePicture({.leading = leading, .right = 20, .bottom = 20}));
        EXPECT_FALSE(runLoader().status);
        EXPECT_TRUE(screenPixels() == reference);
        EXPECT_EQ(currentPalette(), kDefaultPalette);
    }
}

TEST_F(MapPicture, BytesOutsideTheBlocksAreIgnored) {
    writeMapFile(stripPicture({.right = 24, .bottom = 300}));
    ASSERT_FALSE(runLoader().status);
    const Framebuffer reference = screenPixels();

    // The offset moves the blocks to byte 100, with 73 filler bytes between them and the header.
    // The blocks are copied from a plain file past its 27 header bytes, and 50 more filler bytes
    // follow the last one. The same screen as before shows that the loader goes by the offset and
    // ignores both runs of filler.
    Bytes padded = headerBytes({.right = 24, .bottom = 300, .dataOffset = 100});
    padded.resize(100, 0xAB);
    const Bytes plain = stripPicture({.right = 24, .bottom = 300});
    padded.insert(padded.end(), plain.begin() + 27, plain.end());
    padded.resize(padded.size() + 50, 0xCD);
    reopenScreen();
    writeMapFile(padded);
    EXPECT_FALSE(runLoader().status);
    EXPECT_TRUE(screenPixels() == reference);
}

// The count says how many leading entries are applied. With 3, entries 0 to 2 become 63, 62 and 61
// and the other thirteen keep their default codes; with 0 the whole default palette stays.
TEST_F(MapPicture, PaletteFromTheHeader) {
    auto codes = [](auto... c) { return std::array<std::int8_t, 16>{static_cast<std::int8_t>(c)...}; };
    const auto distinct = codes(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48);
    const Palette distinctPalette = {63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48};
    struct Case {
        std::uint8_t count;
        std::array<std::int8_t, 16> colours;
        Palette expected;
    };
    const Case cases[] = {
        {16, distinct, distinctPalette},
        {17, distinct, distinctPalette},   // counts above 16 act as 16
        {255, distinct, distinctPalette},
        {3, distinct, {63, 62, 61, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}},
        {0, distinct, kDefaultPalette},
        // A negative code leaves its entry as it was.
        {16, codes(-1, 10, -128, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, -5),
         {0, 10, 2, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        reopenScreen();
        writeMapFile(onePicture({.paletteCount = c.count, .colours = c.colours, .right = 8, .bottom = 8}));
        EXPECT_FALSE(runLoader().status);
        EXPECT_EQ(currentPalette(), c.expected);
    }
}

// The values set here differ from what the fixture leaves behind, such as fill colour 4 against
// the background's 7. A strip picture is used so that five images are drawn before the settings
// are read back.
TEST_F(MapPicture, LeavesDrawingSettingsAsTheyWere) {
    setcolor(3);
    setfillstyle(SOLID_FILL, 4);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    moveto(17, 23);
    writeMapFile(stripPicture({.right = 30, .bottom = 290}));
    EXPECT_FALSE(runLoader().status);
    EXPECT_EQ(getcolor(), 3);
    EXPECT_EQ(getFillColour(), 4);
    EXPECT_EQ(getTextFont(), DEFAULT_FONT);
    EXPECT_EQ(getTextSize(), 3);
    EXPECT_EQ(getCurrentX(), 17);
    EXPECT_EQ(getCurrentY(), 23);
}

// The screen is not reopened between the loads, so pixel (0, 0) can go from colour 1 to 6 only if
// the second file was read and drawn over the first.
TEST_F(MapPicture, FileIsReadAfreshOnEveryCall) {
    writeMapFile(stripPicture({.right = 16, .bottom = 290}));
    ASSERT_FALSE(runLoader().status);
    EXPECT_EQ(getpixel(0, 0), stripColour(0, 0));
    writeMapFile(stripPicture({.right = 16, .bottom = 290}, 5));
    ASSERT_FALSE(runLoader().status);
    EXPECT_EQ(getpixel(0, 0), (stripColour(0, 0) + 5) % 16);
}

TEST_F(MapPicture, HoldsOneStripAtATime) {
    writeMapFile(stripPicture({.right = 640, .bottom = 364}));
    setPictureBufferLimit(std::nullopt);
    ASSERT_FALSE(runLoader().status);
    // Right 640 and bottom 364 give strips of 640 x 74 pixels, hence the inclusive corners 639 and
    // 73. A peak equal to one such strip means that each buffer was released before the next was
    // taken.
    const std::size_t stripBytes = imagesize(0, 0, 639, 73);
    EXPECT_EQ(peakPictureBufferBytes(), stripBytes);
    EXPECT_EQ(largestPictureBuffer(), stripBytes);
    EXPECT_EQ(pictureBufferBytesHeld(), 0u);
}

TEST_F(MapPicture, OutOfMemoryLeavesGraphicsWritesTwoLinesWaitsForAKeyAndEnds) {
    const std::size_t strip = imagesize(0, 0, 15, 56);  // right 16, bottom 281
    const std::size_t block = imagesize(0, 0, 16, 10);  // right 16, bottom 10
    struct Case {
        // One way to run out of memory: `limit` caps the bytes held at once, and `buffersGiven`,
        // when set, refuses further buffers after that many.
        const char* label;
        Bytes picture;
        std::size_t limit;
        // Also the first row that must still be background: 113 when rows 0..112 were drawn, 0
        // when nothing was.
        int rowsDrawn;  // rows of the picture on the screen when memory ran out
        std::optional<std::size_t> buffersGiven = std::nullopt;  // before memory runs out
    };
    const Case cases[] = {
        // The cap is on what is held at once and the loader holds one strip
        // at a time: with less than a strip the first one fails.
        {"first strip", stripPicture({.right = 16, .bottom = 281}), strip - 1, 0},
        {"one block", onePicture({.right = 16, .bottom = 10}), block - 1, 0},
        // Two strips drawn (rows 0..56 and 56..112), then the third is refused.
        {"third strip", stripPicture({.right = 16, .bottom = 281}), strip, 113, 2},
    };
    // The second line has no line break at its end. Output is compared in full, so any text
    // printed after the key press would fail the case as well.
    const std::string message = "DaviREV> Out of heap space.\nDaviREV> Press any key to abort";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TextKeyLog keys;
        installDisplayBackend(std::make_unique<TextKeyBackend>(keys));
        reopenScreen();
        writeMapFile(c.picture);
        setPictureBufferLimit(c.limit);
        refusePictureBuffersAfter(c.buffersGiven);
        const Outcome outcome = runLoader();
        EXPECT_EQ(outcome.status, kOutOfHeapStatus);
        EXPECT_EQ(outcome.output, message);
        EXPECT_FALSE(graphicsActive());
        EXPECT_EQ(keys.reads, 1);
        EXPECT_FALSE(keys.graphicsOpenAtRead);
        EXPECT_EQ(keys.stdoutBytesAtRead, static_cast<off_t>(message.size()));  // shown before the wait
        if (c.rowsDrawn > 0) {
            EXPECT_NE(getpixel(0, 0), kBackground);
            EXPECT_NE(getpixel(0, c.rowsDrawn - 1), kBackground);
        }
        // The pixels can still be read after graphics mode is closed, which lets the test see how
        // far drawing had come.
        EXPECT_EQ(getpixel(0, c.rowsDrawn), kBackground);
        EXPECT_EQ(pictureBufferBytesHeld(), 0u);
    }
}

// The limit is exactly the size of one strip, 16 x 57 pixels, so the cap itself must be allowed.
// Row 227 + 56 = 283 is the last row of the fifth strip, which shows that the load ran to its end.
TEST_F(MapPicture, EnoughMemoryForOneStripIsEnough) {
    writeMapFile(stripPicture({.right = 16, .bottom = 281}));
    setPictureBufferLimit(imagesize(0, 0, 15, 56));
    EXPECT_FALSE(runLoader().status);
    EXPECT_TRUE(graphicsActive());
    EXPECT_EQ(getpixel(0, 227 + 56), stripColour(4, 0));
}

TEST_F(MapPicture, MalformedFilesAreRefusedBeforeAnythingIsDrawn) {
    // Every case carries a palette that would show if it were applied.
    const std::array<std::int8_t, 16> bright = {63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};
    auto one = [&](int right, int bottom, std::int32_t offset = 27) {
        return HeaderFields{.paletteCount = 16, .colours = bright, .right = right, .bottom = bottom, .dataOffset = offset};
    };
    // Sizes follow the stored format: 6 bytes plus, for each row, four planes of whole bytes. 17
    // pixels need 3 bytes a plane, so 11 rows take 11 * 12 + 6 = 138; 16 pixels need 2, so 57 rows
    // take 57 * 8 + 6 = 462.
    const Bytes goodOne = onePicture(one(16, 10));          // 27 + 138 bytes
    const Bytes goodStrips = stripPicture(one(16, 281));    // 27 + 5 * 462 bytes
    ASSERT_EQ(goodOne.size(), 165u);
    ASSERT_EQ(goodStrips.size(), 2337u);
    auto cut = [](Bytes bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    // A block opens with its width and height, each less one, as 16-bit words with the low byte
    // first. Changing them alone makes a block disagree with the header while the file keeps its
    // length.
    auto patchWords = [](Bytes bytes, std::size_t blockStart, int widthLess1, int heightLess1) {
        bytes[blockStart] = static_cast<std::uint8_t>(widthLess1);
        bytes[blockStart + 1] = static_cast<std::uint8_t>(widthLess1 >> 8);
        bytes[blockStart + 2] = static_cast<std::uint8_t>(heightLess1);
        bytes[blockStart + 3] = static_cast<std::uint8_t>(heightLess1 >> 8);
        return bytes;
    };
    // Swaps the 27 header bytes and leaves the blocks alone, so the file's length and block data
    // still fit the old header.
    auto withHeader = [](Bytes bytes, const HeaderFields& h) {
        const Bytes header = headerBytes(h);
        std::copy(header.begin(), header.end(), bytes.begin());
        return bytes;
    };
    // This file and the next are also far too short for their pictures. The message about block
    // size that is expected for them shows that the size is checked before the file's length.
    Bytes headerPlusLittle = headerBytes(one(639, 280));
    headerPlusLittle.resize(200, 0);
    Bytes hugeStrips = headerBytes(one(640, 3000));
    hugeStrips.resize(200, 0);

    struct Case {
        const char* label;
        Bytes file;
        std::string problem;
    };
    // Each message is matched to the letter, numbers included. With the offset moved to 40, for
    // example, five strips of 462 bytes need 40 + 2310 = 2350 bytes, 13 more than the file has.
    const Case cases[] = {
        {"empty", {}, "file is 0 bytes long, shorter than its 27-byte header"},
        {"short header", cut(goodOne, 26), "file is 26 bytes long, shorter than its 27-byte header"},
        {"header only", cut(goodOne, 27), "file ends before its last picture block is complete (27 bytes, the picture needs 165)"},
        {"one block cut short", cut(goodOne, 164),
         "file ends before its last picture block is complete (164 bytes, the picture needs 165)"},
        {"last strip cut short", cut(goodStrips, 2336),
         "file ends before its last picture block is complete (2336 bytes, the picture needs 2337)"},
        {"blocks pushed past the end", withHeader(goodStrips, one(16, 281, 40)),
         "file ends before its last picture block is complete (2337 bytes, the picture needs 2350)"},
        {"negative offset", withHeader(goodOne, one(16, 10, -1)), "data offset -1 lies outside the file (165 bytes)"},
        {"offset past the end", withHeader(goodOne, one(16, 10, 166)), "data offset 166 lies outside the file (165 bytes)"},
        {"largest offset", withHeader(goodOne, one(16, 10, 0x7FFFFFFF)),
         "data offset 2147483647 lies outside the file (165 bytes)"},
        {"negative right", withHeader(goodOne, one(-1, 10)), "picture edges must not be negative (right -1, bottom 10)"},
        {"negative bottom", withHeader(goodOne, one(16, -5)), "picture edges must not be negative (right 16, bottom -5)"},
        {"strips of no width", withHeader(goodStrips, one(0, 281)),
         "a picture cut into strips needs a right edge of at least 1 (right 0)"},
        {"one block too large", headerPlusLittle, "picture block of 640 x 281 pixels would be 65536 bytes or more"},
        {"strips too large", hugeStrips, "picture block of 640 x 601 pixels would be 65536 bytes or more"},
        {"block wider than the header says", patchWords(goodOne, 27, 17, 10),
         "picture block 1 of 1 is 18 x 11 pixels, the header calls for 17 x 11"},
        {"third strip shorter than the header says", patchWords(goodStrips, 27 + 2 * 462, 15, 55),
         "picture block 3 of 5 is 16 x 56 pixels, the header calls for 16 x 57"},
        {"last strip claims the largest image", patchWords(goodStrips, 27 + 4 * 462, 0xFFFF, 0xFFFF),
         "picture block 5 of 5 is 65536 x 65536 pixels, the header calls for 16 x 57"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        reopenScreen();
        const Framebuffer before = screenPixels();
        writeMapFile(c.file);
        const Outcome outcome = runLoader();
        EXPECT_EQ(outcome.status, kBadMapFileStatus);
        EXPECT_EQ(outcome.output, "can.bgi: " + c.problem + "\n");
        EXPECT_FALSE(graphicsActive());
        // This holds even when only the third or fifth strip is wrong, so the blocks are checked
        // before the first one is drawn.
        EXPECT_TRUE(screenPixels() == before);
        EXPECT_EQ(currentPalette(), kDefaultPalette);
    }
}

// The two paths fail differently: one does not exist, nor does its parent directory, while the
// other exists but is a directory. The message starts with the path as it was given to the loader.
TEST_F(MapPicture, MissingOrUnreadableFileIsRefused) {
    const std::filesystem::path missing = directory_ / "nowhere" / "can.bgi";
    const std::filesystem::path folder = directory_ / "can.bgi";
    std::filesystem::create_directory(folder);
    struct Case {
        std::filesystem::path path;
        std::string problem;
    };
    for (const Case& c : {Case{missing, "map picture file not found"}, Case{folder, "is not a readable file"}}) {
        reopenScreen();
        const Outcome outcome = runLoader([&c] { drawMapPictureFrom(c.path); });
        EXPECT_EQ(outcome.status, kBadMapFileStatus);
        EXPECT_EQ(outcome.output, c.path.string() + ": " + c.problem + "\n");
        EXPECT_FALSE(graphicsActive());
    }
}

// The encoder is compared with the bytes written by headerBytes, and the parser is then run on the
// encoder's output, so an error shared by both would still show. The offset 0x01020304 has four
// different bytes, which exposes a wrong byte order, and the colours run from -70 to 65 to cover
// both signs.
TEST_F(MapPicture, HeaderRoundTrip) {
    MapPictureHeader header;
    header.leading = {0x12, 0xFE};
    header.palette.size = 16;
    for (int i = 0; i < 16; ++i) header.palette.colors[i] = static_cast<std::int8_t>(i * 9 - 70);
    header.right = 640;
    header.bottom = 364;
    header.dataOffset = 0x01020304;
    const auto bytes = encodeMapPictureHeader(header);
    HeaderFields fields{.leading = {0x12, 0xFE}, .paletteCount = 16, .right = 640, .bottom = 364, .dataOffset = 0x01020304};
    for (int i = 0; i < 16; ++i) fields.colours[i] = static_cast<std::int8_t>(i * 9 - 70);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), headerBytes(fields));
    const MapPictureHeader back = parseMapPictureHeader(bytes);
    EXPECT_EQ(back.leading, header.leading);
    EXPECT_EQ(back.palette.size, 16);
    EXPECT_EQ(back.palette.colors, header.palette.colors);
    EXPECT_EQ(back.right, 640);
    EXPECT_EQ(back.bottom, 364);
    EXPECT_EQ(back.dataOffset, 0x01020304);
}

// The map builder's encoder: a picture drawn on the screen, encoded and read
// back by the program's loader, comes back exactly where it was, cut to the
// width the format gives a block or a strip, the last strip black below the
// picture's bottom row, and with its palette.
TEST_F(MapPicture, BuildersEncoderWritesWhatTheLoaderDrawsBack) {
    struct Case {
        int right, bottom;
    };
    // One block (bottom 280 at most), then strips: the smallest tall
    // picture, a narrow one, the map's own size, the whole screen's height.
    const Case cases[] = {{30, 100}, {639, 200}, {99, 280}, {16, 281}, {40, 299}, {640, 364}, {639, 479}};
    // Neighbouring rows and columns all differ, so a strip or a block put
    // one row or one column off shows.
    auto picture = [](int x, int y) {
        // The unsigned products wrap, and the shift leaves a value that fits an int, so the
        // remainder lies in 0..14. Raising values from 7 up by one again keeps the background
        // colour out.
        const int c = static_cast<int>((static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u) >> 7) % 15;
        return c >= kBackground ? c + 1 : c;
    };
    palettetype palette;
    palette.size = 16;
    // The codes are distinct and lie in 0..63, so none is negative and skipped by the loader.
    for (int i = 0; i < 16; ++i) palette.colors[i] = static_cast<std::int8_t>((i * 11 + 3) % 64);
    for (const Case& c : cases) {
        SCOPED_TRACE("right " + std::to_string(c.right) + " bottom " + std::to_string(c.bottom));
        reopenScreen();
        // Rows are painted across the full screen, also to the right of the picture's edge, so the
        // encoder has to cut them to width itself.
        for (int y = 0; y <= c.bottom; ++y)
            for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, picture(x, y));
        const Framebuffer drawn = screenPixels();
        const Bytes file = map_encoder::encodeMapPictureFile(drawn, palette, c.right, c.bottom);
        ASSERT_FALSE(file.empty());
        const bool strips = c.bottom > kSingleBlockMaxBottom;
        const int width = strips ? c.right : c.right + 1;
        const int step = (c.bottom + 1) / 5;
        const unsigned block = strips ? imagesize(0, 0, width - 1, step) : imagesize(0, 0, width - 1, c.bottom);
        EXPECT_EQ(file.size(), kMapPictureHeaderSize + (strips ? 5 : 1) * block);

        // A new screen removes the drawn original, so whatever shows after the load came from the
        // file.
        reopenScreen();
        writeMapFile(file);
        const Outcome outcome = runLoader();
        EXPECT_FALSE(outcome.status) << outcome.output;
        // The last strip starts at 4 * step + 3 and runs `step` rows further. For bottom 299 the
        // step is 60 and the strip ends at row 303, so rows 300 to 303 are the black ones.
        const int lastRow = strips ? 4 * step + 3 + step : c.bottom;
        EXPECT_TRUE(screenIs([&](int x, int y) {
            if (x >= width || y > lastRow) return kBackground;
            return y <= c.bottom ? picture(x, y) : 0;
        }));
        for (int i = 0; i < 16; ++i) EXPECT_EQ(currentPalette()[i], static_cast<std::uint8_t>(palette.colors[i])) << i;
    }
    // Edges the format cannot hold give no file.
    const Framebuffer screen{};
    EXPECT_TRUE(map_encoder::encodeMapPictureFile(screen, palette, 640, 200).empty());  // a block 641 wide
    EXPECT_TRUE(map_encoder::encodeMapPictureFile(screen, palette, 639, 280).empty());  // a block past 64 KB
    EXPECT_TRUE(map_encoder::encodeMapPictureFile(screen, palette, 0, 300).empty());    // strips of no width
    EXPECT_TRUE(map_encoder::encodeMapPictureFile(screen, palette, 10, 480).empty());   // below the screen
}

// The committed map, drawn by the loader and encoded again with its own
// palette, is the same file byte for byte: the builder writes what the
// program reads.
TEST_F(MapPicture, BuildersEncoderRewritesTheCommittedMapByteForByte) {
    const Bytes committed = readWholeFile(std::filesystem::path(KORVANDA_SOURCE_DIR) / "data" / "can.bgi");
    // The fixed-size span below needs at least this many bytes, so a shorter file has to stop the
    // test here.
    ASSERT_GE(committed.size(), kMapPictureHeaderSize);
    const MapPictureHeader header =
        parseMapPictureHeader(std::span<const std::uint8_t, kMapPictureHeaderSize>(committed.data(), kMapPictureHeaderSize));
    reopenScreen();
    writeMapFile(committed);
    const Outcome outcome = runLoader();
    ASSERT_FALSE(outcome.status) << outcome.output;
    // The encoder gets neither the leading bytes nor the data offset, so equality also requires
    // the committed header to hold the values the encoder writes for them.
    EXPECT_EQ(map_encoder::encodeMapPictureFile(screenPixels(), header.palette, header.right, header.bottom), committed);
}
