// SPDX-License-Identifier: LGPL-3.0-or-later
#include "map/map_picture.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <system_error>

#include "platform/system/data_files.h"
#include "platform/input/keyboard.h"
#include "platform/graphics/picture_buffers.h"
#include "platform/system/process.h"

namespace {

// Reads two bytes low byte first, so 0x6C 0x01 gives 364. Nothing here checks the range: the
// caller must make sure that at + 1 lies inside the span.
std::uint16_t readU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Each byte is widened to 32 unsigned bits before its shift. A plain byte would be promoted to
// int, and a top byte of 0x80 or more shifted by 24 would reach the sign bit.
std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Writes the lowest byteCount bytes of value, low byte first, and drops the rest. The caller
// provides room for them from at on.
void writeLittleEndian(std::span<std::uint8_t> out, std::size_t at, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Where the blocks of a picture go and how big each one is.
struct MapPictureLayout {
    int blockCount = 1;
    int blockWidth = 0;
    int blockHeight = 0;
    // Bytes of one stored block as imagesize() gives them, its size words included. Blocks lie
    // back to back in the file, so this is also the distance from one to the next.
    std::size_t blockBytes = 0;
    // Screen row of each block's top edge. A single block uses only the first entry, which stays
    // 0.
    std::array<int, kMapStripCount> tops{};
};

// imagesize() gives this for a rectangle whose stored image would not fit
// in 64 KB; no real block is ever that size.
constexpr unsigned kImageSizeTooLarge = 0xFFFF;

// Draws one map picture file, or ends the process with a message. The header is parsed into a
// layout, the layout is checked against the file's size and each block's own size words, and only
// then do the palette and blocks go to the screen. The steps depend on this order: open() sets the
// file and size that the later ones read, and checkBlocks() rules out a negative data offset
// before blockOffset() uses it.
class MapFileReader {
public:
    explicit MapFileReader(const std::filesystem::path& path) : path_(path), name_(path.string()) {}

    void draw() {
        open();
        const MapPictureHeader header = readHeader();
        const MapPictureLayout layout = layoutOf(header);
        checkBlocks(header, layout);
        // Only a picture known to be whole reaches the screen.
        setallpalette(header.palette);
        for (int k = 0; k < layout.blockCount; ++k) {
            // The buffer lives for one pass of the loop, so a picture in strips needs memory for
            // one strip at a time, not for the whole map.
            PictureBuffer buffer = allocatePictureBuffer(layout.blockBytes);
            if (!buffer) outOfHeap();
            if (!file_->readAt(blockOffset(header, layout, k), std::span<std::uint8_t>(buffer.get(), layout.blockBytes)))
                refuse("cannot be read");
            putimage(0, layout.tops[static_cast<std::size_t>(k)], std::span<const std::uint8_t>(buffer.get(), layout.blockBytes),
                     COPY_PUT);
        }
    }

private:
    void open() {
        std::error_code error;
        // With an error code passed in, status() reports failure through the file type instead of
        // throwing, and the two tests below turn that into a message.
        const std::filesystem::file_status status = std::filesystem::status(path_, error);
        if (status.type() == std::filesystem::file_type::not_found) refuse("map picture file not found");
        if (status.type() != std::filesystem::file_type::regular) refuse("is not a readable file");
        // What was opened is checked again: the name may have been given to
        // a FIFO or a device since.
        file_ = std::make_unique<OpenedDataFile>(path_);
        // The cases need no break after refuse(), because it never returns.
        switch (file_->outcome()) {
        case OpenedDataFile::Outcome::Opened: break;
        case OpenedDataFile::Outcome::NotFound: refuse("map picture file not found");
        case OpenedDataFile::Outcome::NotRegular: refuse("is not a readable file");
        case OpenedDataFile::Outcome::CannotOpen: refuse("cannot be opened");
        }
        // The size is unsigned and is kept as a signed streamoff, so a value that would not fit is
        // refused before the conversion.
        if (file_->size() > static_cast<std::uint64_t>(std::numeric_limits<std::streamoff>::max()))
            refuse("cannot be read");
        fileSize_ = static_cast<std::streamoff>(file_->size());
    }

    // Widened to 64 bits before multiplying. With data at 100 and blocks of 1000 bytes, block 2
    // starts at 2100. A negative dataOffset would wrap to a huge position.
    static std::uint64_t blockOffset(const MapPictureHeader& header, const MapPictureLayout& layout, int k) {
        return static_cast<std::uint64_t>(header.dataOffset) +
               static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(layout.blockBytes);
    }

    MapPictureHeader readHeader() {
        // Tested before reading so that a short file is reported with its length rather than as a
        // read error.
        if (fileSize_ < static_cast<std::streamoff>(kMapPictureHeaderSize))
            refuse("file is " + std::to_string(fileSize_) + " bytes long, shorter than its " +
                   std::to_string(kMapPictureHeaderSize) + "-byte header");
        std::array<std::uint8_t, kMapPictureHeaderSize> bytes{};
        if (!file_->readAt(0, bytes)) refuse("cannot be read");
        return parseMapPictureHeader(bytes);
    }

    MapPictureLayout layoutOf(const MapPictureHeader& header) {
        const int right = header.right;
        const int bottom = header.bottom;
        // The edges are the last column and row, not counts, so 0 is valid and means one pixel.
        if (right < 0 || bottom < 0)
            refuse("picture edges must not be negative (right " + std::to_string(right) + ", bottom " +
                   std::to_string(bottom) + ")");
        MapPictureLayout layout;
        unsigned size = 0;
        if (bottom <= kSingleBlockMaxBottom) {
            layout.blockCount = 1;
            layout.blockWidth = right + 1;
            layout.blockHeight = bottom + 1;
            size = imagesize(0, 0, right, bottom);
        } else {
            // Strips are `right` pixels wide, one narrower than a single block.
            if (right < 1) refuse("a picture cut into strips needs a right edge of at least 1 (right 0)");
            // For bottom 364 the step is 365 / 5 = 73, so each strip is 74 rows high and the tops
            // come out as 0, 73, 147, 221 and 295.
            const int step = (bottom + 1) / 5;
            layout.blockCount = kMapStripCount;
            layout.blockWidth = right;
            layout.blockHeight = step + 1;
            // imagesize() takes inclusive corners, so right - 1 and step describe a block of right
            // by step + 1 pixels.
            size = imagesize(0, 0, right - 1, step);
            // The second strip starts on the first one's last row; each later
            // one s + 1 rows below the one before.
            int top = 0;
            int next = step;
            for (int& stripTop : layout.tops) {
                stripTop = top;
                top = next;
                next += step + 1;
            }
        }
        if (size == kImageSizeTooLarge)
            refuse("picture block of " + std::to_string(layout.blockWidth) + " x " + std::to_string(layout.blockHeight) +
                   " pixels would be 65536 bytes or more");
        layout.blockBytes = size;
        return layout;
    }

    // Every block must lie inside the file and describe the rectangle the
    // header calls for, before anything is drawn.
    void checkBlocks(const MapPictureHeader& header, const MapPictureLayout& layout) {
        const std::streamoff offset = header.dataOffset;
        // An offset equal to the file size passes here, and the completeness test below then
        // refuses it.
        if (offset < 0 || offset > fileSize_)
            refuse("data offset " + std::to_string(offset) + " lies outside the file (" + std::to_string(fileSize_) +
                   " bytes)");
        const std::streamoff needed = offset + static_cast<std::streamoff>(layout.blockCount) *
                                                   static_cast<std::streamoff>(layout.blockBytes);
        if (needed > fileSize_)
            refuse("file ends before its last picture block is complete (" + std::to_string(fileSize_) +
                   " bytes, the picture needs " + std::to_string(needed) + ")");
        for (int k = 0; k < layout.blockCount; ++k) {
            std::array<std::uint8_t, 4> words{};
            if (!file_->readAt(blockOffset(header, layout, k), words)) refuse("cannot be read");
            // A stored image begins with its width and height, each less one: a 640 x 74 strip
            // holds 639 and 73. putimage() goes by these words, so they must agree with the
            // layout.
            const int width = readU16(words, 0) + 1;
            const int height = readU16(words, 2) + 1;
            if (width != layout.blockWidth || height != layout.blockHeight)
                refuse("picture block " + std::to_string(k + 1) + " of " + std::to_string(layout.blockCount) + " is " +
                       std::to_string(width) + " x " + std::to_string(height) + " pixels, the header calls for " +
                       std::to_string(layout.blockWidth) + " x " + std::to_string(layout.blockHeight));
        }
    }

    // Graphics are closed first so that the message appears on the text screen. Callers rely on
    // this not returning and go on without a check of their own.
    [[noreturn]] void refuse(const std::string& problem) {
        closegraph();
        std::printf("%s: %s\n", name_.c_str(), problem.c_str());
        std::fflush(stdout);
        endProcess(kBadMapFileStatus);
    }

    [[noreturn]] static void outOfHeap() {
        closegraph();
        std::fputs("DaviREV> Out of heap space.\n", stdout);
        std::fputs("DaviREV> Press any key to abort", stdout);
        // The prompt has no newline, so without the flush it could stay in the buffer while the
        // program waits for a key.
        std::fflush(stdout);
        readKeyCode();
        endProcess(kOutOfHeapStatus);
    }

    std::filesystem::path path_;
    std::string name_;
    // Null until open() has run.
    std::unique_ptr<OpenedDataFile> file_;
    std::streamoff fileSize_ = 0;
};

}  // namespace

// Only decodes, and accepts any values; layoutOf() and checkBlocks() judge them. The signed casts
// matter: stored edge bytes 0xFF 0xFF become -1, which is then refused, not 65535.
MapPictureHeader parseMapPictureHeader(std::span<const std::uint8_t, kMapPictureHeaderSize> bytes) {
    MapPictureHeader header;
    header.leading = {bytes[0], bytes[1]};
    header.palette.size = bytes[2];
    for (int i = 0; i < kPaletteSize; ++i) header.palette.colors[i] = static_cast<std::int8_t>(bytes[3 + i]);
    header.right = static_cast<std::int16_t>(readU16(bytes, 19));
    header.bottom = static_cast<std::int16_t>(readU16(bytes, 21));
    header.dataOffset = static_cast<std::int32_t>(readU32(bytes, 23));
    return header;
}

// The inverse of parseMapPictureHeader(), with the same byte positions, so a change to one needs
// the same change in the other.
std::array<std::uint8_t, kMapPictureHeaderSize> encodeMapPictureHeader(const MapPictureHeader& header) {
    std::array<std::uint8_t, kMapPictureHeaderSize> bytes{};
    bytes[0] = header.leading[0];
    bytes[1] = header.leading[1];
    bytes[2] = header.palette.size;
    for (int i = 0; i < kPaletteSize; ++i) bytes[3 + i] = static_cast<std::uint8_t>(header.palette.colors[i]);
    // Going through uint16_t keeps a negative edge's bit pattern: -1 is written as 0xFF 0xFF.
    writeLittleEndian(bytes, 19, static_cast<std::uint16_t>(header.right), 2);
    writeLittleEndian(bytes, 21, static_cast<std::uint16_t>(header.bottom), 2);
    writeLittleEndian(bytes, 23, static_cast<std::uint32_t>(header.dataOffset), 4);
    return bytes;
}

// Returns only when the whole picture has been drawn, since each failure found on the way ends the
// process.
void drawMapPictureFrom(const std::filesystem::path& path) { MapFileReader(path).draw(); }

void drawMapPicture() { drawMapPictureFrom(findDataFile("can.bgi")); }
