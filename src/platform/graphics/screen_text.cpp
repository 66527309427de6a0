// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/graphics/screen_text.h"

#include <algorithm>

namespace {

bool overlap(int aLeft, int aTop, int aRight, int aBottom, int bLeft, int bTop, int bRight, int bBottom) {
    return aLeft <= bRight && bLeft <= aRight && aTop <= bBottom && bTop <= aBottom;
}

}  // namespace

void announceDescription(std::string_view description) { displayBackend().describe(description); }

void ScreenText::noteDrawn(const DrawnText& drawn) {
    // A text changes each of its pixels once, so these are distinct.
    std::vector<std::uint32_t> pixels(drawn.changedPixels.begin(), drawn.changedPixels.end());
    std::size_t drawnCount = 0;
    bool inherited = false;
    std::erase_if(pieces_, [&](const Piece& piece) {
        if (piece.consoleCell != drawn.consoleCell) return false;
        // The old box's corner, not the clipped one, says where it began.
        const bool samePlace = piece.left == drawn.left && piece.top == drawn.top;
        const bool sameTextOver = !piece.consoleCell && piece.text == drawn.text &&
                                  overlap(piece.left, piece.top, piece.right, piece.bottom, drawn.left,
                                          drawn.top, drawn.right, drawn.bottom);
        if (!samePlace && !sameTextOver) return false;
        // Drawn again just as it stands (a scrolled line redraws every cell,
        // most with the character they hold), the text puts its pixels
        // where they are: they are still its own.
        const bool asItStands = samePlace && piece.right == drawn.right && piece.bottom == drawn.bottom &&
                                piece.text == drawn.text && piece.colour == drawn.colour;
        if (asItStands) {
            pixels.insert(pixels.end(), piece.pixels.begin(), piece.pixels.end());
            drawnCount = piece.drawnCount;
            inherited = true;
        }
        return true;
    });
    // Text in black, the colour of a cleared screen, is how the program
    // erases; text that changed nothing shows nothing; a blank cell holds
    // no word.
    if (drawn.colour == 0 || pixels.empty()) return;
    const bool blank = std::all_of(drawn.text.begin(), drawn.text.end(), [](char ch) { return ch == ' '; });
    if (blank) return;
    if (inherited) {  // a pixel changed since may be in both
        std::sort(pixels.begin(), pixels.end());
        pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    }
    drawnCount = std::max(drawnCount, pixels.size());
    pieces_.push_back(Piece{drawn.left, drawn.top, drawn.right, drawn.bottom, std::string(drawn.text),
                            drawn.colour, drawn.consoleCell, std::move(pixels), drawnCount});
}

void ScreenText::notePainted(const PaintedArea& area) {
    for (Piece& piece : pieces_) {
        if (!overlap(piece.left, piece.top, piece.right, piece.bottom, area.left, area.top, area.right, area.bottom))
            continue;
        std::erase_if(piece.pixels, [&](std::uint32_t index) {
            const int x = static_cast<int>(index % kScreenWidth);
            const int y = static_cast<int>(index / kScreenWidth);
            const bool inBox = x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
            return inBox && (area.reached == nullptr || ((*area.reached)[index] & 0x80) != 0);
        });
    }
    std::erase_if(pieces_, [](const Piece& piece) { return piece.pixels.empty(); });
}

bool ScreenText::stillSeen(const Piece& piece, const Framebuffer& frame) const {
    std::size_t kept = 0;
    for (const std::uint32_t index : piece.pixels) kept += frame[index] == piece.colour;
    if (2 * kept <= piece.drawnCount) return false;
    // A box all of the text's colour shows no word (a cell drawn in one
    // colour on the same).
    for (int y = piece.top; y <= piece.bottom; ++y) {
        const auto row = frame.begin() + y * kScreenWidth;
        if (std::any_of(row + piece.left, row + piece.right + 1, [&](std::uint8_t pixel) { return pixel != piece.colour; }))
            return true;
    }
    return false;
}

std::vector<ScreenTextLine> ScreenText::lines(const Framebuffer& frame) {
    std::erase_if(pieces_, [&](const Piece& piece) { return !stillSeen(piece, frame); });
    // In drawing order, which is the order the screens are read in; the
    // cells of a console row stand where the row's first cell was drawn.
    struct Entry {
        const Piece* text = nullptr;
        std::vector<const Piece*> cells;
    };
    std::vector<Entry> entries;
    for (const Piece& piece : pieces_) {
        if (!piece.consoleCell) {
            entries.push_back(Entry{&piece, {}});
            continue;
        }
        auto row = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
            return !entry.cells.empty() && entry.cells.front()->top == piece.top;
        });
        if (row == entries.end()) row = entries.insert(entries.end(), Entry{});
        row->cells.push_back(&piece);
    }
    std::vector<ScreenTextLine> result;
    result.reserve(entries.size());
    for (Entry& entry : entries) {
        if (entry.text) {
            const Piece& piece = *entry.text;
            result.push_back(ScreenTextLine{piece.left, piece.top, piece.right, piece.bottom, piece.text});
            continue;
        }
        std::sort(entry.cells.begin(), entry.cells.end(),
                  [](const Piece* a, const Piece* b) { return a->left < b->left; });
        const Piece& first = *entry.cells.front();
        ScreenTextLine line{first.left, first.top, first.right, first.bottom, {}};
        const int cellWidth = first.right - first.left + 1;
        for (const Piece* cell : entry.cells) {
            // The gap between two cells is a run of blanks.
            if (!line.text.empty()) line.text.append(static_cast<std::size_t>((cell->left - line.right - 1) / cellWidth), ' ');
            line.text += cell->text;
            line.right = cell->right;
        }
        result.push_back(std::move(line));
    }
    return result;
}
