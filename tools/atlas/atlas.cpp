// SPDX-License-Identifier: LGPL-3.0-or-later
// Draws the study atlas for a classroom, every page 1200 x 1600 pixels (at
// 150 pixels to the inch 8 x 10.67 inches, inside both A4 and US Letter):
//   page 1        the whole map with a legend: the province and territory
//                 colours and their names, what yellow, rivers, borders and
//                 the score's white box mean, and a scale bar;
//   pages 2..10   one cell per waterway in catalogue order, six to a page:
//                 the waterway highlighted on a crop of the map, a locator
//                 map of the whole country beside the crop with the crop
//                 marked, the name as a map prints it and the answer to type
//                 under it;
//   page 11       a worksheet: the whole map and four insets of its crowded
//                 parts drawn larger, every waterway numbered (a fixed
//                 shuffle) on a label joined to a dot in its own water;
//   pages 12, 13  the worksheet's answer lines, one for each number;
//   page 14       its answer key.
// Everything reads in black and white too: a highlighted waterway has a
// black outline (rivers are drawn wide, yellow in a black rim inside a
// dashed black casing, a mark no water has) and filled
// waters are hatched, since yellow and white print as nearly the same grey.
// Everything on the pages comes from the program's own code:
// drawMapPicture, drawWaterway and outtextxy.
//
//   korvanda-atlas [--language=en|fr] PAGE-PREFIX MAP.png LEGEND.tsv
// writes PAGE-PREFIX-1.png .. PAGE-PREFIX-14.png and the plain map picture
// at full size; runs where can.bgi and LITT.CHR are found (see
// findDataFile). LEGEND.tsv, from the map builder's raster stage, gives each
// province's code, name, colour index and a pixel inside it. The edition is
// English unless the option asks for French, whatever the locale: the pages
// are documents built the same everywhere. The French edition has the same
// cells in the same order, so a number means the same waterway in both.
// A caption that would leave its room (a cell, a column, the page's
// margin) fails the run.

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "atlas/atlas_words.h"
#include "atlas/map_projection.h"
#include "atlas/worksheet_tables.h"
#include "common/indexed_png.h"
#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "map/waterway_french_names.h"
#include "map/waterway_highlighter.h"
#include "map/waterway_spellings.h"
#include "platform/backends/headless_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/text_encoding.h"
#include "shell/language_choice.h"

namespace {

constexpr int kPictureRows = 365;  // the map picture's rows on the screen
constexpr std::uint8_t kBlack = 0, kNeutral = 6, kBorder = 8, kBlue = 9, kRed = 12, kBank = 13, kYellow = 14,
                       kWhite = 15;

// Page layout, in page pixels.
constexpr int kPageWidth = 1200, kPageHeight = 1600;
constexpr int kMargin = 40, kHeaderHeight = 110;
constexpr int kColumns = 2, kRows = 3, kPerPage = kColumns * kRows;
constexpr int kCellWidth = (kPageWidth - 2 * kMargin) / kColumns;                 // 560
constexpr int kCellHeight = (kPageHeight - 2 * kMargin - kHeaderHeight) / kRows;  // 450
constexpr int kViewWidth = 536, kViewHeight = 300;  // the crop, at the top of each cell
constexpr int kContext = 30;        // screen pixels of map kept round a waterway at least
constexpr int kLocatorStep = 4;     // the locator shows the whole map at a quarter
constexpr int kLocatorWidth = kScreenWidth / kLocatorStep, kLocatorHeight = (kPictureRows + kLocatorStep - 1) / kLocatorStep;
constexpr int kRiverRim = 2;        // page pixels a river is widened by on each side
constexpr int kOutline = 2;         // page pixels of black round a highlighted water
constexpr int kCasingReach = kRiverRim + 7;  // a highlighted river's dashed casing: 4 pixels beyond a gap of 1
constexpr int kDash = 8;            // page pixels along the river of each dash and of each gap
constexpr int kHatch = 9;           // page pixels between the hatching's lines
constexpr double kMinGreyContrast = 3.0;
constexpr int kWholeWidth = kPageWidth - 2 * kMargin;  // the whole map across a page: 1120
constexpr int kWholeHeight = kPictureRows * kWholeWidth / kScreenWidth;

struct Sheet {
    int width, height;
    std::vector<std::uint8_t> pixels;
    // The least height, in page pixels, of a capital letter or a digit that
    // text() may print on this page; 0 for no limit.
    int leastCapital = 0;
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
    void fill(int left, int top, int w, int h, std::uint8_t c) {
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x) set(x, y, c);
    }
};

