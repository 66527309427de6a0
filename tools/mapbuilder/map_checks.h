// What the highlighter needs of the map picture, checked on the real screen:
// the picture painted by drawMapPicture and every waterway drawn by
// drawWaterway. The map builder runs these before it writes data/can.bgi and
// the map validator test runs them on the committed file.
//
// Needs the graphics screen open. Every check starts from a cleared screen
// with the picture painted on it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "map/waterway_catalogue.h"
#include "map/waterway_highlighter.h"
#include "modes/name_mode.h"
#include "platform/graphics.h"
#include "platform/graphics_access.h"
#include "state/quiz_state.h"

namespace map_checks {

constexpr int kPictureBottom = 364;  // last row of the picture; rows below are black
constexpr std::uint8_t kBlack = 0, kLightBlue = 9, kYellow = 14, kWhite = 15;
constexpr int kMinPainted = 20;  // the least a highlight may paint to be seen
constexpr int kMinFill = 30;     // the least a fill may cover, where its water allows
constexpr double kMinContrast = 3.0;  // graphical objects against what they stand on

// The score line of name mode, drawn at (220,20) in the 8x8 font. Its widest
// text is "SCORE = -32768 NO. TRIED = -32768" (33 characters), once the
// 16-bit counts have wrapped; "SCORE = 32767 NO. TRIED = 32767" before.
constexpr int kScoreLeft = 220, kScoreTop = 20, kScoreRight = 220 + 33 * 8 - 1, kScoreBottom = 27;
inline bool inScoreBox(int x, int y) {
    return x >= kScoreLeft && x <= kScoreRight && y >= kScoreTop && y <= kScoreBottom;
}
// The map's cartouche: a white label box with a black frame that holds the
// map's title and the score line, so no fill ever reaches the score line and
// the score line never cuts a shore. The builder draws it; these are the
// frame's outer edges.
constexpr int kCartoucheLeft = 212, kCartoucheTop = 0, kCartoucheRight = 491, kCartoucheBottom = 34;
inline bool inCartouche(int x, int y) {
    return x >= kCartoucheLeft && x <= kCartoucheRight && y >= kCartoucheTop && y <= kCartoucheBottom;
}

// Highlights that legitimately contain other entries' seeds: a whole ocean
// holds the straits and gulfs that open onto it.
struct Overlap {
    std::string_view outer;
    std::vector<std::string_view> inner;
};
inline const std::vector<Overlap>& expectedOverlaps() {
    static const std::vector<Overlap> overlaps = {
        {"arctic ocean", {"davis strait", "hudson strait"}},
        {"atlantic ocean",
         {"gulf of st. lawrence", "strait of belle isle", "cabot strait", "northumberland strait",
          "st. lawrence river"}},
        {"pacific ocean", {"strait of georgia", "strait of juan de fuca", "queen charlotte strait"}},
    };
    return overlaps;
}

inline int indexOf(std::string_view name) {
    for (int i = 0; i < kWaterwayCount; ++i)
        if (waterwayNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

inline bool overlapAllowed(int outer, int inner) {
    for (const Overlap& o : expectedOverlaps())
        if (indexOf(o.outer) == outer)
            return std::find_if(o.inner.begin(), o.inner.end(),
                                [&](std::string_view n) { return indexOf(n) == inner; }) != o.inner.end();
    return false;
}

inline const WaterwayShape& shape(int index) { return waterwayShapes[static_cast<std::size_t>(index)]; }

inline std::vector<ScreenPoint> seedsOf(int index) {
    std::vector<ScreenPoint> seeds;
    if (shape(index).fillSeed) seeds.push_back(*shape(index).fillSeed);
    if (shape(index).restoreFillSeed) seeds.push_back(*shape(index).restoreFillSeed);
    return seeds;
}

inline bool sharesClosingSegment(int a, int b) {
    for (const Segment& s : shape(a).closingSegments)
        for (const Segment& t : shape(b).closingSegments)
            if (s == t || (s.from == t.to && s.to == t.from)) return true;
    return false;
}

inline std::uint8_t at(const Framebuffer& f, int x, int y) { return f[static_cast<std::size_t>(y * kScreenWidth + x)]; }
inline bool onScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// The pixels the platform's line routine sets for one straight line, found
// by drawing it over a blanked box and reading the box back. The screen and
// the drawing colour are left as they were.
inline std::vector<ScreenPoint> linePixels(ScreenPoint a, ScreenPoint b) {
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

inline std::vector<ScreenPoint> polylinePixels(Polyline points) {
    std::vector<ScreenPoint> out;
    for (std::size_t i = 1; i < points.size(); ++i) {
        auto part = linePixels(points[i - 1], points[i]);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// A closing segment or an accent stroke, as the checks see it.
struct Crossing {
    int entry;
    Segment segment;
    bool restorePass;  // one of the restore pass's own closing segments
};

inline std::vector<Crossing> closersAndAccents() {
    std::vector<Crossing> out;
    for (int i = 0; i < kWaterwayCount; ++i) {
        for (const Segment& s : shape(i).closingSegments) out.push_back({i, s, false});
        if (shape(i).restoreClosingSegments)
            for (const Segment& s : *shape(i).restoreClosingSegments) out.push_back({i, s, true});
        for (const Polyline& p : shape(i).accentStrokes)
            for (std::size_t k = 1; k < p.size(); ++k) out.push_back({i, {p[k - 1], p[k]}, false});
    }
    return out;
}

// Which side of the line through a segment a point lies on (0: on it).
inline int sideOf(const Segment& s, double x, double y) {
    const double cross = (s.to.x - s.from.x) * (y - s.from.y) - (s.to.y - s.from.y) * (x - s.from.x);
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

// Relative luminance of an EGA colour code (bits rgbRGB), as WCAG 2.1
// defines it, and the contrast ratio of two codes.
inline double luminance(std::uint8_t code) {
    auto channel = [code](int high, int low) {
        const double c = ((((code >> high) & 1) ? 0xAA : 0) + (((code >> low) & 1) ? 0x55 : 0)) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(2, 5) + 0.7152 * channel(1, 4) + 0.0722 * channel(0, 3);
}
inline double contrastRatio(std::uint8_t codeA, std::uint8_t codeB) {
    const double a = luminance(codeA), b = luminance(codeB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
inline double indexContrast(const Palette& palette, std::uint8_t a, std::uint8_t b) {
    return contrastRatio(palette[a], palette[b]);
}

// Land is every colour of the picture but water, shores and rivers; yellow
// and light blue only ever come from a highlight.
inline bool isLand(std::uint8_t c) { return c != kBlack && c != kWhite && c != kYellow && c != kLightBlue; }

// Land colours of the picture that a black shore or river does not stand
// out on.
inline std::vector<int> landColoursFaintAgainstBlack(const Framebuffer& picture, const Palette& palette) {
    std::array<bool, kPaletteSize> used{};
    for (int y = 0; y <= kPictureBottom; ++y)
        for (int x = 0; x < kScreenWidth; ++x) used[at(picture, x, y)] = true;
    std::vector<int> faint;
    for (int c = 0; c < kPaletteSize; ++c)
        if (used[static_cast<std::size_t>(c)] && isLand(static_cast<std::uint8_t>(c)) &&
            indexContrast(palette, static_cast<std::uint8_t>(c), kBlack) < kMinContrast)
            faint.push_back(c);
    return faint;
}

// 8-connected pieces of a set of pixels.
inline int pieces(const std::vector<std::uint8_t>& mark) {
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

// Paints the picture the way a mode does: a cleared screen, then the map.
using PaintPicture = std::function<void()>;

inline Framebuffer freshPicture(const PaintPicture& paint) {
    clearviewport();
    paint();
    return screenPixels();
}

inline void restoreScreen(const Framebuffer& f) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, at(f, x, y));
}

// What one entry's Highlight and Restore do to the picture, check by check.
struct EntryResult {
    int index = 0;
    bool restoredExactly = false;  // Highlight then Restore gives the picture back
    int pixelsRestoredWrong = 0;
    int pixelsPainted = 0;         // pixels the highlight changed
    int pixelsNeeded = 0;          // the least it must change
    int fillPixels = 0;            // water the fill turned yellow
    int landPixelsChanged = 0;     // changed pixels that were neither water nor black
    int strokePixels = 0;          // distinct pixels of the entry's strokes
    int strokePixelsLit = 0;       // of them, yellow after the highlight
    int yellowPixels = 0;
    std::vector<ScreenPoint> seedsNotWater;
    std::vector<ScreenPoint> ownSeedsMissed;    // own seeds outside the highlight
    std::vector<int> seedsReached;              // other entries whose seed the highlight covers
    std::vector<int> seedsReachedWrongly;       // of them, not an expected overlap
    std::vector<Segment> leakingClosers;        // the fill got past them
    std::vector<Segment> dryCrossings;          // closers or accents over non-water pixels
    int lakeWaterPixels = 0;                    // enclosed lakes: the lake's whole water
    int lakeWaterMissed = 0;                    // of it, left out of the fill
    int riverPixelsBesideLand = 0;              // highlighted stroke pixels with land beside them
    int riverPixelsContrasting = 0;             // of them, at 3:1 or more against all that land
    double lowestContrast = 0;                  // the lowest ratio among them (0 when none)
    ScreenPoint faintestPixel{};
    int strokePieces = 0;                       // pieces the strokes make by themselves
    int highlightPieces = 0;                    // pieces the yellow of the highlight makes
    std::vector<ScreenPoint> pockets;           // a pixel of each white pocket inside the highlight
    int pocketPixels = 0;
    std::vector<std::string> faults;            // every failed check, in words
};

inline std::string pointText(ScreenPoint p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// The water of an enclosed lake: white pixels joined to the seed through
// white neighbours (diagonal steps included, so a channel cut to a diagonal
// gap still counts as the same lake), and through river pixels that cross
// water, i.e. have white on two opposite sides, so a river drawn across a
// lake cannot hide half of it from the fill.
inline std::vector<ScreenPoint> lakeWater(const Framebuffer& f, ScreenPoint seed,
                                          const std::vector<std::uint8_t>& riverPixel) {
    std::vector<std::uint8_t> seen(f.size(), 0);
    std::vector<ScreenPoint> stack{seed}, water;
    auto white = [&](int x, int y) { return onScreen(x, y) && at(f, x, y) == kWhite; };
    auto passable = [&](int x, int y) {
        if (!onScreen(x, y)) return false;
        if (at(f, x, y) == kWhite) return true;
        const std::size_t i = static_cast<std::size_t>(y * kScreenWidth + x);
        return riverPixel[i] && ((white(x - 1, y) && white(x + 1, y)) || (white(x, y - 1) && white(x, y + 1)));
    };
    if (!white(seed.x, seed.y)) return water;
    seen[static_cast<std::size_t>(seed.y * kScreenWidth + seed.x)] = 1;
    while (!stack.empty()) {
        const ScreenPoint p = stack.back();
        stack.pop_back();
        if (at(f, p.x, p.y) == kWhite) water.push_back(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = p.x + dx, y = p.y + dy;
                if ((!dx && !dy) || !passable(x, y)) continue;
                const std::size_t i = static_cast<std::size_t>(y * kScreenWidth + x);
                if (seen[i]) continue;
                seen[i] = 1;
                stack.push_back({x, y});
            }
    }
    return water;
}

// 4-connected pieces of the pixels `take` accepts, each as its pixel list;
// pieces larger than `largest` are given only as far as that.
template <class Take>
inline std::vector<std::vector<ScreenPoint>> regions(const Framebuffer& f, Take take, std::size_t largest,
                                                     bool diagonals = false) {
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

// White pockets inside a highlight: pieces of water left white that only
// black shore parts from the yellow, and that the yellow mostly surrounds
// (a lake keeps land round it), so the highlight shows a white speck or
// lagoon inside it. The cartouche is no pocket.
constexpr int kPocketReach = 2;          // how far round a pocket to look
constexpr std::size_t kPocketMax = 400;  // larger white water is a body of its own
inline std::vector<ScreenPoint> pocketsIn(const Framebuffer& lit, int* pixels) {
    std::vector<ScreenPoint> found;
    auto white = [&](int x, int y) { return at(lit, x, y) == kWhite && !inCartouche(x, y); };
    std::vector<std::uint8_t> mark(lit.size(), 0);  // 1 the piece, 2 a pixel round it already counted
    for (const auto& piece : regions(lit, white, kPocketMax)) {
        for (ScreenPoint p : piece) mark[static_cast<std::size_t>(p.y * kScreenWidth + p.x)] = 1;
        int yellow = 0, other = 0;
        std::vector<std::size_t> round;
        for (ScreenPoint p : piece)
            for (int dy = -kPocketReach; dy <= kPocketReach; ++dy)
                for (int dx = -kPocketReach; dx <= kPocketReach; ++dx) {
                    const int x = p.x + dx, y = p.y + dy;
                    if (!onScreen(x, y) || y > kPictureBottom) continue;
                    const auto k = static_cast<std::size_t>(y * kScreenWidth + x);
                    if (mark[k]) continue;
                    mark[k] = 2;
                    round.push_back(k);
                    if (lit[k] == kYellow) ++yellow;
                    else if (lit[k] != kBlack) ++other;
                }
        for (ScreenPoint p : piece) mark[static_cast<std::size_t>(p.y * kScreenWidth + p.x)] = 0;
        for (std::size_t k : round) mark[k] = 0;
        if (yellow > other) {
            found.push_back(piece.front());
            *pixels += static_cast<int>(piece.size());
        }
    }
    return found;
}

// Line pixels of the catalogue, found once with the platform's line routine.
struct CatalogueLines {
    std::vector<std::vector<std::vector<ScreenPoint>>> closerPixels;  // per entry, per closing segment
    std::vector<std::vector<ScreenPoint>> strokePixels;               // per entry, distinct
    std::vector<std::set<std::pair<int, int>>> drawnPixels;           // strokes and accents, per entry
    std::vector<std::uint8_t> riverPixel;                             // any stroke, per screen pixel
    std::vector<std::vector<std::pair<Segment, std::vector<ScreenPoint>>>> crossings;  // per entry
};

inline CatalogueLines catalogueLines() {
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
    for (const Crossing& x : closersAndAccents())
        c.crossings[static_cast<std::size_t>(x.entry)].push_back({x.segment, linePixels(x.segment.from, x.segment.to)});
    return c;
}

inline std::string segmentText(const Segment& s) { return pointText(s.from) + "-" + pointText(s.to); }

// Runs every check for one entry on the picture, which must be on the screen;
// leaves the picture on the screen.
inline EntryResult checkEntry(int i, const Framebuffer& picture, const CatalogueLines& lines) {
    EntryResult r;
    r.index = i;
    const auto e = static_cast<std::size_t>(i);
    const std::string name(waterwayNames[e]);
    auto fault = [&](std::string text) { r.faults.push_back(std::move(text)); };

    for (ScreenPoint s : seedsOf(i))
        if (at(picture, s.x, s.y) != kWhite) {
            r.seedsNotWater.push_back(s);
            fault("seed " + pointText(s) + " is not water");
        }
    for (const auto& [segment, pixels] : lines.crossings[e]) {
        int dry = 0;
        for (ScreenPoint p : pixels)
            if (p.y <= kPictureBottom && at(picture, p.x, p.y) != kWhite) ++dry;
        if (dry) {
            r.dryCrossings.push_back(segment);
            fault("segment " + segmentText(segment) + " crosses " + std::to_string(dry) + " non-water pixels");
        }
    }

    drawWaterway(i, DrawPass::Highlight);
    const Framebuffer lit = screenPixels();
    for (std::size_t k = 0; k < lit.size(); ++k) {
        if (lit[k] == picture[k]) continue;
        ++r.pixelsPainted;
        if (picture[k] != kWhite && picture[k] != kBlack) ++r.landPixelsChanged;
    }
    r.yellowPixels = static_cast<int>(std::count(lit.begin(), lit.end(), kYellow));
    if (r.landPixelsChanged) fault("highlight changes " + std::to_string(r.landPixelsChanged) + " land pixels");

    // A highlighted river stands out against every land pixel beside it.
    const Palette& palette = currentPalette();
    for (ScreenPoint p : lines.strokePixels[e]) {
        if (at(lit, p.x, p.y) != kYellow) continue;
        double lowest = 1e9;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && onScreen(p.x + dx, p.y + dy) && isLand(at(lit, p.x + dx, p.y + dy)))
                    lowest = std::min(lowest, indexContrast(palette, kYellow, at(lit, p.x + dx, p.y + dy)));
        if (lowest > 1e8) continue;
        ++r.riverPixelsBesideLand;
        r.riverPixelsContrasting += lowest >= kMinContrast;
        if (r.lowestContrast == 0 || lowest < r.lowestContrast) r.lowestContrast = lowest, r.faintestPixel = p;
    }
    if (r.riverPixelsContrasting < r.riverPixelsBesideLand) {
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", r.lowestContrast);
        fault(std::to_string(r.riverPixelsBesideLand - r.riverPixelsContrasting) + " of " +
              std::to_string(r.riverPixelsBesideLand) + " river pixels under 3:1 against the land beside them, lowest " +
              ratio + ":1 at " + pointText(r.faintestPixel));
    }

    // The highlight is as whole as its strokes allow: a fill joins the
    // strokes it meets (st. lawrence river's stroke and estuary are one).
    {
        std::vector<std::uint8_t> stroke(lit.size(), 0), yellow(lit.size(), 0);
        for (ScreenPoint p : lines.strokePixels[e]) stroke[static_cast<std::size_t>(p.y * kScreenWidth + p.x)] = 1;
        for (std::size_t k = 0; k < lit.size(); ++k) yellow[k] = lit[k] == kYellow && picture[k] != kYellow;
        r.strokePieces = pieces(stroke);
        r.highlightPieces = pieces(yellow);
        const int allowed = std::max(1, r.strokePieces);
        if (r.highlightPieces > allowed)
            fault("highlight falls into " + std::to_string(r.highlightPieces) + " pieces, its strokes make " +
                  std::to_string(r.strokePieces));
    }

    if (shape(i).fillSeed) {
        r.pockets = pocketsIn(lit, &r.pocketPixels);
        if (!r.pockets.empty())
            fault(std::to_string(r.pockets.size()) + " white pockets (" + std::to_string(r.pocketPixels) +
                  " px) inside the highlight, first at " + pointText(r.pockets.front()));
    }

    // At least 20 pixels; a river paints its strokes, every pixel of them.
    // Two of the catalogue's rivers (slave, st. john) have strokes of only
    // 19 pixels, and for them that is all there is to paint.
    const auto& strokes = lines.strokePixels[e];
    r.strokePixels = static_cast<int>(strokes.size());
    for (ScreenPoint p : strokes) r.strokePixelsLit += at(lit, p.x, p.y) == kYellow;
    if (r.strokePixelsLit != r.strokePixels)
        fault("only " + std::to_string(r.strokePixelsLit) + " of " + std::to_string(r.strokePixels) + " stroke pixels turn yellow");
    const int drawable = static_cast<int>(lines.drawnPixels[e].size());
    r.pixelsNeeded = shape(i).fillSeed ? kMinFill : std::min(kMinPainted, drawable);
    if (r.pixelsPainted < r.pixelsNeeded) fault("highlight paints only " + std::to_string(r.pixelsPainted) + " pixels");
    // A fill shows as much water as can be seen, closers and strokes apart.
    for (std::size_t k = 0; k < lit.size(); ++k) r.fillPixels += lit[k] == kYellow && picture[k] == kWhite;
    if (shape(i).fillSeed && r.fillPixels < kMinFill) fault("the fill covers only " + std::to_string(r.fillPixels) + " pixels");

    // Each seed inside the entry's own highlighted body (both of arctic
    // ocean's); other entries' seeds only where an overlap is expected, and
    // never across a shared closing segment.
    for (ScreenPoint s : seedsOf(i))
        if (at(lit, s.x, s.y) != kYellow) {
            r.ownSeedsMissed.push_back(s);
            fault("own seed " + pointText(s) + " not in the highlight");
        }
    for (int j = 0; j < kWaterwayCount; ++j) {
        if (j == i) continue;
        bool reached = false;
        for (ScreenPoint s : seedsOf(j)) reached |= at(lit, s.x, s.y) == kYellow;
        if (!reached) continue;
        r.seedsReached.push_back(j);
        if (!overlapAllowed(i, j) || sharesClosingSegment(i, j)) {
            r.seedsReachedWrongly.push_back(j);
            fault("reaches the seed of " + std::string(waterwayNames[static_cast<std::size_t>(j)]));
        }
    }

    // Each closing segment closes its gap at both ends: the fill must not
    // reach the water just beyond the segment, on the side away from the
    // seed. An open end would let it round the end to there.
    if (shape(i).fillSeed) {
        const ScreenPoint seed = *shape(i).fillSeed;
        const auto closers = shape(i).closingSegments;
        for (std::size_t c = 0; c < closers.size(); ++c) {
            const Segment& s = closers[c];
            const int seedSide = sideOf(s, seed.x, seed.y);
            const auto& onLine = lines.closerPixels[e][c];
            auto onSegment = [&](int x, int y) {
                return std::find(onLine.begin(), onLine.end(), ScreenPoint{x, y}) != onLine.end();
            };
            int leaked = 0, beyond = 0;
            for (ScreenPoint q : onLine)
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int x = q.x + dx, y = q.y + dy;
                    if (!onScreen(x, y) || y > kPictureBottom || onSegment(x, y)) continue;
                    if (at(picture, x, y) != kWhite || sideOf(s, x, y) != -seedSide) continue;
                    ++beyond;
                    if (at(lit, x, y) == kYellow) ++leaked;
                }
            if (leaked) {
                r.leakingClosers.push_back(s);
                fault("closing segment " + segmentText(s) + " lets the fill past: " + std::to_string(leaked) + " of " +
                      std::to_string(beyond) + " pixels beyond it filled");
            }
        }
    }

    // An enclosed lake is filled whole, and is big enough to see.
    if (waterwayKind(shape(i)) == WaterwayKind::EnclosedWater) {
        const auto water = lakeWater(picture, *shape(i).fillSeed, lines.riverPixel);
        r.lakeWaterPixels = static_cast<int>(water.size());
        std::string where;
        for (ScreenPoint p : water)
            if (at(lit, p.x, p.y) != kYellow && ++r.lakeWaterMissed <= 4) where += " " + pointText(p);
        if (r.lakeWaterMissed)
            fault("fill misses " + std::to_string(r.lakeWaterMissed) + " of the lake's " + std::to_string(water.size()) +
                  " water pixels:" + where);
        if (r.yellowPixels < kMinFill) fault("lake has only " + std::to_string(r.yellowPixels) + " pixels");
    }

    drawWaterway(i, DrawPass::Restore);
    for (std::size_t k = 0; k < picture.size(); ++k) r.pixelsRestoredWrong += screenPixels()[k] != picture[k];
    r.restoredExactly = r.pixelsRestoredWrong == 0;
    if (!r.restoredExactly) {
        fault("restore leaves " + std::to_string(r.pixelsRestoredWrong) + " pixels changed");
        restoreScreen(picture);
    }
    return r;
}

// Where a river stroke ends in a lake or the sea, the stroke's end touches
// that water: one of the end pixel's neighbours is in the water's fill.
struct RiverMouth {
    std::string_view river;
    ScreenPoint end;
    std::string_view water;
    std::string_view place;
};
inline const std::vector<RiverMouth>& riverMouths() {
    static const std::vector<RiverMouth> mouths = {
        {"albany river", {453, 275}, "james bay", "Fort Albany"},
        {"athabaska river", {300, 227}, "lake athabaska", "its delta"},
        {"churchill river", {374, 220}, "hudson bay", "Churchill"},
        {"columbia river", {208, 317}, "pacific ocean", "Astoria"},
        {"fraser river", {223, 291}, "strait of georgia", "Vancouver"},
        {"mackenzie river", {279, 201}, "great slave lake", "its outflow at Fort Providence"},
        {"mackenzie river", {251, 115}, "arctic ocean", "its delta on the Beaufort Sea"},
        {"nelson river", {360, 265}, "lake winnipeg", "its outflow at Warren Landing"},
        {"nelson river", {383, 231}, "hudson bay", "Port Nelson"},
        {"niagara river", {481, 345}, "lake erie", "Buffalo"},
        {"niagara river", {485, 341}, "lake ontario", "Niagara-on-the-Lake"},
        {"red river", {366, 299}, "lake winnipeg", "its delta at Netley Marsh"},
        {"saskatchewan river", {353, 271}, "lake winnipeg", "Grand Rapids"},
        {"severn river", {403, 240}, "hudson bay", "Fort Severn"},
        {"slave river", {296, 207}, "great slave lake", "Fort Resolution"},
        {"st. john river", {549, 302}, "atlantic ocean", "Saint John, on the Bay of Fundy"},
        {"st. lawrence river", {497, 328}, "lake ontario", "Kingston"},
        {"st. lawrence river", {506, 313}, "st. lawrence river", "Montreal, where its water runs on to the estuary"},
        {"saguenay river", {519, 283}, "st. lawrence river", "Tadoussac"},
    };
    return mouths;
}

// Parts of a lake that its fill must reach: the basins and arms that the
// picture must keep joined to the lake (at the Narrows and the like).
struct LakePart {
    std::string_view water;
    ScreenPoint point;
    std::string_view what;
};
inline const std::vector<LakePart>& lakeParts() {
    static const std::vector<LakePart> parts = {
        {"lake manitoba", {354, 290}, "north basin"},
        {"lake manitoba", {357, 298}, "south basin, past the Narrows"},
        {"lake winnipegosis", {351, 287}, "southern tail, beside lake manitoba's north basin"},
        {"lake winnipeg", {366, 296}, "south basin, at the red river's delta"},
        {"lake winnipeg", {360, 273}, "north basin"},
        {"great slave lake", {309, 193}, "East Arm"},
        {"great slave lake", {296, 205}, "south shore by the Slave delta"},
    };
    return parts;
}

// Islands that the picture must show as land of their own, in a land colour
// with a shore all round, however small the scale makes them.
struct Island {
    std::string_view name;
    ScreenPoint point;  // a pixel of it
    int minPixels;      // shore included
};
inline const std::vector<Island>& islands() {
    static const std::vector<Island> list = {
        {"Prince Edward Island", {560, 280}, 25},
    };
    return list;
}

// Small things on the picture: land or water under kMinSpeck pixels that
// the catalogue does not need (no seed, closer or accent on it, no stroke
// through it).
constexpr std::size_t kMinSpeck = 4;
struct Speck {
    ScreenPoint at;
    int pixels = 0;
    bool water = false;
};

// What the picture as a whole must give the quiz, beyond each entry on its own.
struct PictureResult {
    std::vector<int> faintLandColours;   // land colours under 3:1 against black
    std::vector<Speck> specks;
    std::vector<std::string> faults;
};

inline std::vector<Speck> specksOn(const Framebuffer& picture, const CatalogueLines& lines) {
    std::vector<std::uint8_t> needed(picture.size(), 0);
    auto need = [&](ScreenPoint p) {
        if (onScreen(p.x, p.y)) needed[static_cast<std::size_t>(p.y * kScreenWidth + p.x)] = 1;
    };
    for (int i = 0; i < kWaterwayCount; ++i) {
        for (ScreenPoint s : seedsOf(i)) need(s);
        for (ScreenPoint p : lines.strokePixels[static_cast<std::size_t>(i)]) need(p);
        for (const auto& [segment, pixels] : lines.crossings[static_cast<std::size_t>(i)])
            for (ScreenPoint p : pixels) need(p);
    }
    auto isNeeded = [&](const std::vector<ScreenPoint>& piece) {
        return std::any_of(piece.begin(), piece.end(), [&](ScreenPoint p) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (onScreen(p.x + dx, p.y + dy) && needed[static_cast<std::size_t>((p.y + dy) * kScreenWidth + p.x + dx)])
                        return true;
            return false;
        });
    };
    std::vector<Speck> out;
    auto water = [&](int x, int y) { return at(picture, x, y) == kWhite && !inCartouche(x, y); };
    auto land = [&](int x, int y) { return at(picture, x, y) != kWhite && !inCartouche(x, y); };
    for (const auto& piece : regions(picture, water, kMinSpeck))
        if (piece.size() < kMinSpeck && !isNeeded(piece)) out.push_back({piece.front(), static_cast<int>(piece.size()), true});
    for (const auto& piece : regions(picture, land, kMinSpeck, true))
        if (piece.size() < kMinSpeck && !isNeeded(piece)) out.push_back({piece.front(), static_cast<int>(piece.size()), false});
    return out;
}

// Highlights the entry on the picture, which is on the screen, reports
// whether `p` turned yellow, and paints the picture back.
inline bool highlightReaches(int entry, ScreenPoint p, const Framebuffer& picture) {
    drawWaterway(entry, DrawPass::Highlight);
    const bool reached = getpixel(p.x, p.y) == kYellow;
    restoreScreen(picture);
    return reached;
}

inline bool strokeEndsAt(int entry, ScreenPoint end) {
    for (const Polyline& p : shape(entry).strokes)
        if (p.front() == end || p.back() == end) return true;
    return false;
}

// The checks of the picture as a whole; the picture must be on the screen,
// and stays there.
inline PictureResult checkPicture(const Framebuffer& picture, const CatalogueLines& lines) {
    PictureResult r;
    r.faintLandColours = landColoursFaintAgainstBlack(picture, currentPalette());
    for (int c : r.faintLandColours) r.faults.push_back("land colour " + std::to_string(c) + " is under 3:1 against black");

    for (const RiverMouth& m : riverMouths()) {
        const int river = indexOf(m.river), water = indexOf(m.water);
        const std::string what = std::string(m.river) + " at " + std::string(m.place);
        if (river < 0 || water < 0 || !strokeEndsAt(river, m.end)) {
            r.faults.push_back(what + ": no such stroke end or water");
            continue;
        }
        drawWaterway(water, DrawPass::Highlight);
        bool touches = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = m.end.x + dx, y = m.end.y + dy;
                touches |= (dx || dy) && onScreen(x, y) && at(picture, x, y) == kWhite && getpixel(x, y) == kYellow;
            }
        restoreScreen(picture);
        if (!touches) r.faults.push_back(what + ": the stroke's end " + pointText(m.end) + " does not touch " + std::string(m.water));
    }

    for (const LakePart& l : lakeParts()) {
        const int lake = indexOf(l.water);
        if (lake < 0 || at(picture, l.point.x, l.point.y) != kWhite || !highlightReaches(lake, l.point, picture))
            r.faults.push_back(std::string(l.water) + ": its " + std::string(l.what) + " at " + pointText(l.point) +
                               " is not in its fill");
    }

    for (const Island& k : islands()) {
        auto land = [&](int x, int y) { return at(picture, x, y) != kWhite; };
        const auto pieces = regions(picture, land, 5000, true);
        const auto piece = std::find_if(pieces.begin(), pieces.end(), [&](const std::vector<ScreenPoint>& q) {
            return std::find(q.begin(), q.end(), k.point) != q.end();
        });
        if (piece == pieces.end()) {
            r.faults.push_back(std::string(k.name) + " is not an island at " + pointText(k.point));
            continue;
        }
        const bool coloured = std::any_of(piece->begin(), piece->end(), [&](ScreenPoint q) { return isLand(at(picture, q.x, q.y)); });
        const bool shore = std::all_of(piece->begin(), piece->end(), [&](ScreenPoint q) {
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (onScreen(q.x + dx, q.y + dy) && at(picture, q.x + dx, q.y + dy) == kWhite && at(picture, q.x, q.y) != kBlack)
                    return false;
            return true;
        });
        if (static_cast<int>(piece->size()) < k.minPixels || !coloured || !shore)
            r.faults.push_back(std::string(k.name) + ": " + std::to_string(piece->size()) + " px" +
                               (coloured ? "" : ", no land colour") + (shore ? "" : ", land meets water without a shore"));
    }

    r.specks = specksOn(picture, lines);
    for (const Speck& k : r.specks)
        r.faults.push_back(std::string(k.water ? "water" : "land") + " speck of " + std::to_string(k.pixels) + " px at " +
                           pointText(k.at));
    return r;
}

// Name mode played over the map: every entry highlighted, judged (the score
// line drawn at (220,20) as the mode draws it, after several verdicts and
// with counts that reach the widest text) and restored. Each highlight must
// equal the entry's highlight on a fresh picture, as find mode shows it,
// outside the score line's box; each Restore must give the picture back
// there; the score line must stand on white only and no pass may touch it.
// The picture must be on the screen, and is there again at the end.
inline std::vector<std::string> nameModeFaults(const Framebuffer& picture) {
    std::vector<std::string> faults;
    std::vector<Framebuffer> found;
    for (int i = 0; i < kWaterwayCount; ++i) {
        drawWaterway(i, DrawPass::Highlight);
        found.push_back(screenPixels());
        restoreScreen(picture);
    }
    for (int y = kScoreTop; y <= kScoreBottom; ++y)
        for (int x = kScoreLeft; x <= kScoreRight; ++x)
            if (at(picture, x, y) != kWhite) {
                faults.push_back("the score line's box is not white at " + pointText({x, y}));
                y = kScoreBottom + 1;
                break;
            }
    QuizState& state = quizState();
    const QuizState saved = state;
    state.score = 32750;
    state.tries = 32760;  // the counts reach 32767 and wrap, the widest text of all
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    auto differsOutsideBox = [](const Framebuffer& a, const Framebuffer& b) {
        int n = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) n += !inScoreBox(x, y) && at(a, x, y) != at(b, x, y);
        return n;
    };
    auto boxChanged = [](const Framebuffer& a, const Framebuffer& b) {
        for (int y = kScoreTop; y <= kScoreBottom; ++y)
            for (int x = kScoreLeft; x <= kScoreRight; ++x)
                if (at(a, x, y) != at(b, x, y)) return true;
        return false;
    };
    // Four verdicts first, on entries whose fills run near the box, then
    // every entry in turn.
    std::vector<int> order = {indexOf("arctic ocean"), indexOf("davis strait"), indexOf("arctic ocean"), indexOf("hudson bay")};
    for (int i = 0; i < kWaterwayCount; ++i) order.push_back(i);
    for (std::size_t turn = 0; turn < order.size(); ++turn) {
        const int i = order[turn];
        const std::string name(waterwayNames[static_cast<std::size_t>(i)]);
        const Framebuffer before = screenPixels();
        drawWaterway(i, DrawPass::Highlight);
        const Framebuffer lit = screenPixels();
        if (const int n = differsOutsideBox(lit, found[static_cast<std::size_t>(i)]))
            faults.push_back(name + ", turn " + std::to_string(turn + 1) + ": highlight differs from find mode's in " +
                             std::to_string(n) + " pixels");
        if (boxChanged(before, lit)) faults.push_back(name + ": the highlight paints inside the score line's box");
        showScoreLine(turn % 3 == 0);
        const Framebuffer judged = screenPixels();
        drawWaterway(i, DrawPass::Restore);
        const Framebuffer back = screenPixels();
        if (const int n = differsOutsideBox(back, picture))
            faults.push_back(name + ", turn " + std::to_string(turn + 1) + ": Restore leaves " + std::to_string(n) +
                             " pixels changed");
        if (boxChanged(judged, back)) faults.push_back(name + ": the Restore pass paints inside the score line's box");
    }
    // Only the score line's own colours in its box: white and light red.
    const Framebuffer last = screenPixels();
    for (int y = kScoreTop; y <= kScoreBottom; ++y)
        for (int x = kScoreLeft; x <= kScoreRight; ++x)
            if (at(last, x, y) != kWhite && at(last, x, y) != 12) {
                faults.push_back("the score line's box holds colour " + std::to_string(at(last, x, y)) + " at " +
                                 pointText({x, y}));
                y = kScoreBottom + 1;
                break;
            }
    state = saved;
    restoreScreen(picture);
    return faults;
}

// Rows below the picture that are not black (the fills rely on them).
inline int rowsBelowNotBlack(const Framebuffer& picture) {
    int rows = 0;
    for (int y = kPictureBottom + 1; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (at(picture, x, y) != kBlack) {
                ++rows;
                break;
            }
    return rows;
}

// Runs every check for every entry on a freshly painted picture. The screen
// ends with the picture on it.
inline std::vector<EntryResult> checkAllEntries(const PaintPicture& paint) {
    const CatalogueLines lines = catalogueLines();
    const Framebuffer picture = freshPicture(paint);
    std::vector<EntryResult> results;
    for (int i = 0; i < kWaterwayCount; ++i) results.push_back(checkEntry(i, picture, lines));
    if (const int rows = rowsBelowNotBlack(picture))
        results[0].faults.push_back(std::to_string(rows) + " rows below the picture are not black");
    return results;
}

}  // namespace map_checks
