// Draws the study atlas: every waterway of the catalogue highlighted on its
// own thumbnail of the map, its name under it, in catalogue order, on one
// sheet a learner can print. Everything on it is drawn by the program's own
// code: drawMapPicture, drawWaterway and outtextxy.
//
//   korvanda-atlas OUT.png [MAP.png]
// runs where can.bgi is found (see findDataFile); MAP.png, if given, gets the
// plain map picture at full size.

#include <array>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/indexed_png.h"
#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "map/waterway_highlighter.h"
#include "platform/backends/headless_backend.h"
#include "platform/graphics.h"

namespace {

constexpr int kPictureRows = 365;  // the map picture's rows on the screen
constexpr int kThumbWidth = kScreenWidth / 2, kThumbHeight = (kPictureRows + 1) / 2;
constexpr int kColumns = 4;
constexpr int kCellWidth = 400, kCellHeight = kThumbHeight + 44;
constexpr int kMargin = 24, kTitleHeight = 56;
constexpr std::uint8_t kBlack = 0, kBlue = 9, kYellow = 14, kWhite = 15;

struct Sheet {
    int width, height;
    std::vector<std::uint8_t> pixels;
    Sheet(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kWhite) {}
    void set(int x, int y, std::uint8_t c) {
        if (x >= 0 && x < width && y >= 0 && y < height) pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
};

// Halves the picture. Highlights, shores and rivers are often one pixel
// wide, so within each 2x2 block yellow wins, then light blue, then black,
// then the commonest colour.
std::uint8_t blockColour(const Framebuffer& f, int x, int y) {
    std::array<std::uint8_t, 4> c{};
    int n = 0;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int yy = std::min(y + dy, kPictureRows - 1);
            c[static_cast<std::size_t>(n++)] = f[static_cast<std::size_t>(yy * kScreenWidth + x + dx)];
        }
    for (std::uint8_t want : {kYellow, kBlue, kBlack})
        for (std::uint8_t v : c)
            if (v == want) return want;
    std::uint8_t best = c[0];
    int bestCount = 0;
    for (std::uint8_t v : c) {
        int k = 0;
        for (std::uint8_t w : c) k += w == v;
        if (k > bestCount) best = v, bestCount = k;
    }
    return best;
}

// Draws `text` with the platform's font on a black screen and copies its
// pixels onto the sheet in black, `x` being the text's centre.
void text(Sheet& sheet, int centreX, int top, const std::string& s, int font, int size) {
    clearviewport();
    settextstyle(font, HORIZ_DIR, size);
    setcolor(kWhite);
    outtextxy(0, 0, s);
    // Stroked letters reach a little past the text height (descenders).
    const int w = textwidth(s) + 2, h = textheight(s) * 3 / 2;
    const Framebuffer& f = screenPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (f[static_cast<std::size_t>(y * kScreenWidth + x)] == kWhite) sheet.set(centreX - w / 2 + x, top + y, kBlack);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: korvanda-atlas OUT.png [MAP.png]\n";
        return 2;
    }
    if (!openHeadlessScreen()) return 1;

    clearviewport();
    drawMapPicture();
    const Palette palette = currentPalette();
    if (argc > 2 && !writeIndexedPng(argv[2], screenPixels(), palette)) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }

    const int rows = (kWaterwayCount + kColumns - 1) / kColumns;
    Sheet sheet(2 * kMargin + kColumns * kCellWidth, 2 * kMargin + kTitleHeight + rows * kCellHeight);
    text(sheet, sheet.width / 2, kMargin, "THE 51 WATERWAYS OF CANADA", DEFAULT_FONT, 3);
    text(sheet, sheet.width / 2, kMargin + 32, "each one in yellow, in the order of the waterway list", SMALL_FONT, 6);

    for (int i = 0; i < kWaterwayCount; ++i) {
        clearviewport();
        drawMapPicture();
        drawWaterway(i, DrawPass::Highlight);
        const Framebuffer shot = screenPixels();
        const int left = kMargin + (i % kColumns) * kCellWidth + (kCellWidth - kThumbWidth) / 2;
        const int top = kMargin + kTitleHeight + (i / kColumns) * kCellHeight;
        for (int y = 0; y < kThumbHeight; ++y)
            for (int x = 0; x < kThumbWidth; ++x) sheet.set(left + x, top + y, blockColour(shot, 2 * x, 2 * y));
        for (int x = -1; x <= kThumbWidth; ++x) sheet.set(left + x, top - 1, kBlack), sheet.set(left + x, top + kThumbHeight, kBlack);
        for (int y = -1; y <= kThumbHeight; ++y) sheet.set(left - 1, top + y, kBlack), sheet.set(left + kThumbWidth, top + y, kBlack);
        const std::string name = std::to_string(i + 1) + ". " + std::string(waterwayNames[static_cast<std::size_t>(i)]);
        // The small font keeps even the longest name inside its cell.
        text(sheet, left + kThumbWidth / 2, top + kThumbHeight + 8, name, SMALL_FONT, 7);
    }
    if (!writeIndexedPng(argv[1], sheet.width, sheet.height, sheet.pixels, palette)) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