// The grey a colour prints as in black and white (Rec. 601 luma), and the
// WCAG 2.1 contrast of two such greys.
double greyLuminance(std::uint8_t code) {
    auto level = [code](int high, int low) { return (((code >> high) & 1) ? 0xAA : 0) + (((code >> low) & 1) ? 0x55 : 0); };
    const double luma = (0.299 * level(2, 5) + 0.587 * level(1, 4) + 0.114 * level(0, 3)) / 255.0;
    return luma <= 0.04045 ? luma / 12.92 : std::pow((luma + 0.055) / 1.055, 2.4);
}
double greyContrast(const Palette& palette, std::uint8_t a, std::uint8_t b) {
    const double la = greyLuminance(palette[a]), lb = greyLuminance(palette[b]);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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

// The worksheet's pages are printed for a class: at 150 pixels to the inch
// (the PDF's 8 inches across, on A4 and on Letter alike) every capital and
// digit they print is at least 2.5 mm high.
constexpr int kPixelsPerInch = 150;
constexpr double kLeastWorksheetMillimetres = 2.5;
constexpr int kLeastWorksheetCapital = static_cast<int>(kLeastWorksheetMillimetres * kPixelsPerInch / 25.4 + 0.999);  // 15

std::pair<int, int> inkRows(const std::string& s, int font, int size);

// The height on the page of a capital letter in `font` at `size`: the rows
// that "H" inks (the digits ink the same rows).
int capitalHeight(int font, int size) {
    const auto [top, bottom] = inkRows("H", font, size);
    return bottom - top + 1;
}

// Draws `s` (the program's text) with the platform's font on a black screen
// and copies its pixels onto the sheet in `colour`; `x` is the text's left
// edge, or its centre when `centred`. The text must end by `right` on the
// page (the page's right margin unless its room ends sooner). Returns the
// text's width on the page.
int text(Sheet& sheet, int x, int top, const std::string& s, int font, int size, bool centred = false,
         int right = kPageWidth - kMargin, std::uint8_t colour = kBlack) {
    if (sheet.leastCapital && capitalHeight(font, size) < sheet.leastCapital) {
        std::cerr << "atlas: \"" << utf8FromProgramText(s) << "\" at size " << size << " prints capitals "
                  << capitalHeight(font, size) << " pixels high, under the page's " << sheet.leastCapital << "\n";
        std::exit(1);
    }
    clearviewport();
    settextstyle(font, HORIZ_DIR, size);
    setcolor(kWhite);
    outtextxy(0, 0, s);
    // Stroked letters reach a little past the text height (descenders).
    const int w = textwidth(s) + 2, h = textheight(s) * 3 / 2;
    if (w > kScreenWidth) {
        std::cerr << "atlas: \"" << utf8FromProgramText(s) << "\" is wider than the screen it is drawn on\n";
        std::exit(1);
    }
    const Framebuffer& f = screenPixels();
    const int left = centred ? x - w / 2 : x;
    if (left + textwidth(s) > right) {
        std::cerr << "atlas: \"" << utf8FromProgramText(s) << "\" at size " << size << " runs " << left + textwidth(s) - right
                  << " pixels past its room\n";
        std::exit(1);
    }
    for (int y = 0; y < h && y < kScreenHeight; ++y)
        for (int xx = 0; xx < w && xx < kScreenWidth; ++xx)
            if (f[static_cast<std::size_t>(y * kScreenWidth + xx)] == kWhite) sheet.set(left + xx, top + y, colour);
    return w;
}

int textWidth(const std::string& s, int font, int size) {
    settextstyle(font, HORIZ_DIR, size);
    return textwidth(s);
}

// The first and last rows `s` inks when text() draws it.
std::pair<int, int> inkRows(const std::string& s, int font, int size) {
    clearviewport();
    settextstyle(font, HORIZ_DIR, size);
    setcolor(kWhite);
    outtextxy(0, 0, s);
    const Framebuffer& f = screenPixels();
    int first = -1, last = -1;
    for (int y = 0; y < std::min(textheight(s) * 3 / 2, kScreenHeight); ++y)
        for (int x = 0; x < std::min(textwidth(s) + 2, kScreenWidth); ++x)
            if (f[static_cast<std::size_t>(y * kScreenWidth + x)] == kWhite) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {std::max(first, 0), std::max(last, 0)};
}

// The stroked font's largest size, up to `largest`, that fits `s` in `width`;
// below kSmallestSize a caption is too small to read on paper, and the run
// fails.
constexpr int kSmallestSize = 5;
// The worksheet's stroked text: digits 18 pixels high, 3 mm at 150 pixels
// to the inch.
constexpr int kWorksheetSize = 8;
int sizeToFit(const std::string& s, int width, int largest) {
    width = std::min(width, kScreenWidth - 4);  // text is drawn on the screen first
    int size = largest;
    while (size > kSmallestSize && textWidth(s, SMALL_FONT, size) > width) --size;
    if (textWidth(s, SMALL_FONT, size) > width) {
        std::cerr << "atlas: \"" << utf8FromProgramText(s) << "\" does not fit in " << width << " pixels at size "
                  << kSmallestSize << "\n";
        std::exit(1);
    }
    return size;
}

// The edition the pages speak: its words, and its province names.
struct Edition {
    Language language = Language::English;
    const AtlasWords& words = language == Language::French ? kFrenchAtlasWords : kEnglishAtlasWords;
    // One of the edition's words in the program's code page, as the fonts
    // draw it.
    static std::string say(std::string_view utf8) { return programTextFromUtf8(utf8); }
};

// The name as maps print it: the spelling maps use where the catalogue's
// differs, each word capitalised but "of", "the" and "de"; the French
// edition's names as the French table gives them.
std::string printedName(const Edition& edition, int index) {
    if (edition.language == Language::French)
        return Edition::say(frenchWaterwayNamesPrinted[static_cast<std::size_t>(index)].printed);
    std::string_view name = waterwayNames[static_cast<std::size_t>(index)];
    for (const EnglishPrintedName& p : kEnglishPrintedNames)
        if (p.catalogue == name) return std::string(p.printed);
    for (const WaterwaySpelling& s : waterwaySpellings)
        if (s.catalogue == name) name = s.spelling;
    std::string out;
    std::istringstream words{std::string(name)};
    for (std::string word; words >> word;) {
        if (!out.empty()) out += ' ';
        if (out.empty() || (word != "of" && word != "the" && word != "de"))
            word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        out += word;
    }
    return out;
}

// What to type for a waterway: the catalogue's name, and the printed
// spelling where the quiz takes that too; in French, the French screens'
// name, already in the code page.
std::string answerText(const Edition& edition, int index) {
    const std::string type = Edition::say(edition.words.type);
    if (edition.language == Language::French) return type + std::string(frenchWaterwayNames[static_cast<std::size_t>(index)]);
    const std::string_view name = waterwayNames[static_cast<std::size_t>(index)];
    std::string out = type + std::string(name);
    for (const WaterwaySpelling& s : waterwaySpellings)
        if (s.catalogue == name) out += " (or " + std::string(s.spelling) + ")";
    return out;
}

// The part of the map one cell shows: its top-left screen pixel, and the
// page pixels per screen pixel (a zoom of 1 to 4), or the whole map fitted
// to the view (zoom 0) for the oceans.
struct View {
    int left = 0, top = 0, zoom = 0;
    int width() const { return zoom ? kViewWidth / zoom : kScreenWidth; }
    int height() const { return zoom ? std::min(kViewHeight / zoom, kPictureRows) : kPictureRows; }
    int pageWidth() const { return zoom ? width() * zoom : kPictureRows * kViewWidth / kScreenWidth > kViewHeight ? kScreenWidth * kViewHeight / kPictureRows : kViewWidth; }
    int pageHeight() const { return zoom ? height() * zoom : pageWidth() * kPictureRows / kScreenWidth; }
};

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

// What a highlight covers on the screen: the river pixels it turned yellow,
// the water its fill turned yellow, and the bounding box of all it changed.
struct Highlight {
    std::vector<std::uint8_t> river, water;
    int minX = kScreenWidth, minY = kPictureRows, maxX = -1, maxY = -1;
};

Highlight highlightOf(int index, const Framebuffer& picture, const Framebuffer& shot) {
    Highlight h;
    h.river.assign(shot.size(), 0);
    h.water.assign(shot.size(), 0);
    const bool rivers = !waterwayShapes[static_cast<std::size_t>(index)].strokes.empty();
    for (int y = 0; y < kPictureRows; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const auto k = static_cast<std::size_t>(y * kScreenWidth + x);
            if (shot[k] == picture[k]) continue;
            h.minX = std::min(h.minX, x), h.maxX = std::max(h.maxX, x), h.minY = std::min(h.minY, y), h.maxY = std::max(h.maxY, y);
            if (shot[k] != kYellow) continue;
            if (picture[k] == kBlack && rivers) h.river[k] = 1;
            else h.water[k] = 1;
        }
    if (h.maxX < 0) h.minX = h.minY = 0, h.maxX = kScreenWidth - 1, h.maxY = kPictureRows - 1;
    return h;
}

// Draws the shot through the view at (left, top) and the highlight over it
// for black and white: rivers wide, yellow in a black rim; filled water
// hatched and outlined in black. Returns the lowest grey contrast between
// the highlight's black edge and what lies round it.
double drawView(Sheet& sheet, const View& v, int left, int top, const Framebuffer& shot, const Highlight& h,
                const Palette& palette) {
    const int pageW = v.pageWidth(), pageH = v.pageHeight();
    auto screenOf = [&](int px, int py, int& sx, int& sy, int& ex, int& ey) {
        if (v.zoom) {
            sx = ex = v.left + px / v.zoom, sy = ey = v.top + py / v.zoom;
        } else {
            sx = px * kScreenWidth / pageW, ex = std::max(sx, (px + 1) * kScreenWidth / pageW - 1);
            sy = py * kPictureRows / pageH, ey = std::max(sy, (py + 1) * kPictureRows / pageH - 1);
        }
    };
    std::vector<std::uint8_t> river(static_cast<std::size_t>(pageW) * pageH, 0), water(river.size(), 0);
    for (int py = 0; py < pageH; ++py)
        for (int px = 0; px < pageW; ++px) {
            int sx = 0, sy = 0, ex = 0, ey = 0;
            screenOf(px, py, sx, sy, ex, ey);
            sheet.set(left + px, top + py, blockColour(shot, sx, sy, ex - sx + 1, ey - sy + 1));
            bool r = false, w = false;
            for (int y = sy; y <= ey && y < kPictureRows; ++y)
                for (int x = sx; x <= ex && x < kScreenWidth; ++x) {
                    const auto k = static_cast<std::size_t>(y * kScreenWidth + x);
                    r |= h.river[k] != 0, w |= h.water[k] != 0;
                }
            river[static_cast<std::size_t>(py * pageW + px)] = r;
            water[static_cast<std::size_t>(py * pageW + px)] = w && !r;
        }
    auto near = [&](const std::vector<std::uint8_t>& mark, int px, int py, int reach) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = px + dx, y = py + dy;
                if (dx * dx + dy * dy <= reach * reach + reach && x >= 0 && x < pageW && y >= 0 && y < pageH &&
                    mark[static_cast<std::size_t>(y * pageW + x)])
                    return true;
            }
        return false;
    };
    // How far along its river each river pixel lies, counted from one end of
    // each piece: the casing's dashes follow the river whichever way it runs.
    std::vector<int> along(river.size(), -1);
    for (std::size_t start = 0; start < river.size(); ++start) {
        if (!river[start] || along[start] >= 0) continue;
        std::vector<std::size_t> ring{start};
        along[start] = 0;
        for (std::size_t next = 0; next < ring.size(); ++next) {
            const std::size_t k = ring[next];
            const int x = static_cast<int>(k % pageW), y = static_cast<int>(k / pageW);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= pageW || ny >= pageH) continue;
                    const auto n = static_cast<std::size_t>(ny * pageW + nx);
                    if (river[n] && along[n] < 0) along[n] = along[k] + 1, ring.push_back(n);
                }
        }
    }
    // Whether a casing pixel is on a dash: by the least distance along the
    // river within its reach, which runs smoothly with the casing on both
    // banks at once.
    auto onDash = [&](int px, int py) {
        int least = -1;
        for (int dy = -kCasingReach; dy <= kCasingReach; ++dy)
            for (int dx = -kCasingReach; dx <= kCasingReach; ++dx) {
                const int x = px + dx, y = py + dy;
                if (x < 0 || y < 0 || x >= pageW || y >= pageH || dx * dx + dy * dy > kCasingReach * kCasingReach + kCasingReach)
                    continue;
                const auto k = static_cast<std::size_t>(y * pageW + x);
                if (river[k] && (least < 0 || along[k] < least)) least = along[k];
            }
        return least >= 0 && (least / kDash) % 2 == 0;
    };
    // 1 yellow, 2 black edge, 0 the map as it is. A river is yellow in a
    // black rim inside a dashed black casing, a mark no water has: a water
    // is hatched inside a solid outline.
    std::vector<std::uint8_t> paint(river.size(), 0);
    for (int py = 0; py < pageH; ++py)
        for (int px = 0; px < pageW; ++px) {
            const auto k = static_cast<std::size_t>(py * pageW + px);
            if (water[k]) paint[k] = ((px + left + py + top) % kHatch == 0) ? 2 : 1;
            else if (near(river, px, py, kRiverRim)) paint[k] = 1;
            else if (near(river, px, py, kRiverRim + 1) || near(water, px, py, kOutline)) paint[k] = 2;
            else if (near(river, px, py, kCasingReach) && !near(river, px, py, kRiverRim + 3) && onDash(px, py)) paint[k] = 2;
        }
    for (int py = 0; py < pageH; ++py)
        for (int px = 0; px < pageW; ++px) {
            const std::uint8_t p = paint[static_cast<std::size_t>(py * pageW + px)];
            if (!p) continue;
            // The light blue of niagara river's accents stays on top.
            if (sheet.get(left + px, top + py) == kBlue) continue;
            sheet.set(left + px, top + py, p == 1 ? kYellow : kBlack);
        }
    // The edge against what lies round it: every colour within two pixels
    // outside it, black apart (shores and rivers join the edge).
    double lowest = 0;
    for (int py = 0; py < pageH; ++py)
        for (int px = 0; px < pageW; ++px) {
            if (paint[static_cast<std::size_t>(py * pageW + px)]) continue;
            bool besideEdge = false;
            for (int dy = -2; dy <= 2 && !besideEdge; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int x = px + dx, y = py + dy;
                    if (x >= 0 && x < pageW && y >= 0 && y < pageH && paint[static_cast<std::size_t>(y * pageW + x)] == 2) {
                        besideEdge = true;
                        break;
                    }
                }
            const std::uint8_t c = sheet.get(left + px, top + py);
            if (!besideEdge || c == kBlack) continue;
            const double ratio = greyContrast(palette, kBlack, c);
            if (lowest == 0 || ratio < lowest) lowest = ratio;
        }
    sheet.frame(left, top, pageW, pageH, kBlack);
    return lowest;
}

