// SPDX-License-Identifier: LGPL-3.0-or-later
#include "mapbuilder/map_encoder.h"

#include "map/map_picture.h"
#include "platform/graphics/stored_image.h"

namespace map_encoder {

namespace {

// imagesize() gives this when a block would not fit in 64 KB.
constexpr unsigned kImageSizeTooLarge = 0xFFFF;

// The block of `width` x `height` pixels whose top row is the screen's row
// `top`; rows past `bottom` are black.
std::vector<std::uint8_t> blockAt(const Framebuffer& screen, int top, int width, int height, int bottom) {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int r = 0; r < height && top + r <= bottom; ++r)
        for (int x = 0; x < width; ++x)
            rows[static_cast<std::size_t>(r * width + x)] = screen[static_cast<std::size_t>((top + r) * kScreenWidth + x)];
    return encodeStoredImage(width, height, rows);
}

}  // namespace

std::vector<std::uint8_t> encodeMapPictureFile(const Framebuffer& screen, const palettetype& palette, int right,
                                               int bottom) {
    if (right < 0 || bottom < 0 || bottom >= kScreenHeight) return {};
    const bool strips = bottom > kSingleBlockMaxBottom;
    const int width = strips ? right : right + 1;
    if (width < 1 || width > kScreenWidth) return {};
    const int step = (bottom + 1) / kMapStripCount;
    const int height = strips ? step + 1 : bottom + 1;
    if (imagesize(0, 0, width - 1, height - 1) == kImageSizeTooLarge) return {};

    MapPictureHeader header;
    header.palette = palette;
    header.right = static_cast<std::int16_t>(right);
    header.bottom = static_cast<std::int16_t>(bottom);
    header.dataOffset = static_cast<std::int32_t>(kMapPictureHeaderSize);
    const auto head = encodeMapPictureHeader(header);
    std::vector<std::uint8_t> file(head.begin(), head.end());
    if (!strips) {
        const auto block = blockAt(screen, 0, width, height, bottom);
        file.insert(file.end(), block.begin(), block.end());
        return file;
    }
    // Strip k + 1 starts on strip k's last row for k = 0, one row below it
    // after that: rows 0, s, 2s + 1, 3s + 2, 4s + 3.
    int top = 0;
    for (int k = 0; k < kMapStripCount; ++k) {
        const auto block = blockAt(screen, top, width, height, bottom);
        file.insert(file.end(), block.begin(), block.end());
        top = k == 0 ? step : top + step + 1;
    }
    return file;
}

}  // namespace map_encoder
