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
// by drawing it on a blank screen. Leaves the screen cleared.
inline std::vector<ScreenPoint> linePixels(ScreenPoint a, ScreenPoint b) {
    clearviewport();
    setcolor(kWhite);
    line(a.x, a.y, b.x, b.y);
    std::vector<ScreenPoint> out;
    const Framebuffer& f = screenPixels();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (at(f, x, y) == kWhite) out.push_back({x, y});
    clearviewport();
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

// What one entry's Highlight and Restore do to the picture.
struct EntryResult {
    int index = 0;
    bool restoredExactly = false;
    int pixelsPainted = 0;        // pixels the highlight changed
    int landPixelsChanged = 0;    // of them, pixels that were neither water nor black
    int yellowPixels = 0;
    std::vector<std::string> faults;  // every failed check, in words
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

// Runs every check for every entry. The screen ends with the picture on it.
inline std::vector<EntryResult> checkAllEntries(const PaintPicture& paint) {
    // Line pixels first, on a blank screen.
    const std::vector<Crossing> crossings = closersAndAccents();
    std::vector<std::vector<ScreenPoint>> crossingPixels;
    for (const Crossing& c : crossings) crossingPixels.push_back(linePixels(c.segment.from, c.segment.to));
    std::vector<std::vector<std::vector<ScreenPoint>>> closerPixels(kWaterwayCount);
    for (int i = 0; i < kWaterwayCount; ++i)
        for (const Segment& s : shape(i).closingSegments)
            closerPixels[static_cast<std::size_t>(i)].push_back(linePixels(s.from, s.to));
    std::vector<std::uint8_t> riverPixel(kScreenWidth * kScreenHeight, 0);
    std::vector<std::vector<ScreenPoint>> strokePixels(kWaterwayCount);
    for (int i = 0; i < kWaterwayCount; ++i) {
        std::set<std::pair<int, int>> distinct;
        for (const Polyline& p : shape(i).strokes)
            for (ScreenPoint q : polylinePixels(p)) {
                riverPixel[static_cast<std::size_t>(q.y * kScreenWidth + q.x)] = 1;
                distinct.insert({q.x, q.y});
            }
        for (auto [x, y] : distinct) strokePixels[static_cast<std::size_t>(i)].push_back({x, y});
    }

    const Framebuffer picture = freshPicture(paint);
    std::vector<EntryResult> results;
    for (int i = 0; i < kWaterwayCount; ++i) {
        EntryResult r;
        r.index = i;
        auto fault = [&](std::string text) { r.faults.push_back(std::move(text)); };
        restoreScreen(picture);

        // Below the picture the screen is black, so nothing can run out there.
        for (int y = kPictureBottom + 1; y < kScreenHeight && i == 0; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (at(picture, x, y) != kBlack) {
                    fault("row " + std::to_string(y) + " below the picture is not black");
                    y = kScreenHeight;
                    break;
                }

        for (ScreenPoint s : seedsOf(i))
            if (at(picture, s.x, s.y) != kWhite) fault("seed " + pointText(s) + " is not water");

        drawWaterway(i, DrawPass::Highlight);
        const Framebuffer lit = screenPixels();
        for (std::size_t k = 0; k < lit.size(); ++k) {
            if (lit[k] == picture[k]) continue;
            ++r.pixelsPainted;
            if (picture[k] != kWhite && picture[k] != kBlack) ++r.landPixelsChanged;
        }
        r.yellowPixels = static_cast<int>(std::count(lit.begin(), lit.end(), kYellow));
        if (r.landPixelsChanged) fault("highlight changes " + std::to_string(r.landPixelsChanged) + " land pixels");
        // At least 20 pixels; a river paints its strokes, every pixel of them,
        // and two of the catalogue's rivers (slave, st. john) have strokes of
        // only 19 pixels, which is then all there is to paint.
        const auto& strokes = strokePixels[static_cast<std::size_t>(i)];
        int strokesLit = 0;
        for (ScreenPoint p : strokes) strokesLit += at(lit, p.x, p.y) == kYellow;
        if (strokesLit != static_cast<int>(strokes.size()))
            fault("only " + std::to_string(strokesLit) + " of " + std::to_string(strokes.size()) + " stroke pixels turn yellow");
        const int needed = strokes.empty() || shape(i).fillSeed ? kMinPainted : std::min<int>(kMinPainted, static_cast<int>(strokes.size()));
        if (r.pixelsPainted < needed) fault("highlight paints only " + std::to_string(r.pixelsPainted) + " pixels");

        // Each seed inside the entry's own highlighted body; other entries'
        // seeds only where an overlap is expected, never across a shared
        // closing segment.
        for (ScreenPoint s : seedsOf(i))
            if (at(lit, s.x, s.y) != kYellow) fault("own seed " + pointText(s) + " not in the highlight");
        for (int j = 0; j < kWaterwayCount; ++j) {
            if (j == i) continue;
            for (ScreenPoint s : seedsOf(j)) {
                if (at(lit, s.x, s.y) != kYellow) continue;
                if (!overlapAllowed(i, j) || sharesClosingSegment(i, j))
                    fault("reaches the seed " + pointText(s) + " of " + std::string(waterwayNames[static_cast<std::size_t>(j)]));
            }
        }

        // Each closing segment closes its gap, at both ends: the fill must not
        // reach the water just beyond the segment, on the side away from the
        // seed. An open end would let it round the end to there.
        if (shape(i).fillSeed) {
            const ScreenPoint seed = *shape(i).fillSeed;
            for (const Segment& s : shape(i).closingSegments) {
                const int seedSide = sideOf(s, seed.x, seed.y);
                const auto& onLine = closerPixels[static_cast<std::size_t>(i)][static_cast<std::size_t>(&s - shape(i).closingSegments.data())];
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
                if (leaked)
                    fault("closing segment " + pointText(s.from) + "-" + pointText(s.to) + " lets the fill past: " +
                          std::to_string(leaked) + " of " + std::to_string(beyond) + " pixels beyond it filled");
            }
        }

        // An enclosed lake is filled whole, and is big enough to see.
        if (waterwayKind(shape(i)) == WaterwayKind::EnclosedWater) {
            const auto water = lakeWater(picture, *shape(i).fillSeed, riverPixel);
            int missed = 0;
            std::string where;
            for (ScreenPoint p : water)
                if (at(lit, p.x, p.y) != kYellow && ++missed <= 4) where += " " + pointText(p);
            if (missed)
                fault("fill misses " + std::to_string(missed) + " of the lake's " + std::to_string(water.size()) +
                      " water pixels:" + where);
            if (r.yellowPixels < kMinPainted) fault("lake has only " + std::to_string(r.yellowPixels) + " pixels");
        }

        drawWaterway(i, DrawPass::Restore);
        r.restoredExactly = screenPixels() == picture;
        if (!r.restoredExactly) {
            int diff = 0;
            for (std::size_t k = 0; k < picture.size(); ++k) diff += screenPixels()[k] != picture[k];
            fault("restore leaves " + std::to_string(diff) + " pixels changed");
        }
        results.push_back(std::move(r));
    }

    // Every pixel under a closing segment or an accent stroke is water.
    for (std::size_t c = 0; c < crossings.size(); ++c) {
        int dry = 0;
        for (ScreenPoint p : crossingPixels[c])
            if (p.y <= kPictureBottom && at(picture, p.x, p.y) != kWhite) ++dry;
        if (dry)
            results[static_cast<std::size_t>(crossings[c].entry)].faults.push_back(
                std::string(crossings[c].restorePass ? "restore " : "") + "segment " + pointText(crossings[c].segment.from) + "-" +
                pointText(crossings[c].segment.to) + " crosses " + std::to_string(dry) + " non-water pixels");
    }
    restoreScreen(picture);
    return results;
}

}  // namespace map_checks