void drawLocator(Sheet& sheet, int lx, int ly, const Framebuffer& shot, const View* mark) {
    for (int y = 0; y < kLocatorHeight; ++y)
        for (int x = 0; x < kLocatorWidth; ++x)
            sheet.set(lx + x, ly + y, blockColour(shot, kLocatorStep * x, kLocatorStep * y, kLocatorStep, kLocatorStep));
    sheet.frame(lx, ly, kLocatorWidth, kLocatorHeight, kBlack, 2);
    if (!mark) return;
    const int rx = lx + mark->left / kLocatorStep, ry = ly + mark->top / kLocatorStep;
    const int rw = std::max(3, mark->width() / kLocatorStep), rh = std::max(3, mark->height() / kLocatorStep);
    sheet.frame(rx + 1, ry + 1, rw - 2, rh - 2, kRed, 2);
}

// One waterway's cell; returns its highlight's lowest grey contrast.
double drawCell(Sheet& sheet, const Edition& edition, int index, int cellLeft, int cellTop, const Framebuffer& picture,
                const Framebuffer& shot, const Palette& palette) {
    const Highlight h = highlightOf(index, picture, shot);
    const View v = viewFor(h.minX, h.minY, h.maxX, h.maxY);
    const int left = cellLeft + (kCellWidth - v.pageWidth()) / 2, top = cellTop + 8 + (kViewHeight - v.pageHeight()) / 2;
    const double lowest = drawView(sheet, v, left, top, shot, h, palette);

    // Beside the view, never over it: the locator below its left corner,
    // the names to its right.
    const int below = cellTop + 8 + kViewHeight + 12;
    const int lx = cellLeft + (kCellWidth - kViewWidth) / 2;
    drawLocator(sheet, lx, below, shot, v.zoom ? &v : nullptr);
    const int nx = lx + kLocatorWidth + 16, room = cellLeft + kCellWidth - nx - 4;
    const std::string name = std::to_string(index + 1) + ". " + printedName(edition, index);
    text(sheet, nx, below, name, SMALL_FONT, sizeToFit(name, room, 9), false, cellLeft + kCellWidth);
    const std::string answer = answerText(edition, index);
    text(sheet, nx, below + 44, answer, SMALL_FONT, sizeToFit(answer, room, 7), false, cellLeft + kCellWidth);
    return lowest;
}

// Draws a line of text that may be wider than the screen it is drawn on, a
// piece at a time, split at spaces; returns its width.
int longText(Sheet& sheet, int x, int top, const std::string& s, int font, int size) {
    if (textWidth(s, font, size) <= kScreenWidth - 4) return text(sheet, x, top, s, font, size);
    std::size_t cut = s.rfind(' ', s.size() / 2 + 1);
    if (cut == std::string::npos || cut == 0) cut = s.find(' ');
    if (cut == std::string::npos) return text(sheet, x, top, s, font, size);  // fails the run: too wide
    const std::string first = s.substr(0, cut + 1);
    longText(sheet, x, top, first, font, size);
    return textWidth(first, font, size) + longText(sheet, x + textWidth(first, font, size), top, s.substr(cut + 1), font, size);
}

// The page's title, its number and two lines saying what it holds. The
// worksheet's pages, which a class reads, print them larger: the screen font
// at size 3 and the stroked one at size 8.
void pageHeader(Sheet& sheet, const Edition& edition, int page, int pages, const std::array<std::string_view, 2>& lines,
                bool large = false) {
    const AtlasWords& words = edition.words;
    text(sheet, kMargin, kMargin, Edition::say(words.title), DEFAULT_FONT, 3);
    const std::string number = Edition::say(words.page) + std::to_string(page) + Edition::say(words.of) + std::to_string(pages);
    const int numberSize = large ? 3 : 2;
    text(sheet, kPageWidth - kMargin - 8 * numberSize * static_cast<int>(number.size()), kMargin + (large ? 0 : 4), number,
         DEFAULT_FONT, numberSize);
    const std::string line1 = Edition::say(lines[0]), line2 = Edition::say(lines[1]);
    if (large) {
        for (const std::string* line : {&line1, &line2})
            if (textWidth(*line, SMALL_FONT, kWorksheetSize) > kWholeWidth) {
                std::cerr << "atlas: \"" << utf8FromProgramText(*line) << "\" is wider than the page at size " << kWorksheetSize
                          << "\n";
                std::exit(1);
            }
        longText(sheet, kMargin, kMargin + 34, line1, SMALL_FONT, kWorksheetSize);
        longText(sheet, kMargin, kMargin + 66, line2, SMALL_FONT, kWorksheetSize);
        return;
    }
    const int size = std::min(sizeToFit(line1, kScreenWidth - 4, 7), sizeToFit(line2, kScreenWidth - 4, 7));
    text(sheet, kMargin, kMargin + 40, line1, SMALL_FONT, size);
    text(sheet, kMargin, kMargin + 66, line2, SMALL_FONT, size);
}

// The whole map across the page at (left, top).
void drawWholeMap(Sheet& sheet, int left, int top, const Framebuffer& picture) {
    for (int py = 0; py < kWholeHeight; ++py)
        for (int px = 0; px < kWholeWidth; ++px) {
            const int sx = px * kScreenWidth / kWholeWidth, sy = py * kPictureRows / kWholeHeight;
            sheet.set(left + px, top + py, pixelAt(picture, sx, sy));
        }
    sheet.frame(left, top, kWholeWidth, kWholeHeight, kBlack, 2);
}
int pageX(int screenX) { return kMargin + screenX * kWholeWidth / kScreenWidth + kWholeWidth / kScreenWidth / 2; }
int pageY(int top, int screenY) { return top + screenY * kWholeHeight / kPictureRows + 1; }

// A province or territory as the legend shows it: its code in the legend
// file, its name and the label on the map (in the program's code page).
struct Province {
    std::string code, name, label;
    int colour = 0, x = 0, y = 0;
};

// Labels on the whole map: each kept two pixels clear of the others and
// inside the map's frame.
struct Box {
    int x, y, w, h;
};
class LabelPlaces {
public:
    explicit LabelPlaces(int top) : top_(top) {}
    bool free(const Box& b) const {
        if (b.x < kMargin + 2 || b.y < top_ + 2 || b.x + b.w > kMargin + kWholeWidth - 2 || b.y + b.h > top_ + kWholeHeight - 2)
            return false;
        for (const Box& o : taken_)
            if (b.x < o.x + o.w + 2 && o.x < b.x + b.w + 2 && b.y < o.y + o.h + 2 && o.y < b.y + b.h + 2) return false;
        return true;
    }
    // Takes `wanted` if it is free, else a free place on rings of growing
    // distance round the anchor (ax, ay), from `firstRing` pixels out,
    // sixteen ways round: the first one found, or with a `score` the
    // best-scoring one on the nearest ring that has any. With none free,
    // `fallback`.
    Box take(int ax, int ay, std::optional<Box> wanted, Box fallback, int firstRing = 20,
             const std::function<double(const Box&)>& score = nullptr) {
        Box best = fallback;
        bool found = wanted && free(*wanted);
        if (found) best = *wanted;
        for (int r = firstRing; !found && r <= 160; r += 6) {
            double highest = 0;
            for (int k = 0; k < 16 && (!found || score); ++k) {
                const double angle = k * 3.14159265358979 / 8;
                Box b{ax + static_cast<int>(std::lround(r * std::cos(angle))) - fallback.w / 2,
                      ay + static_cast<int>(std::lround(r * std::sin(angle))) - fallback.h / 2, fallback.w, fallback.h};
                if (!free(b)) continue;
                const double s = score ? score(b) : 0;
                if (!found || s > highest) best = b, found = true, highest = s;
            }
        }
        taken_.push_back(best);
        return best;
    }

private:
    int top_;
    std::vector<Box> taken_;
};

void drawLine(Sheet& sheet, int x0, int y0, int x1, int y1, std::uint8_t c) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int k = 0; k <= steps; ++k)
        sheet.set(x0 + (steps ? (x1 - x0) * k / steps : 0), y0 + (steps ? (y1 - y0) * k / steps : 0), c);
}

// A label moved off its anchor is joined to it by a line ending in a dot.
void drawLeader(Sheet& sheet, int ax, int ay, const Box& b) {
    const int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    if (std::abs(cx - ax) > b.w / 2 || std::abs(cy - ay) > b.h / 2) drawLine(sheet, ax, ay, cx, cy, kBlack);
    sheet.fill(ax - 2, ay - 2, 5, 5, kBlack);
}

