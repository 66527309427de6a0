// The words on the screen, for a display backend that tells them to
// assistive technology: the texts the platform has drawn (see
// DisplayBackend::textDrawn) that can still be seen. A text stays seen while
// most of the pixels it changed keep its colour, so drawing it again in
// black, clearing the screen, or painting a panel or a fill over it takes it
// away, with no word from the program. A text drawn where another began, or
// the same text drawn over itself (a shadow), takes the earlier one's place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_backend.h"
#include "platform/graphics.h"

struct ScreenTextLine {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
    bool operator==(const ScreenTextLine&) const = default;
};

class ScreenText {
public:
    void noteDrawn(const DrawnText& drawn);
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
        std::vector<std::uint32_t> pixels;  // those it changed to its colour
    };
    bool stillSeen(const Piece& piece, const Framebuffer& frame) const;

    std::vector<Piece> pieces_;  // in drawing order
};
