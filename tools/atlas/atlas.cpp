// Draws the study atlas: one cell per waterway of the catalogue, in catalogue
// order, six to a page. Each cell shows the waterway highlighted on a crop of
// the map large enough to see it when printed, with enough of the map round
// it to place it, a small locator map of the whole country with the crop
// marked, and the waterway's name. Rivers are drawn wider than on the quiz
// screen, with a black rim, since a one-pixel yellow line does not print.
// Everything on it comes from the program's own code: drawMapPicture,
// drawWaterway and outtextxy.
//
//   korvanda-atlas PAGE-PREFIX [MAP.png]
// writes PAGE-PREFIX-1.png .. PAGE-PREFIX-9.png, runs where can.bgi and
// LITT.CHR are found (see findDataFile); MAP.png, if given, gets the plain map
// picture at full size. The pages are 1200 x 1600 pixels: at 150 pixels to
// the inch, 8 x 10.67 inches, which fits both A4 and US Letter paper.

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "common/indexed_png.h"
#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "map/waterway_highlighter.h"
#include "platform/backends/headless_backend.h"
#include "platform/graphics.h"
#include "platform/graphics_access.h"

namespace {

constexpr int kPictureRows = 365;  // the map picture's rows on the screen
constexpr std::uint8_t kBlack = 0, kBlue = 9, kLightRed = 12, kYellow = 14, kWhite = 15;

// Page layout, in page pixels.
constexpr int kPageWidth = 1200, kPageHeight = 1600;
constexpr int kMargin = 40, kHeaderHeight = 110;
constexpr int kColumns = 2, kRows = 3, kPerPage = kColumns * kRows;
constexpr int kCellWidth = (kPageWidth - 2 * kMargin) / kColumns;                      // 560
constexpr int kCellHeight = (kPageHeight - 2 * kMargin - kHeaderHeight) / kRows;       // 450
constexpr int kViewWidth = 536, kViewHeight = 384;  // the crop, inside each cell
constexpr int kContext = 36;        // screen pixels of map kept round a waterway at least
constexpr int kLocatorStep = 4;     // the locator shows the whole map at a quarter
constexpr int kLocatorWidth = kScreenWidth / kLocatorStep, kLocatorHeight = (kPictureRows + kLocatorStep - 1) / kLocatorStep;
constexpr int kRiverRim = 2;        // page pixels a river is widened by on each side

struct Sheet {
    int width, height;
    std::vector<std::uint8_t> pixels;
    Sheet(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kWhite) {}
    void set(int x, int y, std::uint8_t c) {
        if (x >= 0 && x < width && y >= 0 && y < height) pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
    std::uint8_t get(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void frame(int left, int top, int w, int h, std::uint8_t c, int thickness = 1) {
        for (int t = 0; t < thickness; ++t) {
            for (int x = left - t; x < left + w + t; ++x) set(x, top - 1 - t, c), set(x, top + h + t, c);
            for (int y = top - 1 - t; y <= top + h + t; ++y) set(left - 1 - t, y, c), set(left + w + t, y, c);
        }
    }
};

std::uint8_t pixelAt(const Framebuffer& f, int x, int y) {
    return f[static_cast<std::size_t>(std::min(y, kPictureRows - 1) * kScreenWidth + std::min(x, kScreenWidth - 1))];
}

// One pixel for a block of the picture when it is shown smaller. Highlights,
// shores and rivers are often one pixel wide, so yellow wins, then light
// blue, then black, then the commonest colour.
std::uint8_t blockColour(const Framebuffer& f, int x, int y, int w, int h) {
    std::array<int, kPaletteSize> count{};
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) ++count[pixelAt(f, x + dx, y + dy)];
    for (std::uint8_t want : {kYellow, kBlue, kBlack})
        if (count[want]) return want;
    return static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
}

// Draws `text` with the platform's font on a black screen and copies its
// pixels onto the sheet in black; `x` is the text's left edge, or its centre
// when `centred`.
void text(Sheet& sheet, int x, int top, const std::string& s, int font, int size, bool centred = false) {
    clearviewport();
    settextstyle(font, HORIZ_DIR, size);
    setcolor(kWhite);
    outtextxy(0, 0, s);
    // Stroked letters reach a little past the text height (descenders).
    const int w = textwidth(s) + 2, h = textheight(s) * 3 / 2;
    const Framebuffer& f = screenPixels();
    const int left = centred ? x - w / 2 : x;
    for (int y = 0; y < h && y < kScreenHeight; ++y)
        for (int xx = 0; xx < w && xx < kScreenWidth; ++xx)
            if (f[static_cast<std::size_t>(y * kScreenWidth + xx)] == kWhite) sheet.set(left + xx, top + y, kBlack);
}

// The part of the map one cell shows: its top-left screen pixel, and the
// page pixels per screen pixel (a zoom of 1 to 4), or the whole map at half
// size (zoom 0) for the oceans.
struct View {
    int left = 0, top = 0, zoom = 0;
    int width() const { return zoom ? kViewWidth / zoom : kScreenWidth; }
    int height() const { return zoom ? std::min(kViewHeight / zoom, kPictureRows) : kPictureRows; }
};
// The whole map fitted to the view area: page pixels across and down.
constexpr int kFitWidth = kViewWidth, kFitHeight = kPictureRows * kViewWidth / kScreenWidth;

View viewFor(int minX, int minY, int maxX, int maxY) {
    View v;
    const int w = maxX - minX + 1 + 2 * kContext, h = maxY - minY + 1 + 2 * kContext;
    for (int zoom = 4; zoom >= 1; --zoom)
        if (w <= kViewWidth / zoom && h <= std::min(kViewHeight / zoom, kPictureRows)) {
            v.zoom = zoom;
            break;
        }
    if (v.zoom) {
        v.left = std::clamp((minX + maxX + 1) / 2 - v.width() / 2, 0, kScreenWidth - v.width());
        v.top = std::clamp((minY + maxY + 1) / 2 - v.height() / 2, 0, kPictureRows - v.height());
    }
    return v;
}

void drawCell(Sheet& sheet, int index, int cellLeft, int cellTop, const Framebuffer& picture, const Framebuffer& shot) {
    const WaterwayShape& shape = waterwayShapes[static_cast<std::size_t>(index)];
    int minX = kScreenWidth, minY = kPictureRows, maxX = -1, maxY = -1;
    std::vector<std::uint8_t> river(shot.size(), 0);  // the highlighted river pixels
    for (int y = 0; y < kPictureRows; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const auto k = static_cast<std::size_t>(y * kScreenWidth + x);
            if (shot[k] == picture[k]) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    if (!shape.strokes.empty())
        for (std::size_t k = 0; k < shot.size(); ++k) river[k] = shot[k] == kYellow && picture[k] != kYellow && picture[k] == kBlack;
    if (maxX < 0) minX = minY = 0, maxX = kScreenWidth - 1, maxY = kPictureRows - 1;
    const View v = viewFor(minX, minY, maxX, maxY);

    // The crop, centred in the cell's view area.
    const int pageW = v.zoom ? v.width() * v.zoom : kFitWidth;
    const int pageH = v.zoom ? v.height() * v.zoom : kFitHeight;
    const int left = cellLeft + (kCellWidth - pageW) / 2, top = cellTop + 8 + (kViewHeight - pageH) / 2;
    // Each page pixel shows the screen pixels from (sx, sy) to (ex, ey).
    auto screenOf = [&](int px, int py, int& sx, int& sy, int& ex, int& ey) {
        if (v.zoom) {
            sx = ex = v.left + px / v.zoom, sy = ey = v.top + py / v.zoom;
        } else {
            sx = px * kScreenWidth / kFitWidth, ex = std::max(sx, (px + 1) * kScreenWidth / kFitWidth - 1);
            sy = py * kPictureRows / kFitHeight, ey = std::max(sy, (py + 1) * kPictureRows / kFitHeight - 1);
        }
    };
    std::vector<std::uint8_t> riverPage(static_cast<std::size_t>(pageW) * pageH, 0);
    for (int py = 0; py < pageH; ++py)
        for (int px = 0; px < pageW; ++px) {
            int sx = 0, sy = 0, ex = 0, ey = 0;
            screenOf(px, py, sx, sy, ex, ey);
            sheet.set(left + px, top + py, blockColour(shot, sx, sy, ex - sx + 1, ey - sy + 1));
            bool r = false;
            for (int y = sy; y <= ey && y < kPictureRows; ++y)
                for (int x = sx; x <= ex && x < kScreenWidth; ++x) r |= river[static_cast<std::size_t>(y * kScreenWidth + x)] != 0;
            riverPage[static_cast<std::size_t>(py * pageW + px)] = r;
        }
    // Rivers wider, yellow with a black rim: on paper a one-pixel line is lost.
    auto near = [&](int px, int py, int reach) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = px + dx, y = py + dy;
                if (dx * dx + dy * dy <= reach * reach + reach && x >= 0 && x < pageW && y >= 0 && y < pageH &&
                    riverPage[static_cast<std::size_t>(y * pageW + x)])
                    return true;
            }
        return false;
    };
    if (!shape.strokes.empty()) {
        std::vector<std::uint8_t> paint(riverPage.size(), 0);
        for (int py = 0; py < pageH; ++py)
            for (int px = 0; px < pageW; ++px)
                paint[static_cast<std::size_t>(py * pageW + px)] =
                    near(px, py, kRiverRim) ? kYellow : near(px, py, kRiverRim + 1) ? kBlack : kWhite;
        for (int py = 0; py < pageH; ++py)
            for (int px = 0; px < pageW; ++px) {
                const std::uint8_t c = paint[static_cast<std::size_t>(py * pageW + px)];
                if (c == kWhite) continue;
                // The light blue of niagara river's accents stays on top.
                if (c == kBlack && sheet.get(left + px, top + py) == kBlue) continue;
                sheet.set(left + px, top + py, c);
            }
    }
    sheet.frame(left, top, pageW, pageH, kBlack);