// The legend file's provinces, named and labelled in the edition's words;
// in French a province the French table lacks is left out.
std::vector<Province> readLegend(const std::string& path, const Edition& edition) {
    std::ifstream in(path);
    std::vector<Province> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Province p;
        std::string colour, at;
        if (!std::getline(fields, p.code, '\t') || !std::getline(fields, p.name, '\t') || !std::getline(fields, colour, '\t') ||
            !std::getline(fields, at))
            continue;
        p.colour = std::stoi(colour);
        std::sscanf(at.c_str(), "%d,%d", &p.x, &p.y);
        p.label = p.code.substr(std::min<std::size_t>(3, p.code.size()));
        if (edition.language == Language::French) {
            const auto french = std::find_if(kFrenchProvinces.begin(), kFrenchProvinces.end(),
                                             [&](const FrenchProvinceWords& f) { return f.code == p.code; });
            if (french == kFrenchProvinces.end()) continue;
            p.name = Edition::say(french->name), p.label = Edition::say(french->abbreviation);
        }
        out.push_back(p);
    }
    return out;
}

// The page pixels of the land a province's label stands for: those of its
// colour joined to its labelled pixel.
std::vector<std::uint8_t> provinceLand(const Sheet& sheet, int x, int y) {
    std::vector<std::uint8_t> land(sheet.pixels.size(), 0);
    const std::uint8_t colour = sheet.get(x, y);
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        if (px < 0 || py < 0 || px >= sheet.width || py >= sheet.height) continue;
        const auto k = static_cast<std::size_t>(py) * sheet.width + px;
        if (land[k] || sheet.get(px, py) != colour) continue;
        land[k] = 1;
        todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    return land;
}

int pixelsUnder(const std::vector<std::uint8_t>& mark, int width, const Box& b) {
    int n = 0;
    for (int y = b.y - 1; y <= b.y + b.h; ++y)
        for (int x = b.x - 1; x <= b.x + b.w; ++x) n += mark[static_cast<std::size_t>(y) * width + x];
    return n;
}

// Each province's label at its labelled pixel, where its land is widest; one
// that would cover another label, or a province too small to show under a
// label (Prince Edward Island), moves off along a leader line, as the
// worksheet's numbers do, to where it covers none of its own land. English
// labels are the two-letter codes in the screen font, French ones the
// abbreviations, up to eight characters, in the stroked font.
void provinceLabels(Sheet& sheet, const Edition& edition, int top, const std::vector<Province>& provinces) {
    const bool french = edition.language == Language::French;
    constexpr int kSize = 7, kPad = 3;
    // One height for every label, from the highest accent to the lowest
    // stroke of them all.
    std::string all;
    for (const Province& p : provinces) all += p.label;
    const auto [inkTop, inkBottom] = inkRows(all, SMALL_FONT, kSize);
    const int h = french ? inkBottom - inkTop + 1 + 2 * kPad : 19;
    LabelPlaces places(top);
    struct Placed {
        ScreenPoint anchor;
        Box box;
        bool moved;
    };
    std::vector<Placed> placed;
    for (const Province& p : provinces) {
        const int x = pageX(p.x), y = pageY(top, p.y), w = french ? textWidth(p.label, SMALL_FONT, kSize) + 10 : 30;
        const Box onLand = french ? Box{x - w / 2, y - h / 2, w, h} : Box{x - 14, y - 9, w, h};
        const std::vector<std::uint8_t> own = provinceLand(sheet, x, y);
        const bool small = 4 * pixelsUnder(own, sheet.width, onLand) > 3 * std::count(own.begin(), own.end(), 1);
        // A moved label goes over water rather than land, where it could be
        // taken for the land's own, and away from the others' anchors, so
        // its leader points away from its neighbours.
        auto score = [&](const Box& b) {
            int land = 0;
            for (int yy = b.y; yy < b.y + b.h; ++yy)
                for (int xx = b.x; xx < b.x + b.w; ++xx) {
                    const std::uint8_t c = sheet.get(xx, yy);
                    land += c != kWhite && c != kNeutral && c != kBlack;
                }
            double nearest = kPageWidth;
            for (const Province& o : provinces)
                if (&o != &p)
                    nearest = std::min(nearest, std::hypot(b.x + b.w / 2.0 - pageX(o.x), b.y + b.h / 2.0 - pageY(top, o.y)));
            return nearest - 200.0 * land / (b.w * b.h) - (small && pixelsUnder(own, sheet.width, b) ? 1e6 : 0);
        };
        // Moved far enough that its leader shows.
        const Box b = places.take(x, y, small ? std::nullopt : std::optional(onLand), onLand, 44, score);
        if (small && pixelsUnder(own, sheet.width, b)) {
            std::cerr << "atlas: the label " << utf8FromProgramText(p.label) << " covers its own province\n";
            std::exit(1);
        }
        placed.push_back({{x, y}, b, b.x != onLand.x || b.y != onLand.y});
    }
    for (const Placed& l : placed)
        if (l.moved) drawLeader(sheet, l.anchor.x, l.anchor.y, l.box);
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const Box& b = placed[k].box;
        sheet.fill(b.x, b.y, b.w, b.h, kWhite);
        sheet.frame(b.x, b.y, b.w, b.h, kBlack);
        if (french) text(sheet, b.x + b.w / 2, b.y + kPad - inkTop, provinces[k].label, SMALL_FONT, kSize, true);
        else text(sheet, b.x + 14, b.y + 1, provinces[k].label, DEFAULT_FONT, 2, true);
    }
}

// A scale bar for the whole map across the page, true at the latitude of
// the map picture's middle, its right end at `right`: four blocks of 250 km,
// black and white in turn, numbered at 0, 500 and 1000 km.
void scaleBar(Sheet& sheet, const Edition& edition, int right, int top) {
    const double latitude = latitudeOfPixel(kMapProjection, kScreenWidth / 2.0, kPictureRows / 2.0);
    const double kmPerPagePixel = kilometresPerPixel(kMapProjection, scaleFactorAt(kMapProjection, latitude)) *
                                  kScreenWidth / kWholeWidth;
    constexpr int kBlockKm = 250, kBlocks = 4;
    const int blockWidth = static_cast<int>(std::lround(kBlockKm / kmPerPagePixel));
    const std::string unit = " " + Edition::say(edition.words.kilometres);
    const int barLeft = right - textWidth("1000" + unit, SMALL_FONT, 6) / 2 - textWidth(unit, SMALL_FONT, 6) - kBlocks * blockWidth,
              barTop = top + 22;
    for (int k = 0; k < kBlocks; ++k) {
        const int x = barLeft + k * blockWidth;
        if (k % 2 == 0) sheet.fill(x, barTop, blockWidth, 8, kBlack);
        sheet.frame(x, barTop, blockWidth, 8, kBlack);
    }
    for (int km : {0, 500, 1000}) {
        const std::string number = std::to_string(km) + (km == 1000 ? unit : "");
        const int x = barLeft + km / kBlockKm * blockWidth;
        text(sheet, km == 1000 ? x - textWidth(std::to_string(km), SMALL_FONT, 6) / 2 : x, barTop + 12, number, SMALL_FONT,
             6, km != 1000);
    }
    char caption[64];
    std::snprintf(caption, sizeof caption, std::string(edition.words.scaleTrue).c_str(), static_cast<int>(std::lround(latitude)));
    const std::string says = Edition::say(caption);
    text(sheet, right - textWidth(says, SMALL_FONT, 6) - 2, top - 4, says, SMALL_FONT, 6);
}

