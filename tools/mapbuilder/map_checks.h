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
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "map/waterway_catalogue.h"
#include "map/waterway_highlighter.h"
#include "platform/graphics.h"

namespace map_checks {

constexpr int kPictureBottom = 364;  // last row of the picture; rows below are black
constexpr std::uint8_t kBlack = 0, kYellow = 14, kWhite = 15;
constexpr int kMinPainted = 20;  // the least a highlight may paint to be seen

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

    // At least 20 pixels; a river paints its strokes, every pixel of them.
    // Two of the catalogue's rivers (slave, st. john) have strokes of only
    // 19 pixels, and for them that is all there is to paint.
    const auto& strokes = lines.strokePixels[e];
    r.strokePixels = static_cast<int>(strokes.size());
    for (ScreenPoint p : strokes) r.strokePixelsLit += at(lit, p.x, p.y) == kYellow;
    if (r.strokePixelsLit != r.strokePixels)
        fault("only " + std::to_string(r.strokePixelsLit) + " of " + std::to_string(r.strokePixels) + " stroke pixels turn yellow");
    const int drawable = static_cast<int>(lines.drawnPixels[e].size());
    r.pixelsNeeded = shape(i).fillSeed ? kMinPainted : std::min(kMinPainted, drawable);
    if (r.pixelsPainted < r.pixelsNeeded) fault("highlight paints only " + std::to_string(r.pixelsPainted) + " pixels");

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
        if (r.yellowPixels < kMinPainted) fault("lake has only " + std::to_string(r.yellowPixels) + " pixels");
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
