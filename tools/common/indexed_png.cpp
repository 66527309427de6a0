// SPDX-License-Identifier: LGPL-3.0-or-later
#include "common/indexed_png.h"
#include "platform/present/frame_conversion.h"

#include <png.h>

#include <cstdio>
#include <memory>

// Checks the arguments, then hands libpng the header, palette and rows in the order PNG needs.
// Pixel bytes stay palette indices; only the palette becomes RGB. The whole-screen overload takes
// the same path with its fixed size.
bool writeIndexedPng(const std::string& path, int width, int height, std::span<const std::uint8_t> pixels,
                     const Palette& palette) {
    // Tested before fopen, whose "wb" would empty an existing file; a longer span passes, its tail
    // unused.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Declared after the file, so libpng's structures go before the file closes.
    struct PngCleanup {
        png_structp& png;
        png_infop& info;
        ~PngCleanup() { png_destroy_write_struct(&png, &info); }
    } cleanup{png, info};
    // A libpng error jumps back here and returns false; objects with destructors belong above, as
    // the jump would skip theirs.
    if (!info || setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[kPaletteSize];
    for (int i = 0; i < kPaletteSize; ++i) {
        const std::uint32_t rgb = egaColourToRgb(palette[i]);
        // Each cast keeps the low 8 bits: 0x55AAFF gives 0x55, 0xAA, 0xFF.
        colours[i] = png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                               static_cast<png_byte>(rgb)};
    }
    png_set_PLTE(png, info, colours, kPaletteSize);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * width));
    png_write_end(png, info);
    return true;
}

bool writeIndexedPng(const std::string& path, const Framebuffer& pixels, const Palette& palette) {
    return writeIndexedPng(path, kScreenWidth, kScreenHeight, pixels, palette);
}