void legendPage(Sheet& sheet, const Edition& edition, int pages, const Framebuffer& picture,
                const std::vector<Province>& provinces) {
    const AtlasWords& words = edition.words;
    pageHeader(sheet, edition, 1, pages, words.legendIntro);
    const int top = kMargin + kHeaderHeight;
    drawWholeMap(sheet, kMargin, top, picture);
    provinceLabels(sheet, edition, top, provinces);
    int y = top + kWholeHeight + 30;
    text(sheet, kMargin, y, Edition::say(words.legend), DEFAULT_FONT, 2);
    y += 34;
    // The land colours, each with the provinces and territories it shows.
    std::vector<int> colours;
    for (const Province& p : provinces)
        if (std::find(colours.begin(), colours.end(), p.colour) == colours.end()) colours.push_back(p.colour);
    std::sort(colours.begin(), colours.end());
    auto swatch = [&](int x, int yy, std::uint8_t c) {
        sheet.fill(x, yy, 44, 24, c);
        sheet.frame(x, yy, 44, 24, kBlack);
    };
    for (int c : colours) {
        std::string names;
        for (const Province& p : provinces)
            if (p.colour == c) names += (names.empty() ? "" : ", ") + p.name + " (" + p.label + ")";
        swatch(kMargin, y, static_cast<std::uint8_t>(c));
        text(sheet, kMargin + 60, y, names, SMALL_FONT, sizeToFit(names, kWholeWidth - 70, 6));
        y += 38;
    }
    swatch(kMargin, y, kNeutral);
    text(sheet, kMargin + 60, y, Edition::say(words.outsideCanada), SMALL_FONT, 6);
    y += 38;
    swatch(kMargin, y, kWhite);
    text(sheet, kMargin + 60, y, Edition::say(words.water), SMALL_FONT, 6);
    y += 38;
    // A river, a border and a highlight as the pages draw them.
    for (int x = 0; x < 44; ++x) {
        sheet.set(kMargin + x, y + 10, kBank), sheet.set(kMargin + x, y + 11, kBlack), sheet.set(kMargin + x, y + 12, kBlack);
        sheet.set(kMargin + x, y + 13, kBank);
    }
    text(sheet, kMargin + 60, y, Edition::say(words.river), SMALL_FONT, 6);
    y += 38;
    for (int x = 0; x < 44; ++x) sheet.set(kMargin + x, y + 11, kBorder), sheet.set(kMargin + x, y + 12, kBorder);
    text(sheet, kMargin + 60, y, Edition::say(words.border), SMALL_FONT, 6);
    y += 38;
    sheet.fill(kMargin, y, 44, 24, kYellow);
    for (int yy = 0; yy < 24; ++yy)
        for (int x = 0; x < 44; ++x)
            if ((kMargin + x + y + yy) % kHatch == 0) sheet.set(kMargin + x, y + yy, kBlack);
    sheet.frame(kMargin, y, 44, 24, kBlack, kOutline);
    text(sheet, kMargin + 60, y, Edition::say(words.highlight[0]), SMALL_FONT, 6);
    text(sheet, kMargin + 60, y + 22, Edition::say(words.highlight[1]), SMALL_FONT, 6);
    // A highlighted river as the views draw it, across.
    for (int x = 0; x < 44; ++x) {
        for (int yy = -2; yy <= 2; ++yy) sheet.set(kMargin + x, y + 36 + yy, kYellow);
        sheet.set(kMargin + x, y + 33, kBlack), sheet.set(kMargin + x, y + 39, kBlack);
        if ((x / kDash) % 2 == 0)
            for (int t = 0; t < 3; ++t) sheet.set(kMargin + x, y + 29 + t, kBlack), sheet.set(kMargin + x, y + 41 + t, kBlack);
    }
    y += 52;
    for (int x = 0; x < 44; ++x)
        for (int t = 0; t < 2; ++t) sheet.set(kMargin + x, y + t, kRed), sheet.set(kMargin + x, y + 22 + t, kRed);
    for (int yy = 0; yy < 24; ++yy)
        for (int t = 0; t < 2; ++t) sheet.set(kMargin + t, y + yy, kRed), sheet.set(kMargin + 42 + t, y + yy, kRed);
    text(sheet, kMargin + 60, y, Edition::say(words.locator), SMALL_FONT, 6);
    y += 38;
    // The score's box as the map shows it: white in a black frame.
    sheet.fill(kMargin, y + 4, 44, 16, kWhite);
    sheet.frame(kMargin, y + 4, 44, 16, kBlack, 2);
    text(sheet, kMargin + 60, y, Edition::say(words.scoreBox), SMALL_FONT, 6);
    scaleBar(sheet, edition, kMargin + kWholeWidth, top + kWholeHeight + 24);
}

// Where a waterway's number goes on the worksheet's map: the seed of a
// filled water, else the middle of its longest stroke.
ScreenPoint anchorOf(int index) {
    const WaterwayShape& s = waterwayShapes[static_cast<std::size_t>(index)];
    if (s.fillSeed) return *s.fillSeed;
    Polyline longest = s.strokes.front();
    auto length = [](Polyline p) {
        double l = 0;
        for (std::size_t k = 1; k < p.size(); ++k) l += std::hypot(p[k].x - p[k - 1].x, p[k].y - p[k - 1].y);
        return l;
    };
    for (Polyline p : s.strokes)
        if (length(p) > length(longest)) longest = p;
    // The point halfway along it.
    double half = length(longest) / 2;
    for (std::size_t k = 1; k < longest.size(); ++k) {
        const double l = std::hypot(longest[k].x - longest[k - 1].x, longest[k].y - longest[k - 1].y);
        if (half <= l && l > 0) {
            const double t = half / l;
            return {static_cast<int>(std::lround(longest[k - 1].x + t * (longest[k].x - longest[k - 1].x))),
                    static_cast<int>(std::lround(longest[k - 1].y + t * (longest[k].y - longest[k - 1].y)))};
        }
        half -= l;
    }
    return longest.back();
}

// The worksheet's map page: the whole map, and below it the insets that
// show its crowded parts larger, each framed and lettered, its area framed
// and lettered on the whole map. Every waterway's number stands in a framed
// label joined by a leader to a dot at its mark, on the whole map or in the
// inset its mark lies in. The labels are placed so that none covers more
// than a tenth of any water in its view, no leader crosses another leader or
// a label, and no dot lies under a label; the page is measured again once
// drawn and the run fails otherwise. Returns each waterway's largest hidden
// share in any view.

// Where a view of the map lies on the page: the screen rectangle it shows
// and the page pixels per screen pixel along each axis.
struct MapView {
    int pageLeft, pageTop, pageWidth, pageHeight;
    int screenLeft, screenTop, screenWidth, screenHeight;
    bool contains(int sx, int sy) const {
        return sx >= screenLeft && sx < screenLeft + screenWidth && sy >= screenTop && sy < screenTop + screenHeight;
    }
    // The screen pixel a page pixel of the view shows.
    std::pair<int, int> screenOf(int px, int py) const {
        return {screenLeft + (px - pageLeft) * screenWidth / pageWidth, screenTop + (py - pageTop) * screenHeight / pageHeight};
    }
    // The page pixel at the middle of a screen pixel.
    std::pair<int, int> pageOf(int sx, int sy) const {
        return {pageLeft + ((sx - screenLeft) * 2 + 1) * pageWidth / (2 * screenWidth),
                pageTop + ((sy - screenTop) * 2 + 1) * pageHeight / (2 * screenHeight)};
    }
};

struct Segment {
    int x0, y0, x1, y1;
};
bool boxesMeet(const Box& a, const Box& b, int gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}
// Whether two segments cross or touch.
bool segmentsMeet(const Segment& a, const Segment& b) {
    auto side = [](long ax, long ay, long bx, long by, long cx, long cy) {
        const long c = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        return c > 0 ? 1 : c < 0 ? -1 : 0;
    };
    const int d1 = side(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0), d2 = side(a.x0, a.y0, a.x1, a.y1, b.x1, b.y1);
    const int d3 = side(b.x0, b.y0, b.x1, b.y1, a.x0, a.y0), d4 = side(b.x0, b.y0, b.x1, b.y1, a.x1, a.y1);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    auto within = [](int p, int q, int r) { return std::min(p, q) <= r && r <= std::max(p, q); };
    auto onSegment = [&](const Segment& s, int x, int y) { return within(s.x0, s.x1, x) && within(s.y0, s.y1, y); };
    return (d1 == 0 && onSegment(a, b.x0, b.y0)) || (d2 == 0 && onSegment(a, b.x1, b.y1)) ||
           (d3 == 0 && onSegment(b, a.x0, a.y0)) || (d4 == 0 && onSegment(b, a.x1, a.y1));
}
// Whether a segment passes through a box grown by `gap` on every side.
bool segmentMeetsBox(const Segment& s, const Box& b, int gap) {
    const Box g{b.x - gap, b.y - gap, b.w + 2 * gap, b.h + 2 * gap};
    auto inside = [&](int x, int y) { return x >= g.x && x < g.x + g.w && y >= g.y && y < g.y + g.h; };
    if (inside(s.x0, s.y0) || inside(s.x1, s.y1)) return true;
    const int r = g.x + g.w - 1, bottom = g.y + g.h - 1;
    for (const Segment& edge : {Segment{g.x, g.y, r, g.y}, Segment{g.x, bottom, r, bottom}, Segment{g.x, g.y, g.x, bottom},
                                Segment{r, g.y, r, bottom}})
        if (segmentsMeet(s, edge)) return true;
    return false;
}

// The leader from a mark to its label: to the label's middle; the label's
// white fill hides the part inside it.
Segment leaderOf(int ax, int ay, const Box& b) { return {ax, ay, b.x + b.w / 2, b.y + b.h / 2}; }
// The part of a leader outside its own label, as the page shows it.
Segment shownLeader(const Segment& s, const Box& b) {
    Segment out = s;
    const int steps = std::max(std::abs(s.x1 - s.x0), std::abs(s.y1 - s.y0));
    for (int k = 0; k <= steps; ++k) {
        const int x = s.x0 + (steps ? (s.x1 - s.x0) * k / steps : 0), y = s.y0 + (steps ? (s.y1 - s.y0) * k / steps : 0);
        if (x >= b.x - 1 && x <= b.x + b.w && y >= b.y - 1 && y <= b.y + b.h) break;
        out.x1 = x, out.y1 = y;
    }
    return out;
}
Box dotOf(int ax, int ay) { return {ax - 2, ay - 2, 5, 5}; }

