// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/text_console.h"

#include <cstring>

#include "drawing_state.h"
#include "glyph_row_masks.h"

#include "platform/graphics/fonts/console_font_8x16.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/text_draw_watch.h"

// Paints one character cell into the screen's pixels and lets an observing backend know what
// changed. The watch copies the box before anything is painted, so it has to be made first, and
// both paths call report() after their last pixel.
void drawConsoleCell(int x, int y, char ch, int foreground, int background) {
    TextDrawWatch watch(x, y, x + kConsoleCellWidth - 1, y + kConsoleCellHeight - 1, std::string_view(&ch, 1),
                        foreground, true);
    const auto& glyph = kConsoleFont8x16[static_cast<unsigned char>(ch)];
    if (x >= 0 && y >= 0 && x + kConsoleCellWidth <= kScreenWidth && y + kConsoleCellHeight <= kScreenHeight) {
        // Wholly on screen: a row of the cell at once, the same pixels.
        const std::uint64_t ink = 0x0101010101010101u * static_cast<std::uint64_t>(foreground & 15);
        const std::uint64_t paper = 0x0101010101010101u * static_cast<std::uint64_t>(background & 15);
        std::uint8_t* at = drawing::state().pixels.data() + y * kScreenWidth + x;
        for (int row = 0; row < kConsoleCellHeight; ++row, at += kScreenWidth) {
            const std::uint64_t mask = drawing::kGlyphRowMasks[glyph[row]];
            // Each mask byte is 0xFF or 0, so each pixel takes ink or paper whole: with foreground
            // 15 and background 1 the bytes become 0x0F and 0x01.
            const std::uint64_t pixels = (ink & mask) | (paper & ~mask);
            std::memcpy(at, &pixels, sizeof pixels);
        }
        watch.report();
        return;
    }
    // Four pixels short of the right edge, an eight-byte copy would spill four pixels into the
    // next row.
    for (int row = 0; row < kConsoleCellHeight; ++row)
        for (int col = 0; col < kConsoleCellWidth; ++col)
            putpixel(x + col, y + row, (glyph[row] & (0x80 >> col)) ? foreground : background);
    watch.report();
}
