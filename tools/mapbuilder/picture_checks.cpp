// SPDX-License-Identifier: LGPL-3.0-or-later
// The checks of the picture as a whole: land colours, river mouths, lake
// parts, islands, specks, the texts of the map screens and the score's box.
#include <algorithm>
#include <array>
#include <cstdio>

#include "map/waterway_highlighter.h"
#include "mapbuilder/map_checks.h"
#include "platform/graphics/graphics_access.h"
#include "screenkit/screenkit.h"

namespace map_checks {

namespace {

// Highlights the entry on the picture, which is on the screen, reports
// whether `p` turned yellow, and paints the picture back.
bool highlightReaches(int entry, ScreenPoint p, const Framebuffer& picture) {
    // The screen has to show the picture already, as the highlight is laid over what is there. The
    // pixel must be read before the picture is painted back. A pixel that is yellow in the picture
    // itself would also count, so checkLakeParts first asks that it be white.
    drawWaterway(entry, DrawPass::Highlight);
    const bool reached = getpixel(p.x, p.y) == kYellow;
    restoreScreen(picture);
    return reached;
}

// Only the first and last point of a stroke count, by exact position; a bend that passes through
// `end` does not. Each stroke needs at least one point, since front() and back() are undefined on
// an empty one.
bool strokeEndsAt(int entry, ScreenPoint end) {
    for (const Polyline& p : shape(entry).strokes)
        if (p.front() == end || p.back() == end) return true;
    return false;
}


std::string ratioText(double ratio) {
    char text[16];
    // The text is rounded but the checks compare the unrounded ratio: 4.496 reads 4.50:1 and still
    // counts as under 4.5.
    std::snprintf(text, sizeof text, "%.2f:1", ratio);
    return text;
}

}  // namespace

// Land colours of the picture that a black shore or river does not stand
// out on.
std::vector<int> landColoursFaintAgainstBlack(const Framebuffer& picture, const Palette& palette) {
    // Marking the colours first means each is measured once however many pixels have it, and a
    // palette entry the picture does not use is not reported. Pixel values index this array, so
    // they must be below kPaletteSize.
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

// Splits the picture into connected pieces of water and of land and reports those under kMinSpeck
// pixels, except the small ones a waterway depends on: those at or next to a seed, a stroke pixel
// or a crossing pixel.
std::vector<Speck> specksOn(const Framebuffer& picture, const CatalogueLines& lines) {
    std::vector<std::uint8_t> needed(picture.size(), 0);
    auto need = [&](ScreenPoint p) {
        // One byte a pixel, row by row, so (x, y) lies at y * kScreenWidth + x. Points off the
        // screen are dropped here, as they would write outside the vector or into a neighbouring
        // row.
        if (onScreen(p.x, p.y)) needed[static_cast<std::size_t>(p.y * kScreenWidth + p.x)] = 1;
    };
    for (int i = 0; i < kWaterwayCount; ++i) {
        for (ScreenPoint s : seedsOf(i)) need(s);
        for (ScreenPoint p : lines.strokePixels[static_cast<std::size_t>(i)]) need(p);
        for (const auto& [segment, pixels] : lines.crossings[static_cast<std::size_t>(i)])
            for (ScreenPoint p : pixels) need(p);
    }
    // One marked pixel in or around the piece is enough, diagonals included: a piece holding (10,
    // 10) is kept by a mark at (11, 11). The onScreen test comes before the index, or x - 1 at the
    // left edge would read the end of the row above.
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
    // Pixels in the cartouche are neither water nor land here, so nothing inside it can be
    // reported. Everything else that is not white is land, the black shore included, so an islet
    // is measured together with its shore.
    auto water = [&](int x, int y) { return at(picture, x, y) == kWhite && !inCartouche(x, y); };
    auto land = [&](int x, int y) { return at(picture, x, y) != kWhite && !inCartouche(x, y); };
    // The comparison is strict: a piece of exactly kMinSpeck pixels is no speck.
    for (const auto& piece : regions(picture, water, kMinSpeck))
        if (piece.size() < kMinSpeck && !isNeeded(piece)) out.push_back({piece.front(), static_cast<int>(piece.size()), true});
    for (const auto& piece : regions(picture, land, kMinSpeck, true))
        if (piece.size() < kMinSpeck && !isNeeded(piece)) out.push_back({piece.front(), static_cast<int>(piece.size()), false});
    return out;
}


std::vector<TextContrast> textContrasts(const Framebuffer& picture, const Palette& palette) {
    // The screen as the modes write on it: the picture and the two panels
    // below it, cleared.
    clearMessagePanel();
    clearInputPanel();
    const Framebuffer screen = screenPixels();
    // The cleared panels were needed only for the copy in `screen`; the checks that draw on the
    // screen later expect the picture there.
    restoreScreen(picture);
    std::vector<TextContrast> out;
    for (const ScreenText& t : mapScreenTexts()) {
        // Every colour inside the text's rectangle counts, both corners included, even where a
        // single pixel has it. The verdict is thus that of the worst pixel the text could stand
        // on, not of an average.
        std::array<bool, kPaletteSize> under{};
        for (int y = t.topLeft.y; y <= t.bottomRight.y; ++y)
            for (int x = t.topLeft.x; x <= t.bottomRight.x; ++x) under[at(screen, x, y)] = true;
        // A lowest of 0 means that no colour has been measured yet, so the first one found
        // replaces it. On a tie the lower colour number stays in `against`.
        TextContrast c{t.what, 0, 0};
        for (int k = 0; k < kPaletteSize; ++k) {
            if (!under[static_cast<std::size_t>(k)]) continue;
            const double ratio = indexContrast(palette, t.colour, static_cast<std::uint8_t>(k));
            if (c.lowest == 0 || ratio < c.lowest) c.lowest = ratio, c.against = static_cast<std::uint8_t>(k);
        }
        out.push_back(c);
    }
    return out;
}

ScoreBox scoreBoxOf(const Framebuffer& picture) {
    // The white the score line stands on, as far as it reaches: inside a
    // whole frame, the box's inside.
    ScoreBox box;
    // The limit handed over is the pixel count of the whole picture, so that no white piece can be
    // larger than it.
    const auto inside = regions(picture, [&](int x, int y) { return at(picture, x, y) == kWhite; },
                                static_cast<std::size_t>(kScreenWidth) * (kPictureBottom + 1));
    for (const auto& piece : inside) {
        // Only the white piece holding the score line's top left pixel matters. If no piece holds
        // it, `box` goes back as it was constructed, and checkScoreBoxSize tests `found` before
        // using the edges.
        if (std::find(piece.begin(), piece.end(), ScreenPoint{kScoreLeft, kScoreTop}) == piece.end()) continue;
        // The edges start inside out, so the first pixel of the piece sets all four.
        box = {kScreenWidth, kScreenHeight, -1, -1, true};
        for (ScreenPoint p : piece) {
            // The edges lie one pixel outside the white, on the frame itself: white from x = 10 to
            // 20 gives left 9 and right 21. If the frame has a gap, the white runs out through it
            // and the box grows with it.
            box.left = std::min(box.left, p.x - 1), box.right = std::max(box.right, p.x + 1);
            box.top = std::min(box.top, p.y - 1), box.bottom = std::max(box.bottom, p.y + 1);
        }
    }
    return box;
}

void checkLandColours(const Framebuffer& picture, PictureResult& r) {
    r.faintLandColours = landColoursFaintAgainstBlack(picture, currentPalette());
    for (int c : r.faintLandColours) r.faults.push_back("land colour " + std::to_string(c) + " is under 3:1 against black");
}

void checkRiverMouths(const Framebuffer& picture, PictureResult& r) {
    for (const RiverMouth& m : riverMouths()) {
        const int river = indexOf(m.river), water = indexOf(m.water);
        const std::string what = std::string(m.river) + " at " + std::string(m.place);
        // The order of the tests matters: strokeEndsAt looks up the shape by `river`, so a
        // negative index must be caught first. The `continue` likewise keeps a negative `water`
        // from being drawn.
        if (river < 0 || water < 0 || !strokeEndsAt(river, m.end)) {
            r.faults.push_back(what + ": no such stroke end or water");
            continue;
        }
        // The water is highlighted, not the river. The mouth is good when at least one of the
        // eight pixels around the stroke's end belongs to the water's fill.
        drawWaterway(water, DrawPass::Highlight);
        bool touches = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = m.end.x + dx, y = m.end.y + dy;
                // White in the picture and yellow now means that the highlight changed this pixel;
                // yellow alone could come from the picture. The end itself is left out, and
                // onScreen guards both reads.
                touches |= (dx || dy) && onScreen(x, y) && at(picture, x, y) == kWhite && getpixel(x, y) == kYellow;
            }
        // Without this the fill of one water would still be lit when the next mouth is tested.
        restoreScreen(picture);
        if (!touches) r.faults.push_back(what + ": the stroke's end " + pointText(m.end) + " does not touch " + std::string(m.water));
    }
}

void checkLakeParts(const Framebuffer& picture, PictureResult& r) {
    for (const LakePart& l : lakeParts()) {
        const int lake = indexOf(l.water);
        // The tests run from left to right: an unknown name is never drawn, and a point that is
        // not water in the picture fails without a highlight.
        if (lake < 0 || at(picture, l.point.x, l.point.y) != kWhite || !highlightReaches(lake, l.point, picture))
            r.faults.push_back(std::string(l.water) + ": its " + std::string(l.what) + " at " + pointText(l.point) +
                               " is not in its fill");
    }
}

void checkIslands(const Framebuffer& picture, PictureResult& r) {
    for (const Island& k : islands()) {
        // Black counts as land here, so the piece found includes its shore, and minPixels is
        // compared with both together.
        auto land = [&](int x, int y) { return at(picture, x, y) != kWhite; };
        const auto pieces = regions(picture, land, 5000, true);
        const auto piece = std::find_if(pieces.begin(), pieces.end(), [&](const std::vector<ScreenPoint>& q) {
            return std::find(q.begin(), q.end(), k.point) != q.end();
        });
        // The tests below dereference `piece`, so a point that lies in no piece has to end here.
        if (piece == pieces.end()) {
            r.faults.push_back(std::string(k.name) + " is not an island at " + pointText(k.point));
            continue;
        }
        const bool coloured = std::any_of(piece->begin(), piece->end(), [&](ScreenPoint q) { return isLand(at(picture, q.x, q.y)); });
        // Each pixel with white directly left, right, above or below must be black. White that
        // touches only at a corner is accepted, so a shore one pixel wide may run diagonally.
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
}

void checkSpecks(const Framebuffer& picture, const CatalogueLines& lines, PictureResult& r) {
    r.specks = specksOn(picture, lines);
    for (const Speck& k : r.specks)
        r.faults.push_back(std::string(k.water ? "water" : "land") + " speck of " + std::to_string(k.pixels) + " px at " +
                           pointText(k.at));
}

void checkRiverCrossings(const Framebuffer& picture, const CatalogueLines& lines, PictureResult& r) {
    for (const Crossing& c : riverCrossings()) {
        const int river = indexOf(c.river), from = indexOf(c.from), to = indexOf(c.to), accents = indexOf(c.accentsIn);
        if (river < 0 || from < 0 || to < 0 || accents < 0) {
            r.faults.push_back(std::string(c.river) + ": no such river or water");
            continue;
        }
        // Where each water's fill lies, by itself.
        auto fillOf = [&](int water) {
            // The fill is copied from the screen and the picture painted back before the next
            // call, so each mark holds one water alone, even where two waters join.
            drawWaterway(water, DrawPass::Highlight);
            const Framebuffer lit = screenPixels();
            restoreScreen(picture);
            std::vector<std::uint8_t> mark(picture.size(), 0);
            for (std::size_t k = 0; k < picture.size(); ++k) mark[k] = lit[k] == kYellow && picture[k] == kWhite;
            return mark;
        };
        // Both fills are taken before any pixel is tested, so the loops below read marks and do
        // not draw again for each stroke pixel.
        const auto fromFill = fillOf(from), toFill = fillOf(to);
        auto touches = [&](const std::vector<std::uint8_t>& fill, ScreenPoint p) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (onScreen(p.x + dx, p.y + dy) && fill[static_cast<std::size_t>((p.y + dy) * kScreenWidth + p.x + dx)])
                        return true;
            return false;
        };
        const auto& stroke = lines.strokePixels[static_cast<std::size_t>(river)];
        bool overland = false, fromEnd = false, toEnd = false;
        // Either end may touch either water, so the direction in which the stroke was drawn does
        // not matter.
        for (const Polyline& p : shape(river).strokes)
            for (ScreenPoint end : {p.front(), p.back()}) fromEnd |= touches(fromFill, end), toEnd |= touches(toFill, end);
        for (ScreenPoint p : stroke) {
            bool isEnd = false;
            for (const Polyline& q : shape(river).strokes) isEnd |= p == q.front() || p == q.back();
            // One pixel that is no end and touches neither fill proves a crossing. With fills
            // ending at x = 9 and starting at x = 15, a straight stroke from 10 to 14 has 11 to 13
            // clear of both; a stroke of only two pixels has none.
            overland |= !isEnd && !touches(fromFill, p) && !touches(toFill, p);
        }
        if (!fromEnd || !toEnd || !overland)
            r.faults.push_back(std::string(c.river) + " does not cross land from " + std::string(c.from) + " to " +
                               std::string(c.to) + (fromEnd ? "" : ": no end touches " + std::string(c.from)) +
                               (toEnd ? "" : ": no end touches " + std::string(c.to)) +
                               (overland ? "" : ": every pixel between its ends runs along their water"));
        // The accents in the water, and no claw: an accent pixel with land
        // on two opposite sides is a channel cut for it.
        const auto accentFill = fillOf(accents);
        int outside = 0, claws = 0;
        ScreenPoint first{};
        // Beyond the screen's edge counts as dry, so a strip of water one pixel wide along the
        // edge is taken for a channel too.
        auto dry = [&](int x, int y) { return !onScreen(x, y) || at(picture, x, y) != kWhite; };
        for (const Polyline& p : shape(river).accentStrokes)
            for (ScreenPoint q : polylinePixels(p)) {
                // The index is not tested against the screen, so accent strokes must lie wholly on
                // it.
                outside += !accentFill[static_cast<std::size_t>(q.y * kScreenWidth + q.x)];
                // Water one pixel wide is what counts: at (50, 20), land at both (49, 20) and (51,
                // 20) makes a claw, while land on one side only is an ordinary shore. The first
                // such pixel is kept for the message.
                if ((dry(q.x - 1, q.y) && dry(q.x + 1, q.y)) || (dry(q.x, q.y - 1) && dry(q.x, q.y + 1)))
                    if (claws++ == 0) first = q;
            }
        if (outside) r.faults.push_back(std::string(c.river) + ": " + std::to_string(outside) + " accent pixels outside " + std::string(c.accentsIn));
        if (claws)
            r.faults.push_back(std::string(c.river) + ": " + std::to_string(claws) + " accent pixels in channels cut into the shore, first at " +
                               pointText(first));
    }
}

// Every text of the map screens at 4.5:1 or more against what it stands on.
void checkTextContrasts(const Framebuffer& picture, PictureResult& r) {
    r.texts = textContrasts(picture, currentPalette());
    for (const TextContrast& t : r.texts)
        if (t.lowest < kMinTextContrast)
            r.faults.push_back(std::string(t.what) + " is " + ratioText(t.lowest) + " against colour " +
                               std::to_string(t.against) + ", under 4.5:1");
}

// The score's box hides no more of the map than the score line needs: its
// white is the score line and its margin, inside a whole black frame.
void checkScoreBoxSize(const Framebuffer& picture, PictureResult& r) {
    r.scoreBox = scoreBoxOf(picture);
    const ScoreBox& b = r.scoreBox;
    if (!b.found) {
        r.faults.push_back("the score line does not stand on white");
        return;
    }
    const std::string where = pointText({b.left, b.top}) + "-" + pointText({b.right, b.bottom});
    // Only a box that reaches beyond the cartouche is at fault here; a smaller one passes.
    if (b.left < kCartoucheLeft || b.top < kCartoucheTop || b.right > kCartoucheRight || b.bottom > kCartoucheBottom)
        r.faults.push_back("the score's box " + where + " is larger than the score line and a margin of " +
                           std::to_string(kScoreMargin) + " px need " + pointText({kCartoucheLeft, kCartoucheTop}) + "-" +
                           pointText({kCartoucheRight, kCartoucheBottom}));
    // Both loops visit the corners, so a corner that is not black adds 2 to the count. Frame
    // pixels off the screen are skipped.
    int open = 0;
    for (int x = b.left; x <= b.right; ++x)
        for (int y : {b.top, b.bottom}) open += onScreen(x, y) && at(picture, x, y) != kBlack;
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x : {b.left, b.right}) open += onScreen(x, y) && at(picture, x, y) != kBlack;
    if (open) r.faults.push_back("the score's box " + where + " has " + std::to_string(open) + " frame pixels that are not black");
}

// The picture must be on the screen and its palette current before the call. Checks that draw
// paint the picture back before they return, so their order decides only the order of the faults.
PictureResult checkPicture(const Framebuffer& picture, const CatalogueLines& lines) {
    PictureResult r;
    checkLandColours(picture, r);
    checkRiverMouths(picture, r);
    checkLakeParts(picture, r);
    checkIslands(picture, r);
    checkSpecks(picture, lines, r);
    checkRiverCrossings(picture, lines, r);
    checkTextContrasts(picture, r);
    checkScoreBoxSize(picture, r);
    return r;
}

}  // namespace map_checks