// Every waterway's pixels in a view, as page pixels: one bit per waterway.
struct ViewWaters {
    MapView view;
    std::vector<std::uint64_t> bits;  // over the view's page pixels
    std::array<int, kWaterwayCount> total{};
    ViewWaters(const MapView& v, const std::vector<std::vector<std::uint8_t>>& waters) : view(v) {
        bits.assign(static_cast<std::size_t>(v.pageWidth) * v.pageHeight, 0);
        for (int py = 0; py < v.pageHeight; ++py)
            for (int px = 0; px < v.pageWidth; ++px) {
                const auto [sx, sy] = v.screenOf(v.pageLeft + px, v.pageTop + py);
                const auto k = static_cast<std::size_t>(std::min(sy, kPictureRows - 1) * kScreenWidth + sx);
                std::uint64_t b = 0;
                for (int i = 0; i < kWaterwayCount; ++i)
                    if (waters[static_cast<std::size_t>(i)][k]) b |= std::uint64_t{1} << i, ++total[static_cast<std::size_t>(i)];
                bits[static_cast<std::size_t>(py) * v.pageWidth + px] = b;
            }
    }
    // The pixels of each waterway a box and its frame cover.
    std::array<int, kWaterwayCount> covered(const Box& b) const {
        std::array<int, kWaterwayCount> n{};
        for (int y = std::max(b.y - 1, view.pageTop); y <= std::min(b.y + b.h, view.pageTop + view.pageHeight - 1); ++y)
            for (int x = std::max(b.x - 1, view.pageLeft); x <= std::min(b.x + b.w, view.pageLeft + view.pageWidth - 1); ++x)
                for (std::uint64_t m = bits[static_cast<std::size_t>(y - view.pageTop) * view.pageWidth + (x - view.pageLeft)]; m;
                     m &= m - 1)
                    ++n[static_cast<std::size_t>(std::countr_zero(m))];
        return n;
    }
};

constexpr double kMostHidden = 0.10;  // of a water's pixels in a view, under labels

// A number's label on the page.
struct NumberLabel {
    int index, ax, ay;
    Box box;
};

// Places the labels of `marks` (waterway, page x, page y) in a view: each the
// cheapest free place round its mark, cheap when near and covering little
// water. `keepOff` are boxes no label may touch (the insets' areas on the
// whole map, letters). Fails the run when a label finds no place.
std::vector<NumberLabel> placeNumbers(const ViewWaters& waters, const std::vector<std::array<int, 3>>& marks,
                                      const std::vector<Box>& keepOff, std::array<int, kWaterwayCount>& hidden) {
    const MapView& v = waters.view;
    std::vector<Box> dots;
    for (const auto& m : marks) dots.push_back(dotOf(m[1], m[2]));
    // The most crowded marks first, while there is room round them; a mark
    // that finds no place goes first on the next try.
    std::vector<std::array<int, 3>> order = marks;
    auto crowd = [&](const std::array<int, 3>& m) {
        int n = 0;
        for (const auto& o : marks) n += std::hypot(o[1] - m[1], o[2] - m[2]) < 90;
        return n;
    };
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) { return crowd(a) > crowd(b); });
    const std::array<int, kWaterwayCount> hiddenBefore = hidden;
    for (int attempt = 0;; ++attempt) {
    hidden = hiddenBefore;
    std::vector<NumberLabel> placed;
    std::vector<Segment> leaders;
    std::size_t stuck = order.size();
    for (std::size_t o = 0; o < order.size() && stuck == order.size(); ++o) {
        const auto [index, ax, ay] = order[o];
        const std::string number = std::to_string(kWorksheetNumbers[static_cast<std::size_t>(index)]);
        const int w = textWidth(number, SMALL_FONT, kWorksheetSize) + 10, h = 24;
        std::optional<Box> best;
        double cheapest = 0;
        int rejectedWater = 0;
        std::array<int, 4> why{};
        for (int r = 22; r <= 320; r += 4)
            for (int k = 0; k < 32; ++k) {
                const double angle = k * 3.14159265358979 / 16;
                const Box b{ax + static_cast<int>(std::lround(r * std::cos(angle))) - w / 2,
                            ay + static_cast<int>(std::lround(r * std::sin(angle))) - h / 2, w, h};
                if (b.x < v.pageLeft + 3 || b.y < v.pageTop + 3 || b.x + b.w > v.pageLeft + v.pageWidth - 3 ||
                    b.y + b.h > v.pageTop + v.pageHeight - 3)
                    continue;
                const Segment leader = leaderOf(ax, ay, b);
                const Segment shown = shownLeader(leader, b);
                bool clear = true;
                for (const Box& o : keepOff) clear = clear && !boxesMeet(b, o, 3) && !segmentMeetsBox(shown, o, 1);
                if (!clear) { ++why[0]; continue; }
                for (const Box& d : dots) clear = clear && !boxesMeet(b, d, 3);
                if (!clear) { ++why[1]; continue; }
                for (std::size_t j = 0; clear && j < placed.size(); ++j) {
                    const Segment other = shownLeader(leaders[j], placed[j].box);
                    clear = !boxesMeet(b, placed[j].box, 3) && !segmentMeetsBox(shown, placed[j].box, 2) &&
                            !segmentMeetsBox(other, b, 2) && !segmentsMeet(shown, other);
                }
                if (!clear) { ++why[2]; continue; }
                for (std::size_t j = 0; clear && j < dots.size(); ++j)
                    if (marks[j][1] != ax || marks[j][2] != ay) clear = !segmentMeetsBox(shown, dots[j], 2);
                if (!clear) { ++why[3]; continue; }
                const auto cover = waters.covered(b);
                double cost = r;
                for (int i = 0; i < kWaterwayCount && clear; ++i) {
                    const auto n = static_cast<std::size_t>(i);
                    if (!cover[n]) continue;
                    const double share = static_cast<double>(hidden[n] + cover[n]) / waters.total[n];
                    clear = share <= kMostHidden;
                    cost += 3000.0 * cover[n] / waters.total[n];
                }
                if (!clear) ++rejectedWater;
                if (clear && (!best || cost < cheapest)) best = b, cheapest = cost;
            }
        if (!best && attempt < 100) {
            stuck = o;
            break;
        }
        if (!best) {
            std::cerr << "atlas: the worksheet finds no place for number " << number << " ("
                      << waterwayNames[static_cast<std::size_t>(index)] << "): of its places " << why[0]
                      << " meet an inset's area or letter, " << why[1] << " cover a dot, " << why[2] << " meet another label or leader, "
                      << why[3] << " lead across a dot, " << rejectedWater << " hide too much water\n";
            std::exit(1);
        }
        const auto cover = waters.covered(*best);
        for (int i = 0; i < kWaterwayCount; ++i) hidden[static_cast<std::size_t>(i)] += cover[static_cast<std::size_t>(i)];
        placed.push_back({index, ax, ay, *best});
        leaders.push_back(leaderOf(ax, ay, *best));
    }
    if (stuck == order.size()) return placed;
    std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(stuck), order.begin() + static_cast<std::ptrdiff_t>(stuck) + 1);
    }
}

// A waterway's mark on the worksheet: the table's where it has one, else the
// fill seed or the middle of the longest stroke.
ScreenPoint markOf(int index) {
    for (const WorksheetMark& m : kWorksheetMarks)
        if (m.waterway == waterwayNames[static_cast<std::size_t>(index)]) return {m.x, m.y};
    return anchorOf(index);
}

