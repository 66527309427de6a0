// SPDX-License-Identifier: LGPL-3.0-or-later
// The map picture file "can.bgi" and the loader that paints it: a 27-byte
// header (palette, right edge, bottom row, where the image data starts),
// then one stored-image block, or five strip blocks for a tall picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/graphics/graphics.h"

constexpr std::size_t kMapPictureHeaderSize = 27;
constexpr int kMapStripCount = 5;
constexpr int kSingleBlockMaxBottom = 280;

// Exit statuses of the loader.
constexpr int kOutOfHeapStatus = 12;
constexpr int kBadMapFileStatus = 3;  // missing, unreadable or malformed map file

// All numbers little-endian, packed.
struct MapPictureHeader {
    std::array<std::uint8_t, 2> leading{};  // bytes 0-1, never examined
    palettetype palette{};                  // bytes 2-18
    std::int16_t right = 0;                 // bytes 19-20
    std::int16_t bottom = 0;                // bytes 21-22
    std::int32_t dataOffset = 0;            // bytes 23-26
};

MapPictureHeader parseMapPictureHeader(std::span<const std::uint8_t, kMapPictureHeaderSize> bytes);
std::array<std::uint8_t, kMapPictureHeaderSize> encodeMapPictureHeader(const MapPictureHeader& header);

// Reads "can.bgi" afresh, sets the palette from it and paints the picture
// with its top-left corner at (0,0). Needs the graphics screen open. Ends
// the program when memory for a block runs out (status 12) or when the file
// is missing or malformed (status 3, after one line on standard output
// naming the file and the fault); a malformed file changes nothing on the
// screen or in the palette.
void drawMapPicture();
// The same for the file at `path`; messages name it as given.
void drawMapPictureFrom(const std::filesystem::path& path);
