// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/text_console.h"

#include "platform/graphics/fonts/console_font_8x16.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/text_draw_watch.h"

void drawConsoleCell(int x, int y, char ch, int foreground, int background) {
    TextDrawWatch watch(x, y, x + kConsoleCellWidth - 1, y + kConsoleCellHeight - 1, std::string_view(&ch, 1),
                        foreground, true);
    const auto& glyph = kConsoleFont8x16[static_cast<unsigned char>(ch)];
    for (int row = 0; row < kConsoleCellHeight; ++row)
        for (int col = 0; col < kConsoleCellWidth; ++col)
            putpixel(x + col, y + row, (glyph[row] & (0x80 >> col)) ? foreground : background);
    watch.report();
}
