// SPDX-License-Identifier: LGPL-3.0-or-later
// Each entry's checks on the picture: one function per check, each adding
// its figures and faults to the entry's result.
#include <algorithm>
#include <cstdio>

#include "map/waterway_highlighter.h"
#include "mapbuilder/map_checks.h"
#include "platform/graphics/graphics_access.h"

namespace map_checks {

namespace {

// The water of an enclosed lake: white pixels joined to the seed through
// white neighbours (diagonal steps included, so a channel cut to a diagonal
// gap still counts as the same lake), and through river pixels that cross
// water, i.e. have white on two opposite sides, so a river drawn across a
// lake cannot hide half of it from the fill.
std::vector<ScreenPoint> lakeWater(const Framebuffer& f, ScreenPoint seed,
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


// White pockets inside a highlight: pieces of water left white that only
// black shore parts from the yellow, and that the yellow mostly surrounds
// (a lake keeps land round it), so the highlight shows a white speck or
// lagoon inside it. The cartouche is no pocket.
constexpr int kPocketReach = 2;          // how far round a pocket to look
constexpr std::size_t kPocketMax = 400;  // larger white water is a body of its own
std::vector<ScreenPoint> pocketsIn(const Framebuffer& lit, int* pixels) {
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

void fault(EntryResult& r, std::string text) { r.faults.push_back(std::move(text)); }

}  // namespace

void checkSeedsOnWater(const EntryView& v, EntryResult& r) {
    for (ScreenPoint s : seedsOf(v.entry))
        if (at(v.picture, s.x, s.y) != kWhite) {
            r.seedsNotWater.push_back(s);
            fault(r, "seed " + pointText(s) + " is not water");
        }
}

void checkCrossingsOnWater(const EntryView& v, EntryResult& r) {
    for (const auto& [segment, pixels] : v.lines.crossings[static_cast<std::size_t>(v.entry)]) {
        int dry = 0;
        for (ScreenPoint p : pixels)
            if (p.y <= kPictureBottom && at(v.picture, p.x, p.y) != kWhite) ++dry;
        if (dry) {
            r.dryCrossings.push_back(segment);
            fault(r, "segment " + segmentText(segment) + " crosses " + std::to_string(dry) + " non-water pixels");
        }
    }
}

void checkLandUntouched(const EntryView& v, EntryResult& r) {
    for (std::size_t k = 0; k < v.lit.size(); ++k) {
        if (v.lit[k] == v.picture[k]) continue;
        ++r.pixelsPainted;
        if (v.picture[k] != kWhite && v.picture[k] != kBlack) ++r.landPixelsChanged;
    }
    r.yellowPixels = static_cast<int>(std::count(v.lit.begin(), v.lit.end(), kYellow));
    if (r.landPixelsChanged) fault(r, "highlight changes " + std::to_string(r.landPixelsChanged) + " land pixels");
}

// A highlighted river stands out against every land pixel beside it.
void checkRiverContrast(const EntryView& v, EntryResult& r) {
    const Palette& palette = currentPalette();
    for (ScreenPoint p : v.lines.strokePixels[static_cast<std::size_t>(v.entry)]) {
        if (at(v.lit, p.x, p.y) != kYellow) continue;
        double lowest = 1e9;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && onScreen(p.x + dx, p.y + dy) && isLand(at(v.lit, p.x + dx, p.y + dy)))
                    lowest = std::min(lowest, indexContrast(palette, kYellow, at(v.lit, p.x + dx, p.y + dy)));
        if (lowest > 1e8) continue;
        ++r.riverPixelsBesideLand;
        r.riverPixelsContrasting += lowest >= kMinContrast;
        if (r.lowestContrast == 0 || lowest < r.lowestContrast) r.lowestContrast = lowest, r.faintestPixel = p;
    }
    if (r.riverPixelsContrasting < r.riverPixelsBesideLand) {
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", r.lowestContrast);
        fault(r, std::to_string(r.riverPixelsBesideLand - r.riverPixelsContrasting) + " of " +
                     std::to_string(r.riverPixelsBesideLand) + " river pixels under 3:1 against the land beside them, lowest " +
                     ratio + ":1 at " + pointText(r.faintestPixel));
    }
}

// The highlight is as whole as its strokes allow: a fill joins the strokes
// it meets (st. lawrence river's stroke and estuary are one).
void checkHighlightWhole(const EntryView& v, EntryResult& r) {
    std::vector<std::uint8_t> stroke(v.lit.size(), 0), yellow(v.lit.size(), 0);
    for (ScreenPoint p : v.lines.strokePixels[static_cast<std::size_t>(v.entry)])
        stroke[static_cast<std::size_t>(p.y * kScreenWidth + p.x)] = 1;
    for (std::size_t k = 0; k < v.lit.size(); ++k) yellow[k] = v.lit[k] == kYellow && v.picture[k] != kYellow;
    r.strokePieces = pieces(stroke);
    r.highlightPieces = pieces(yellow);
    const int allowed = std::max(1, r.strokePieces);
    if (r.highlightPieces > allowed)
        fault(r, "highlight falls into " + std::to_string(r.highlightPieces) + " pieces, its strokes make " +
                     std::to_string(r.strokePieces));
}

void checkNoPockets(const EntryView& v, EntryResult& r) {
    if (!shape(v.entry).fillSeed) return;
    r.pockets = pocketsIn(v.lit, &r.pocketPixels);
    if (!r.pockets.empty())
        fault(r, std::to_string(r.pockets.size()) + " white pockets (" + std::to_string(r.pocketPixels) +
                     " px) inside the highlight, first at " + pointText(r.pockets.front()));
}

// At least 20 pixels; a river paints its strokes, every pixel of them. Two
// of the catalogue's rivers (slave, st. john) have strokes of only 19
// pixels, and for them that is all there is to paint. A fill shows as much
// water as can be seen, closers and strokes apart.
void checkPaintsEnough(const EntryView& v, EntryResult& r) {
    const auto e = static_cast<std::size_t>(v.entry);
    const auto& strokes = v.lines.strokePixels[e];
    r.strokePixels = static_cast<int>(strokes.size());
    for (ScreenPoint p : strokes) r.strokePixelsLit += at(v.lit, p.x, p.y) == kYellow;
    if (r.strokePixelsLit != r.strokePixels)
        fault(r, "only " + std::to_string(r.strokePixelsLit) + " of " + std::to_string(r.strokePixels) +
                     " stroke pixels turn yellow");
    const int drawable = static_cast<int>(v.lines.drawnPixels[e].size());
    r.pixelsNeeded = shape(v.entry).fillSeed ? kMinFill : std::min(kMinPainted, drawable);
    if (r.pixelsPainted < r.pixelsNeeded) fault(r, "highlight paints only " + std::to_string(r.pixelsPainted) + " pixels");
    for (std::size_t k = 0; k < v.lit.size(); ++k) r.fillPixels += v.lit[k] == kYellow && v.picture[k] == kWhite;
    if (shape(v.entry).fillSeed && r.fillPixels < kMinFill)
        fault(r, "the fill covers only " + std::to_string(r.fillPixels) + " pixels");
}

// Each seed inside the entry's own highlighted body (both of arctic ocean's);
// other entries' seeds only where an overlap is expected, and never across a
// shared closing segment.
void checkSeedsReached(const EntryView& v, EntryResult& r) {
    for (ScreenPoint s : seedsOf(v.entry))
        if (at(v.lit, s.x, s.y) != kYellow) {
            r.ownSeedsMissed.push_back(s);
            fault(r, "own seed " + pointText(s) + " not in the highlight");
        }
    for (int j = 0; j < kWaterwayCount; ++j) {
        if (j == v.entry) continue;
        bool reached = false;
        for (ScreenPoint s : seedsOf(j)) reached |= at(v.lit, s.x, s.y) == kYellow;
        if (!reached) continue;
        r.seedsReached.push_back(j);
        if (!overlapAllowed(v.entry, j) || sharesClosingSegment(v.entry, j)) {
            r.seedsReachedWrongly.push_back(j);
            fault(r, "reaches the seed of " + std::string(waterwayNames[static_cast<std::size_t>(j)]));
        }
    }
}

// Each closing segment closes its gap at both ends: the fill must not reach
// the water just beyond the segment, on the side away from the seed. An open
// end would let it round the end to there.
void checkClosersHold(const EntryView& v, EntryResult& r) {
    if (!shape(v.entry).fillSeed) return;
    const ScreenPoint seed = *shape(v.entry).fillSeed;
    const auto closers = shape(v.entry).closingSegments;
    for (std::size_t c = 0; c < closers.size(); ++c) {
        const Segment& s = closers[c];
        const int seedSide = sideOf(s, seed.x, seed.y);
        const auto& onLine = v.lines.closerPixels[static_cast<std::size_t>(v.entry)][c];
        auto onSegment = [&](int x, int y) { return std::find(onLine.begin(), onLine.end(), ScreenPoint{x, y}) != onLine.end(); };
        int leaked = 0, beyond = 0;
        for (ScreenPoint q : onLine)
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int x = q.x + dx, y = q.y + dy;
                if (!onScreen(x, y) || y > kPictureBottom || onSegment(x, y)) continue;
                if (at(v.picture, x, y) != kWhite || sideOf(s, x, y) != -seedSide) continue;
                ++beyond;
                if (at(v.lit, x, y) == kYellow) ++leaked;
            }
        if (leaked) {
            r.leakingClosers.push_back(s);
            fault(r, "closing segment " + segmentText(s) + " lets the fill past: " + std::to_string(leaked) + " of " +
                         std::to_string(beyond) + " pixels beyond it filled");
        }
    }
}

// An enclosed lake is filled whole, and is big enough to see.
void checkLakeFilledWhole(const EntryView& v, EntryResult& r) {
    if (waterwayKind(shape(v.entry)) != WaterwayKind::EnclosedWater) return;
    const auto water = lakeWater(v.picture, *shape(v.entry).fillSeed, v.lines.riverPixel);
    r.lakeWaterPixels = static_cast<int>(water.size());
    std::string where;
    for (ScreenPoint p : water)
        if (at(v.lit, p.x, p.y) != kYellow && ++r.lakeWaterMissed <= 4) where += " " + pointText(p);
    if (r.lakeWaterMissed)
        fault(r, "fill misses " + std::to_string(r.lakeWaterMissed) + " of the lake's " + std::to_string(water.size()) +
                     " water pixels:" + where);
    if (r.yellowPixels < kMinFill) fault(r, "lake has only " + std::to_string(r.yellowPixels) + " pixels");
}

void checkRestore(const EntryView& v, EntryResult& r) {
    drawWaterway(v.entry, DrawPass::Restore);
    const Framebuffer& back = screenPixels();
    for (std::size_t k = 0; k < v.picture.size(); ++k) r.pixelsRestoredWrong += back[k] != v.picture[k];
    r.restoredExactly = r.pixelsRestoredWrong == 0;
    if (!r.restoredExactly) {
        fault(r, "restore leaves " + std::to_string(r.pixelsRestoredWrong) + " pixels changed");
        restoreScreen(v.picture);
    }
}

EntryResult checkEntry(int i, const Framebuffer& picture, const CatalogueLines& lines) {
    EntryResult r;
    r.index = i;
    checkSeedsOnWater({i, picture, picture, lines}, r);
    checkCrossingsOnWater({i, picture, picture, lines}, r);
    drawWaterway(i, DrawPass::Highlight);
    const Framebuffer lit = screenPixels();
    const EntryView view{i, picture, lit, lines};
    for (auto check : {checkLandUntouched, checkRiverContrast, checkHighlightWhole, checkNoPockets, checkPaintsEnough,
                       checkSeedsReached, checkClosersHold, checkLakeFilledWhole, checkRestore})
        check(view, r);
    return r;
}

// Rows below the picture that are not black (the fills rely on them).
int rowsBelowNotBlack(const Framebuffer& picture) {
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
std::vector<EntryResult> checkAllEntries(const PaintPicture& paint) {
    const CatalogueLines lines = catalogueLines();
    const Framebuffer picture = freshPicture(paint);
    std::vector<EntryResult> results;
    for (int i = 0; i < kWaterwayCount; ++i) results.push_back(checkEntry(i, picture, lines));
    if (const int rows = rowsBelowNotBlack(picture))
        results[0].faults.push_back(std::to_string(rows) + " rows below the picture are not black");
    return results;
}

}  // namespace map_checks
