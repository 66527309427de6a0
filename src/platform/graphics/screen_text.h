// SPDX-License-Identifier: LGPL-3.0-or-later
// The words on the screen, for a display backend that tells them to
// assistive technology: the texts the platform has drawn (see
// DisplayBackend::textDrawn) that can still be seen. A text is seen while
// most of the pixels it changed keep its colour and nothing has painted
// over them: drawing it again in black takes it away, and so does clearing
// the screen, a bar, a stored image or a fill over it, whatever their
// colour (white water over white words hides them as surely as black).
// A box all of its colour shows no word. A text drawn where another began,
// or the same text drawn over itself (a shadow), takes the earlier one's
// place; drawn again just as it stands, it keeps the pixels it shows,
// though the redraw changed none of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"

// Tells the display what the screen shows only as a picture, in words (the
// waterway name mode highlights); empty when it is no longer asked about.
// The description is UTF-8 (it is never drawn), unlike the screen's own
// text, which is in the program's code page.
void announceDescription(std::string_view description);

struct ScreenTextLine {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
    bool operator==(const ScreenTextLine&) const = default;
};

class ScreenText {
public:
    void noteDrawn(const DrawnText& drawn);
    void notePainted(const PaintedArea& area);
    void clear() { pieces_.clear(); }
    // The lines still seen in `frame`, in the order they were drawn; the
    // text console's cells on one row make one line.
    std::vector<ScreenTextLine> lines(const Framebuffer& frame);

private:
    struct Piece {
        int left, top, right, bottom;
        std::string text;
        int colour;
        bool consoleCell;
        // Those it changed to its colour and nothing has painted over since,
        // and how many it changed.
        std::vector<std::uint32_t> pixels;
        std::size_t drawnCount;
    };
    bool stillSeen(const Piece& piece, const Framebuffer& frame) const;

    std::vector<Piece> pieces_;  // in drawing order
};