    // The locator: the whole map, the crop marked, in the crop's corner
    // farthest from the waterway.
    if (v.zoom) {
        const int cx = (minX + maxX) / 2 - v.left, cy = (minY + maxY) / 2 - v.top;
        const bool right = cx < v.width() / 2, below = cy < v.height() / 2;
        const int lx = right ? left + pageW - kLocatorWidth - 6 : left + 6;
        const int ly = below ? top + pageH - kLocatorHeight - 6 : top + 6;
        for (int y = 0; y < kLocatorHeight; ++y)
            for (int x = 0; x < kLocatorWidth; ++x)
                sheet.set(lx + x, ly + y, blockColour(shot, kLocatorStep * x, kLocatorStep * y, kLocatorStep, kLocatorStep));
        sheet.frame(lx, ly, kLocatorWidth, kLocatorHeight, kBlack, 2);
        const int rx = lx + v.left / kLocatorStep, ry = ly + v.top / kLocatorStep;
        const int rw = std::max(3, v.width() / kLocatorStep), rh = std::max(3, v.height() / kLocatorStep);
        sheet.frame(rx + 1, ry + 1, rw - 2, rh - 2, kLightRed, 2);
    }

    const std::string name = std::to_string(index + 1) + ". " + std::string(waterwayNames[static_cast<std::size_t>(index)]);
    text(sheet, cellLeft + kCellWidth / 2, cellTop + 8 + kViewHeight + 14, name, DEFAULT_FONT, 2, true);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: korvanda-atlas PAGE-PREFIX [MAP.png]\n";
        return 2;
    }
    if (!openHeadlessScreen()) return 1;