std::vector<double> worksheetPage(Sheet& sheet, const Edition& edition, int page, int pages, const Framebuffer& picture) {
    pageHeader(sheet, edition, page, pages, edition.words.worksheetIntro, true);
    const int top = kMargin + kHeaderHeight;
    drawWholeMap(sheet, kMargin, top, picture);
    // Each waterway's pixels (its fill, or its river), from its highlight.
    std::vector<std::vector<std::uint8_t>> waters;
    for (int i = 0; i < kWaterwayCount; ++i) {
        clearviewport();
        drawMapPicture();
        drawWaterway(i, DrawPass::Highlight);
        Highlight h = highlightOf(i, picture, screenPixels());
        for (std::size_t k = 0; k < h.water.size(); ++k) h.water[k] |= h.river[k];
        waters.push_back(std::move(h.water));
    }
    // Every mark inside its own water.
    for (int i = 0; i < kWaterwayCount; ++i) {
        const ScreenPoint m = markOf(i);
        bool inside = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = m.x + dx, y = m.y + dy;
                const bool exact = dx == 0 && dy == 0, river = !waterwayShapes[static_cast<std::size_t>(i)].strokes.empty();
                if ((exact || river) && x >= 0 && y >= 0 && x < kScreenWidth && y < kPictureRows &&
                    waters[static_cast<std::size_t>(i)][static_cast<std::size_t>(y * kScreenWidth + x)])
                    inside = true;
            }
        if (!inside) {
            std::cerr << "atlas: the worksheet's mark for " << waterwayNames[static_cast<std::size_t>(i)] << " at " << m.x << ","
                      << m.y << " is not in its water\n";
            std::exit(1);
        }
    }
    const MapView whole{kMargin, top, kWholeWidth, kWholeHeight, 0, 0, kScreenWidth, kPictureRows};
    const int insetsTop = top + kWholeHeight + 26;
    std::vector<MapView> views{whole};
    for (const WorksheetInset& inset : kWorksheetInsets)
        views.push_back({kMargin + inset.pageX, insetsTop + inset.pageY, inset.width * inset.zoom, inset.height * inset.zoom,
                         inset.left, inset.top, inset.width, inset.height});
    // The insets drawn, framed and lettered; their areas framed on the whole map.
    std::vector<Box> letters, areas;
    const int letterW = textWidth("W", DEFAULT_FONT, 3) + 8, letterH = 30;
    for (std::size_t n = 0; n < kWorksheetInsets.size(); ++n) {
        const MapView& v = views[n + 1];
        for (int py = 0; py < v.pageHeight; ++py)
            for (int px = 0; px < v.pageWidth; ++px) {
                const auto [sx, sy] = v.screenOf(v.pageLeft + px, v.pageTop + py);
                sheet.set(v.pageLeft + px, v.pageTop + py, pixelAt(picture, sx, sy));
            }
        const auto [ax0, ay0] = whole.pageOf(v.screenLeft, v.screenTop);
        const auto [ax1, ay1] = whole.pageOf(v.screenLeft + v.screenWidth - 1, v.screenTop + v.screenHeight - 1);
        areas.push_back({ax0 - 1, ay0 - 1, ax1 - ax0 + 3, ay1 - ay0 + 3});
    }
    // Each area's letter outside it, at the corner where it covers least
    // water and nothing else.
    const ViewWaters wholeWaters(whole, waters);
    std::array<int, kWaterwayCount> wholeHidden{};
    for (std::size_t n = 0; n < areas.size(); ++n) {
        const Box& a = areas[n];
        std::optional<Box> best;
        int least = 0;
        std::vector<Box> around;  // along each side, outside it
        for (int t = 0; t <= std::max(a.w, a.h); t += 6) {
            if (t <= a.w - letterW) around.push_back({a.x + t, a.y - letterH - 3, letterW, letterH}),
                                    around.push_back({a.x + t, a.y + a.h + 3, letterW, letterH});
            if (t <= a.h - letterH) around.push_back({a.x - letterW - 3, a.y + t, letterW, letterH}),
                                    around.push_back({a.x + a.w + 3, a.y + t, letterW, letterH});
        }
        for (const Box& b : around) {
            bool clear = b.x > kMargin + 2 && b.y > top + 2 && b.x + b.w < kMargin + kWholeWidth - 2 && b.y + b.h < top + kWholeHeight - 2;
            for (const Box& o : areas) clear = clear && !boxesMeet(b, o, 2);
            for (const Box& o : letters) clear = clear && !boxesMeet(b, o, 2);
            for (int i = 0; i < kWaterwayCount; ++i) {
                const ScreenPoint m = markOf(i);
                const auto [px, py] = whole.pageOf(m.x, m.y);
                clear = clear && !boxesMeet(b, dotOf(px, py), 8);
            }
            if (!clear) continue;
            const auto cover = wholeWaters.covered(b);
            int water = 0;
            for (int c : cover) water += c;
            if (!best || water < least) best = b, least = water;
        }
        if (!best) {
            std::cerr << "atlas: the worksheet finds no place for inset " << kWorksheetInsets[n].letter << "'s letter\n";
            std::exit(1);
        }
        const auto cover = wholeWaters.covered(*best);
        for (int i = 0; i < kWaterwayCount; ++i) wholeHidden[static_cast<std::size_t>(i)] += cover[static_cast<std::size_t>(i)];
        letters.push_back(*best);
    }
    // The numbers, view by view: a waterway in an inset is numbered there.
    std::vector<NumberLabel> labels;
    std::vector<double> share(kWaterwayCount, 0);
    std::vector<ViewWaters> viewWaters;
    for (std::size_t n = 0; n < views.size(); ++n) {
        const MapView& v = views[n];
        std::vector<std::array<int, 3>> marks;
        for (int i = 0; i < kWaterwayCount; ++i) {
            const ScreenPoint m = markOf(i);
            std::size_t home = 0;
            for (std::size_t k = 1; k < views.size() && !home; ++k)
                if (views[k].contains(m.x, m.y)) home = k;
            if (home != n) continue;
            const auto [px, py] = v.pageOf(m.x, m.y);
            marks.push_back({i, px, py});
        }
        viewWaters.emplace_back(v, waters);
        std::array<int, kWaterwayCount> hidden{};
        if (n == 0) hidden = wholeHidden;
        std::vector<Box> keepOff = n == 0 ? areas : std::vector<Box>{};
        if (n == 0) keepOff.insert(keepOff.end(), letters.begin(), letters.end());
        else keepOff.push_back({v.pageLeft, v.pageTop, letterW, letterH});
        const std::vector<NumberLabel> here = placeNumbers(viewWaters.back(), marks, keepOff, hidden);
        labels.insert(labels.end(), here.begin(), here.end());
    }
    // Drawn: the areas' frames, leaders, dots, then the labels over them.
    for (const Box& a : areas) sheet.frame(a.x + 1, a.y + 1, a.w - 2, a.h - 2, kBlack, 2);
    for (const NumberLabel& l : labels) {
        const Segment s = leaderOf(l.ax, l.ay, l.box);
        drawLine(sheet, s.x0, s.y0, s.x1, s.y1, kBlack);
    }
    for (const NumberLabel& l : labels) sheet.fill(l.ax - 2, l.ay - 2, 5, 5, kBlack);
    auto letterBox = [&](const Box& b, char letter) {
        sheet.fill(b.x, b.y, b.w, b.h, kWhite);
        sheet.frame(b.x, b.y, b.w, b.h, kBlack, 2);
        text(sheet, b.x + b.w / 2, b.y + 4, std::string(1, letter), DEFAULT_FONT, 3, true);
    };
    for (std::size_t n = 0; n < kWorksheetInsets.size(); ++n) {
        const MapView& v = views[n + 1];
        sheet.frame(v.pageLeft, v.pageTop, v.pageWidth, v.pageHeight, kBlack, 2);
        letterBox({v.pageLeft, v.pageTop, letterW, letterH}, kWorksheetInsets[n].letter);
        letterBox(letters[n], kWorksheetInsets[n].letter);
    }
    const auto [digitTop, digitBottom] = inkRows("0123456789", SMALL_FONT, kWorksheetSize);
    for (const NumberLabel& l : labels) {
        sheet.fill(l.box.x, l.box.y, l.box.w, l.box.h, kWhite);
        sheet.frame(l.box.x, l.box.y, l.box.w, l.box.h, kBlack, 2);
        text(sheet, l.box.x + l.box.w / 2, l.box.y + (l.box.h - (digitBottom - digitTop + 1)) / 2 - digitTop,
             std::to_string(kWorksheetNumbers[static_cast<std::size_t>(l.index)]), SMALL_FONT, kWorksheetSize, true);
    }
    // Measured again as drawn: each water's share under the labels (and the
    // letters) in every view, leaders against leaders and labels, dots
    // against labels.
    std::vector<Box> every;
    for (const NumberLabel& l : labels) every.push_back(l.box);
    every.insert(every.end(), letters.begin(), letters.end());
    for (const MapView& v : views) every.push_back({v.pageLeft, v.pageTop, letterW, letterH});
    bool faulty = false;
    for (const ViewWaters& vw : viewWaters) {
        std::array<int, kWaterwayCount> hidden{};
        for (const Box& b : every) {
            const MapView& v = vw.view;
            if (b.x + b.w < v.pageLeft || b.x > v.pageLeft + v.pageWidth || b.y + b.h < v.pageTop || b.y > v.pageTop + v.pageHeight)
                continue;
            const auto cover = vw.covered(b);
            for (int i = 0; i < kWaterwayCount; ++i) hidden[static_cast<std::size_t>(i)] += cover[static_cast<std::size_t>(i)];
        }
        for (int i = 0; i < kWaterwayCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (vw.total[k]) share[k] = std::max(share[k], static_cast<double>(hidden[k]) / vw.total[k]);
        }
    }
    for (int i = 0; i < kWaterwayCount; ++i)
        if (share[static_cast<std::size_t>(i)] > kMostHidden) {
            std::cerr << "atlas: the worksheet's labels hide " << std::lround(100 * share[static_cast<std::size_t>(i)]) << " % of "
                      << waterwayNames[static_cast<std::size_t>(i)] << "\n";
            faulty = true;
        }
    for (std::size_t a = 0; a < labels.size(); ++a) {
        const Segment la = shownLeader(leaderOf(labels[a].ax, labels[a].ay, labels[a].box), labels[a].box);
        for (std::size_t b = 0; b < labels.size(); ++b) {
            const std::string pair = std::to_string(kWorksheetNumbers[static_cast<std::size_t>(labels[a].index)]) + " and " +
                                     std::to_string(kWorksheetNumbers[static_cast<std::size_t>(labels[b].index)]);
            if (boxesMeet(dotOf(labels[b].ax, labels[b].ay), labels[a].box, 1)) {
                std::cerr << "atlas: the worksheet's label " << pair << "'s dot: the dot under the label\n";
                faulty = true;
            }
            if (a == b) continue;
            if (segmentMeetsBox(la, labels[b].box, 0)) {
                std::cerr << "atlas: the worksheet's leader of " << pair << "'s label: the leader crosses the label\n";
                faulty = true;
            }
            if (a < b && segmentsMeet(la, shownLeader(leaderOf(labels[b].ax, labels[b].ay, labels[b].box), labels[b].box))) {
                std::cerr << "atlas: the worksheet's leaders of " << pair << " cross\n";
                faulty = true;
            }
        }
    }
    if (faulty) std::exit(1);
    return share;
}

// The worksheet's answer lines: one numbered line for each number from
// `first` to `last`, one column, long enough for the longest name written by
// hand in letters of 5 mm.
void answerLinesPage(Sheet& sheet, const Edition& edition, int page, int pages, int first, int last) {
    pageHeader(sheet, edition, page, pages, edition.words.answerLinesIntro, true);
    constexpr int kPitch = 52, kNumberRoom = 64;
    const int top = kMargin + kHeaderHeight + 10;
    for (int number = first; number <= last; ++number) {
        const int y = top + (number - first) * kPitch;
        const std::string label = std::to_string(number) + ".";
        text(sheet, kMargin + kNumberRoom - 8 - textWidth(label, SMALL_FONT, kWorksheetSize), y + 18, label, SMALL_FONT,
             kWorksheetSize);
        drawLine(sheet, kMargin + kNumberRoom, y + kPitch - 10, kMargin + kWholeWidth - 4, y + kPitch - 10, kBlack);
    }
}

