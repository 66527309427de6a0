// SPDX-License-Identifier: LGPL-3.0-or-later
// The helpers the map checks share: line pixels as the platform draws
// them, contrast, connected pieces, the catalogue's lines.
#include <algorithm>
#include <cmath>

#include "mapbuilder/map_checks.h"
#include "platform/graphics/graphics_access.h"

namespace map_checks {

namespace {


// A closing segment or an accent stroke, as the checks see it.
struct LineCrossing {
    int entry;
    Segment segment;
    bool restorePass;  // one of the restore pass's own closing segments
};

std::vector<LineCrossing> closersAndAccents() {
    std::vector<LineCrossing> out;
    for (int i = 0; i < kWaterwayCount; ++i) {
        for (const Segment& s : shape(i).closingSegments) out.push_back({i, s, false});
        if (shape(i).restoreClosingSegments)
            for (const Segment& s : *shape(i).restoreClosingSegments) out.push_back({i, s, true});
        for (const Polyline& p : shape(i).accentStrokes)
            for (std::size_t k = 1; k < p.size(); ++k) out.push_back({i, {p[k - 1], p[k]}, false});
    }
    return out;
}

}  // namespace

int indexOf(std::string_view name) {
    for (int i = 0; i < kWaterwayCount; ++i)
        if (waterwayNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::vector<ScreenPoint> seedsOf(int index) {
    std::vector<ScreenPoint> seeds;
    if (shape(index).fillSeed) seeds.push_back(*shape(index).fillSeed);
    if (shape(index).restoreFillSeed) seeds.push_back(*shape(index).restoreFillSeed);
    return seeds;
}

bool sharesClosingSegment(int a, int b) {
    for (const Segment& s : shape(a).closingSegments)
        for (const Segment& t : shape(b).closingSegments)
            if (s == t || (s.from == t.to && s.to == t.from)) return true;
    return false;
}

std::string pointText(ScreenPoint p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

std::string segmentText(const Segment& s) { return pointText(s.from) + "-" + pointText(s.to); }

// The pixels the platform's line routine sets for one straight line, found
// by drawing it over a blanked box and reading the box back. The screen and
// the drawing colour are left as they were.
std::vector<ScreenPoint> linePixels(ScreenPoint a, ScreenPoint b) {
    const int left = std::max(0, std::min(a.x, b.x)), right = std::min(kScreenWidth - 1, std::max(a.x, b.x));
    const int top = std::max(0, std::min(a.y, b.y)), bottom = std::min(kScreenHeight - 1, std::max(a.y, b.y));
    std::vector<std::uint8_t> saved;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            saved.push_back(static_cast<std::uint8_t>(getpixel(x, y)));
            putpixel(x, y, kBlack);
        }
    const int colour = getcolor();
    setcolor(kWhite);
    line(a.x, a.y, b.x, b.y);
    setcolor(colour);
    std::vector<ScreenPoint> out;
    std::size_t k = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (getpixel(x, y) == kWhite) out.push_back({x, y});
            putpixel(x, y, saved[k++]);
        }
    return out;
}

std::vector<ScreenPoint> polylinePixels(Polyline points) {
    std::vector<ScreenPoint> out;
    for (std::size_t i = 1; i < points.size(); ++i) {
        auto part = linePixels(points[i - 1], points[i]);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Which side of the line through a segment a point lies on (0: on it).
int sideOf(const Segment& s, double x, double y) {
    const double cross = (s.to.x - s.from.x) * (y - s.from.y) - (s.to.y - s.from.y) * (x - s.from.x);
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

// Relative luminance of an EGA colour code (bits rgbRGB), as WCAG 2.1
// defines it, and the contrast ratio of two codes.
double luminance(std::uint8_t code) {
    auto channel = [code](int high, int low) {
        const double c = ((((code >> high) & 1) ? 0xAA : 0) + (((code >> low) & 1) ? 0x55 : 0)) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(2, 5) + 0.7152 * channel(1, 4) + 0.0722 * channel(0, 3);
}
double contrastRatio(std::uint8_t codeA, std::uint8_t codeB) {
    const double a = luminance(codeA), b = luminance(codeB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
double indexContrast(const Palette& palette, std::uint8_t a, std::uint8_t b) {
    return contrastRatio(palette[a], palette[b]);
}

// Land is every colour of the picture but water, shores and rivers; yellow
// and light blue only ever come from a highlight.
bool isLand(std::uint8_t c) { return c != kBlack && c != kWhite && c != kYellow && c != kLightBlue; }

// 8-connected pieces of a set of pixels.
int pieces(const std::vector<std::uint8_t>& mark) {
    std::vector<std::uint8_t> seen(mark.size(), 0);
    int count = 0;
    std::vector<int> stack;
    for (std::size_t k = 0; k < mark.size(); ++k) {
        if (!mark[k] || seen[k]) continue;
        ++count;
        seen[k] = 1;
        stack.push_back(static_cast<int>(k));
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            const int px = p % kScreenWidth, py = p / kScreenWidth;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = px + dx, y = py + dy;
                    if (!onScreen(x, y)) continue;
                    const auto q = static_cast<std::size_t>(y * kScreenWidth + x);
                    if (mark[q] && !seen[q]) seen[q] = 1, stack.push_back(static_cast<int>(q));
                }
        }
    }
    return count;
}

Framebuffer freshPicture(const PaintPicture& paint) {
    clearviewport();
    paint();
    return screenPixels();
}

void restoreScreen(const Framebuffer& f) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, at(f, x, y));
}

// 4-connected pieces of the pixels `take` accepts, each as its pixel list;
// pieces larger than `largest` are given only as far as that.
std::vector<std::vector<ScreenPoint>> regions(const Framebuffer& f, const std::function<bool(int, int)>& take,
                                              std::size_t largest, bool diagonals) {
    const int bottom = kPictureBottom;
    std::vector<std::uint8_t> seen(f.size(), 0);
    std::vector<std::vector<ScreenPoint>> out;
    for (int y0 = 0; y0 <= bottom; ++y0)
        for (int x0 = 0; x0 < kScreenWidth; ++x0) {
            const auto k0 = static_cast<std::size_t>(y0 * kScreenWidth + x0);
            if (seen[k0] || !take(x0, y0)) continue;
            std::vector<ScreenPoint> piece, stack{{x0, y0}};
            seen[k0] = 1;
            bool big = false;
            while (!stack.empty()) {
                const ScreenPoint p = stack.back();
                stack.pop_back();
                if (piece.size() < largest) piece.push_back(p);
                else big = true;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                    if (dx && dy && !diagonals) continue;
                    const int x = p.x + dx, y = p.y + dy;
                    if (!onScreen(x, y) || y > bottom) continue;
                    const auto k = static_cast<std::size_t>(y * kScreenWidth + x);
                    if (seen[k] || !take(x, y)) continue;
                    seen[k] = 1;
                    stack.push_back({x, y});
                }
            }
            if (!big) out.push_back(std::move(piece));
        }
    return out;
}

CatalogueLines catalogueLines() {
    CatalogueLines c;
    c.closerPixels.resize(kWaterwayCount);
    c.strokePixels.resize(kWaterwayCount);
    c.drawnPixels.resize(kWaterwayCount);
    c.crossings.resize(kWaterwayCount);
    c.riverPixel.assign(kScreenWidth * kScreenHeight, 0);
    for (int i = 0; i < kWaterwayCount; ++i) {
        const auto e = static_cast<std::size_t>(i);
        for (const Segment& s : shape(i).closingSegments) c.closerPixels[e].push_back(linePixels(s.from, s.to));
        std::set<std::pair<int, int>> distinct;
        for (const Polyline& p : shape(i).strokes)
            for (ScreenPoint q : polylinePixels(p)) {
                c.riverPixel[static_cast<std::size_t>(q.y * kScreenWidth + q.x)] = 1;
                distinct.insert({q.x, q.y});
            }
        for (auto [x, y] : distinct) c.strokePixels[e].push_back({x, y});
        for (const Polyline& p : shape(i).accentStrokes)
            for (ScreenPoint q : polylinePixels(p)) distinct.insert({q.x, q.y});
        c.drawnPixels[e] = distinct;
    }
    for (const LineCrossing& x : closersAndAccents())
        c.crossings[static_cast<std::size_t>(x.entry)].push_back({x.segment, linePixels(x.segment.from, x.segment.to)});
    return c;
}

}  // namespace map_checks
