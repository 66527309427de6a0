// SPDX-License-Identifier: LGPL-3.0-or-later
#include "map/waterway_highlighter.h"

#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"

namespace {

// Every stroke and segment goes through line(), the same routine that drew
// the rivers and shores on the map picture, so the pixels match exactly.
void drawPolylines(std::span<const Polyline> polylines) {
    for (const Polyline& points : polylines)
        for (std::size_t i = 1; i < points.size(); ++i)
            line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void drawSegments(std::span<const Segment> segments) {
    for (const Segment& segment : segments) line(segment.from.x, segment.from.y, segment.to.x, segment.to.y);
}

// The fill stops only at black: the map's shores, rivers and the closing
// segments drawn for the purpose.
void fillFrom(ScreenPoint seed, int fillColour) {
    setfillstyle(SOLID_FILL, fillColour);
    floodfill(seed.x, seed.y, colour::Black);
}

void highlight(const WaterwayShape& shape, int lineColour) {
    if (!shape.strokes.empty()) {
        setcolor(lineColour);
        drawPolylines(shape.strokes);
    }
    if (!shape.accentStrokes.empty()) {
        setcolor(colour::LightBlue);
        drawPolylines(shape.accentStrokes);
    }
    // Closed off in black first, so the fill stays inside the water body.
    if (!shape.closingSegments.empty()) {
        setcolor(colour::Black);
        drawSegments(shape.closingSegments);
    }
    if (shape.fillSeed) fillFrom(*shape.fillSeed, lineColour);
}

void restore(const WaterwayShape& shape, int lineColour) {
    if (!shape.strokes.empty()) {
        setcolor(lineColour);
        drawPolylines(shape.strokes);
    }
    if (!shape.accentStrokes.empty()) {
        setcolor(colour::White);
        drawPolylines(shape.accentStrokes);
    }
    // The closing segments the highlight left are still black and hold the
    // white fill in; only then are they painted over to join the water again.
    if (shape.fillSeed) fillFrom(shape.restoreFillSeed.value_or(*shape.fillSeed), colour::White);
    if (!shape.closingSegments.empty()) {
        setcolor(colour::White);
        drawSegments(shape.restoreClosingSegments.value_or(shape.closingSegments));
    }
}

}  // namespace

void drawWaterway(int index, DrawPass pass) {
    const int lineColour = pass == DrawPass::Highlight ? colour::Yellow : colour::Black;
    if (index < 0 || index >= kWaterwayCount) return;
    const WaterwayShape& shape = waterwayShapes[static_cast<std::size_t>(index)];
    if (pass == DrawPass::Highlight)
        highlight(shape, lineColour);
    else
        restore(shape, lineColour);
}