// A page of the worksheet: its words at 2.5 mm or more.
Sheet worksheetSheet() {
    Sheet sheet(kPageWidth, kPageHeight);
    sheet.leastCapital = kLeastWorksheetCapital;
    return sheet;
}

// The answer key, in the worksheet's numbers: one line for each, its number,
// the name as maps print it and the answer to type in two columns, at the
// worksheet's size; a little room after every fifth line guides the eye.
constexpr int kKeyPitch = 26, kKeyGroup = 5, kKeyGroupGap = 8, kKeyNumberRoom = 56, kKeyAnswerColumn = 520;
int keyLineTop(int number) { return kMargin + kHeaderHeight + (number - 1) * kKeyPitch + (number - 1) / kKeyGroup * kKeyGroupGap; }

void answerKeyPage(Sheet& sheet, const Edition& edition, int page, int pages) {
    pageHeader(sheet, edition, page, pages, edition.words.answerKeyIntro, true);
    for (int number = 1; number <= kWaterwayCount; ++number) {
        const int i = static_cast<int>(std::find(kWorksheetNumbers.begin(), kWorksheetNumbers.end(), number) - kWorksheetNumbers.begin());
        const int y = keyLineTop(number);
        const std::string label = std::to_string(number) + ".";
        text(sheet, kMargin + kKeyNumberRoom - textWidth(label, SMALL_FONT, kWorksheetSize), y, label, SMALL_FONT, kWorksheetSize);
        text(sheet, kMargin + kKeyNumberRoom + 16, y, printedName(edition, i), SMALL_FONT, kWorksheetSize, false,
             kKeyAnswerColumn - 20);
        text(sheet, kKeyAnswerColumn, y, answerText(edition, i), SMALL_FONT, kWorksheetSize);
    }
}

// Every character the pages print in an edition, in the program's code page.
std::string everyCharacter(const Edition& edition, const std::vector<Province>& provinces) {
    const AtlasWords& w = edition.words;
    std::string all;
    for (std::string_view words : {w.title, w.page, w.of, w.legend, w.outsideCanada, w.water, w.river, w.border, w.locator, w.type,
                                   w.scoreBox, w.scaleTrue, w.kilometres})
        all += Edition::say(words);
    for (const auto* lines : {&w.legendIntro, &w.highlight, &w.cellIntro, &w.worksheetIntro, &w.answerLinesIntro,
                                   &w.answerKeyIntro})
        for (std::string_view line : *lines) all += Edition::say(line);
    for (const Province& p : provinces) all += p.name + p.label;
    for (int i = 0; i < kWaterwayCount; ++i) all += printedName(edition, i) + answerText(edition, i);
    all += "0123456789";
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// The characters of `all` that draw nothing in one of the fonts the pages
// use: a font without a glyph for them would leave a gap in a word.
std::string blankCharacters(const std::string& all) {
    std::string blank;
    for (const char c : all) {
        if (c == ' ') continue;
        for (const auto& [font, size] : {std::pair{DEFAULT_FONT, 2}, std::pair{SMALL_FONT, 6}}) {
            clearviewport();
            settextstyle(font, HORIZ_DIR, size);
            setcolor(kWhite);
            const std::string one(1, c);
            outtextxy(0, 0, one);
            const Framebuffer& f = screenPixels();
            bool ink = false;
            for (int y = 0; y < textheight(one) * 3 / 2 && !ink; ++y)
                for (int x = 0; x < textwidth(one) + 2 && !ink; ++x) ink = f[static_cast<std::size_t>(y * kScreenWidth + x)] == kWhite;
            if (!ink) {
                blank += c;
                break;
            }
        }
    }
    return blank;
}

bool write(const std::string& path, const Sheet& sheet, const Palette& palette) {
    if (writeIndexedPng(path, sheet.width, sheet.height, sheet.pixels, palette)) return true;
    std::cerr << "cannot write " << path << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Language language = Language::English;
    std::vector<std::string> paths;
    bool understood = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!isLanguageArgument(arg)) paths.emplace_back(arg);
        else if (const std::optional<Language> chosen = languageOption(arg)) language = *chosen;
        else understood = false;
    }
    if (!understood || paths.size() != 3) {
        std::cerr << "usage: korvanda-atlas [--language=en|fr] PAGE-PREFIX MAP.png LEGEND.tsv\n";
        return 2;
    }
    const Edition edition{language};
    if (!openHeadlessScreen()) return 1;
    const std::vector<Province> provinces = readLegend(paths[2], edition);
    if (provinces.size() != 13) {
        std::cerr << paths[2] << ": expected the 13 provinces and territories\n";
        return 1;
    }

    if (const std::string blank = blankCharacters(everyCharacter(edition, provinces)); !blank.empty()) {
        std::cerr << "atlas: the fonts draw nothing for \"" << utf8FromProgramText(blank) << "\"\n";
        return 1;
    }

    clearviewport();
    drawMapPicture();
    const Palette palette = currentPalette();
    const Framebuffer picture = screenPixels();
    if (!writeIndexedPng(paths[1], picture, palette)) {
        std::cerr << "cannot write " << paths[1] << "\n";
        return 1;
    }
    // The legend must say what the picture shows: each province's colour at
    // its labelled pixel.
    for (const Province& p : provinces)
        if (pixelAt(picture, p.x, p.y) != p.colour) {
            std::cerr << p.code << " is not colour " << p.colour << " at " << p.x << "," << p.y << "\n";
            return 1;
        }

    const std::string& prefix = paths[0];
    const int cellPages = (kWaterwayCount + kPerPage - 1) / kPerPage, pages = cellPages + 5;
    {
        Sheet sheet(kPageWidth, kPageHeight);
        legendPage(sheet, edition, pages, picture, provinces);
        if (!write(prefix + "-1.png", sheet, palette)) return 1;
    }
    double lowest = 0;
    int faintest = 0;
    std::string riverContrasts;  // each highlighted river's mark against what lies round it, in grey
    for (int page = 0; page < cellPages; ++page) {
        Sheet sheet(kPageWidth, kPageHeight);
        pageHeader(sheet, edition, page + 2, pages, edition.words.cellIntro);
        for (int k = 0; k < kPerPage; ++k) {
            const int i = page * kPerPage + k;
            if (i >= kWaterwayCount) break;
            clearviewport();
            drawMapPicture();
            drawWaterway(i, DrawPass::Highlight);
            const Framebuffer shot = screenPixels();
            const double ratio = drawCell(sheet, edition, i, kMargin + (k % kColumns) * kCellWidth,
                                          kMargin + kHeaderHeight + (k / kColumns) * kCellHeight, picture, shot, palette);
            if (lowest == 0 || ratio < lowest) lowest = ratio, faintest = i;
            if (!waterwayShapes[static_cast<std::size_t>(i)].strokes.empty()) {
                char figure[96];
                std::snprintf(figure, sizeof figure, "%s%s %.2f:1", riverContrasts.empty() ? "" : ", ",
                              std::string(waterwayNames[static_cast<std::size_t>(i)]).c_str(), ratio);
                riverContrasts += figure;
            }
        }
        if (!write(prefix + "-" + std::to_string(page + 2) + ".png", sheet, palette)) return 1;
    }
    const int worksheet = cellPages + 2;
    std::vector<double> hidden;
    {
        Sheet sheet = worksheetSheet();
        hidden = worksheetPage(sheet, edition, worksheet, pages, picture);
        if (!write(prefix + "-" + std::to_string(worksheet) + ".png", sheet, palette)) return 1;
    }
    constexpr int kFirstPageLines = (kWaterwayCount + 1) / 2;
    for (int k = 0; k < 2; ++k) {
        Sheet sheet = worksheetSheet();
        answerLinesPage(sheet, edition, worksheet + 1 + k, pages, k ? kFirstPageLines + 1 : 1, k ? kWaterwayCount : kFirstPageLines);
        if (!write(prefix + "-" + std::to_string(worksheet + 1 + k) + ".png", sheet, palette)) return 1;
    }
    {
        Sheet sheet = worksheetSheet();
        answerKeyPage(sheet, edition, pages, pages);
        if (!write(prefix + "-" + std::to_string(pages) + ".png", sheet, palette)) return 1;
    }
    std::string shares;
    for (int i = 0; i < kWaterwayCount; ++i) {
        char figure[96];
        std::snprintf(figure, sizeof figure, "%s%s %.1f %%", i ? ", " : "", std::string(waterwayNames[static_cast<std::size_t>(i)]).c_str(),
                      100 * hidden[static_cast<std::size_t>(i)]);
        shares += figure;
    }
    std::printf("atlas: the worksheet's labels hide of each waterway at most: %s\n", shares.c_str());
    std::printf("atlas: %d pages; in black and white every highlight's edge at %.2f:1 or more against what lies round it (lowest: %s)\n",
                pages, lowest, std::string(waterwayNames[static_cast<std::size_t>(faintest)]).c_str());
    std::printf("atlas: each river's mark in black and white: %s\n", riverContrasts.c_str());
    if (lowest < kMinGreyContrast) {
        std::cerr << "atlas: a highlight under 3:1 in black and white\n";
        return 1;
    }
    return 0;
}