    clearviewport();
    drawMapPicture();
    const Palette palette = currentPalette();
    const Framebuffer picture = screenPixels();
    if (argc > 2 && !writeIndexedPng(argv[2], picture, palette)) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }

    const int pages = (kWaterwayCount + kPerPage - 1) / kPerPage;
    for (int page = 0; page < pages; ++page) {
        Sheet sheet(kPageWidth, kPageHeight);
        text(sheet, kMargin, kMargin, "THE WATERWAYS OF CANADA", DEFAULT_FONT, 3);
        const std::string number = "page " + std::to_string(page + 1) + " of " + std::to_string(pages);
        text(sheet, kPageWidth - kMargin - 16 * static_cast<int>(number.size()), kMargin + 4, number, DEFAULT_FONT, 2);
        text(sheet, kMargin, kMargin + 40, "Each waterway in yellow; rivers drawn wider than on the screen.", SMALL_FONT, 7);
        text(sheet, kMargin, kMargin + 66, "The small map shows where each view lies, marked in red.", SMALL_FONT, 7);
        for (int k = 0; k < kPerPage; ++k) {
            const int i = page * kPerPage + k;
            if (i >= kWaterwayCount) break;
            clearviewport();
            drawMapPicture();
            drawWaterway(i, DrawPass::Highlight);
            const Framebuffer shot = screenPixels();
            drawCell(sheet, i, kMargin + (k % kColumns) * kCellWidth, kMargin + kHeaderHeight + (k / kColumns) * kCellHeight,
                     picture, shot);
        }
        const std::string path = std::string(argv[1]) + "-" + std::to_string(page + 1) + ".png";
        if (!writeIndexedPng(path, sheet.width, sheet.height, sheet.pixels, palette)) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
