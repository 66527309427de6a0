// SPDX-License-Identifier: LGPL-3.0-or-later
// Draws lines of text in the program's fonts at the sizes the screens use and
// writes them as a PNG, to look at the glyphs the font tools made:
//
//     korvanda-font-sample OUT.png [FONT-DIRECTORY] [UTF-8 LINE...]
//
// The small font is read from FONT-DIRECTORY/LITT.CHR (default: the current
// directory). Each line is drawn in the small font at sizes 5, 6 and 7 and in
// the default font at sizes 1 and 2.
#include <iostream>
#include <string>
#include <vector>

#include "common/indexed_png.h"
#include "platform/backends/headless_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/text_encoding.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: korvanda-font-sample OUT.png [FONT-DIRECTORY] [UTF-8 LINE...]\n";
        return 2;
    }
    std::vector<std::string> lines;
    for (int i = 3; i < argc; ++i) lines.push_back(programTextFromUtf8(argv[i]));
    if (lines.empty()) {
        lines = {programTextFromUtf8("\xC3\x89l\xC3\xA8ve \xC3\xA0 l\xE2\x80\x99\xC3\xA9" "cole: "
                                     "\xC3\x87\xC3\x89\xC3\x88\xC3\x8A\xC3\x8B\xC3\x8E\xC3\x8F\xC3\x94\xC3\x99"
                                     "\xC3\x9B\xC3\x9C \xC2\xAB \xC5\x92 \xC5\x93 \xC2\xBB"),
                 programTextFromUtf8("\xC3\xA0\xC3\xA2\xC3\xA4\xC3\xA7\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xAB\xC3\xAE"
                                     "\xC3\xAF\xC3\xB4\xC3\xB6\xC3\xB9\xC3\xBB\xC3\xBC\xC3\xBF "
                                     "\xC3\x80\xC3\x82\xC3\x84\xC3\x96\xC5\xB8 aeiouy AEIOUY")};
    }
    if (openHeadlessScreen() == nullptr) return 1;
    if (argc >= 3) {
        // Graphics opened again so that the small font is looked for there.
        closegraph();
        int driver = DETECT;
        int mode = 0;
        initgraph(&driver, &mode, argv[2]);
        if (!graphicsActive()) return 1;
    }
    clearviewport();
    setcolor(15);
    struct Style {
        int font, size;
    };
    const Style styles[] = {{SMALL_FONT, 5}, {SMALL_FONT, 6}, {SMALL_FONT, 7}, {DEFAULT_FONT, 1}, {DEFAULT_FONT, 2}};
    int y = 4;
    for (const Style& style : styles) {
        settextstyle(style.font, HORIZ_DIR, style.size);
        for (const std::string& line : lines) {
            outtextxy(4, y, line);
            y += textheight("H") + 4;
        }
        y += 4;
    }
    if (!writeIndexedPng(argv[1], screenPixels(), currentPalette())) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
