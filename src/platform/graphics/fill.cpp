// SPDX-License-Identifier: LGPL-3.0-or-later
// The flood fill: 4-connected, from a seed, over every pixel that is not of
// the border colour. The span fill runs in one of the engines of
// fill_engines.h: AVX2 on a processor that has it, else the build's
// baseline vectors; tests choose each in turn.
#include <cstdint>

#include "drawing_state.h"
#include "fill_engines.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/pixel_engines.h"

using namespace drawing;

namespace {

template <typename Blocks>
void fillWith(Framebuffer& px, int seedX, int seedY, std::uint8_t borderColour, std::uint8_t fill) {
    KeptFills& kept = state().keptFills;
    // A region a fill reached before that holds the seed, once the screen
    // is proved to hold it still. The smallest is tried first: a water's
    // region lies inside that of the larger water around it while its own
    // shore is drawn. One the screen does not hold is kept all the same, as
    // it may hold again once a water that changed it is restored.
    static_assert(KeptFills::kRegions <= 64);
    std::uint64_t tried = 0;  // bit i for region i
    for (;;) {
        int next = -1;
        for (int i = 0; i < kept.regionCount(); ++i)
            if ((tried >> i & 1) == 0 && kept.holds(i, seedX, seedY, borderColour) &&
                (next < 0 || kept.region(i).words() < kept.region(next).words()))
                next = i;
        if (next < 0) break;
        tried |= std::uint64_t{1} << next;
        const KeptRegion& region = kept.shored(next);
        if (!FillEngine<Blocks>::holdsRegion(px.data(), kept, region)) continue;
        const FillBox& box = region.box;
        if (!paintingObserved()) {
            FillEngine<Blocks>::paintRegion(px.data(), kept, region, fill);
            return;
        }
        // Marked as a fill marks what it reached, for the observer.
        FillEngine<Blocks>::paintRegion(px.data(), kept, region, static_cast<std::uint8_t>(0x80 | fill));
        notePainted(box.left, box.top, box.right, box.bottom, &px);
        FillEngine<Blocks>::clearMarks(px.data(), box);
        return;
    }
    // A panel or a box is cleared with the fill: proved a rectangle, it is
    // painted a row at a time, and every pixel of its box was reached.
    FillBox rectangle{};
    if (FillEngine<Blocks>::fillRectangle(px.data(), seedX, seedY, borderColour, fill, rectangle)) {
        notePainted(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
        return;
    }
    bool whole = true;
    const FillBox box = FillEngine<Blocks>::spanFill(px.data(), seedX, seedY, borderColour, fill, whole);
    // An observing backend is told while the marks still show what was reached.
    notePainted(box.left, box.top, box.right, box.bottom, &px);
    if (!whole) {
        FillEngine<Blocks>::clearMarks(px.data(), box);
        return;
    }
    // Kept for the next fill of the same region; a full store starts again.
    std::uint64_t* const room = kept.room(box);
    FillEngine<Blocks>::clearMarks(px.data(), box, room);
    if (room) kept.keep(borderColour, box);
}

}  // namespace

void forgetLastFill() { state().keptFills.forget(); }

void floodfill(int seedX, int seedY, int border) { floodfillWith(fastestPixelEngine(), seedX, seedY, border); }

void floodfillWith(PixelEngine engine, int seedX, int seedY, int border) {
    requireGraphics();
    Framebuffer& px = state().pixels;
    const std::uint8_t borderColour = static_cast<std::uint8_t>(border & 15);
    const std::uint8_t fill = static_cast<std::uint8_t>(state().fillColour);
    if (!onScreen(seedX, seedY) || px[seedY * kScreenWidth + seedX] == borderColour) return;
    if (!processorRuns(engine)) engine = PixelEngine::BaselineVectors;
    switch (engine) {
        case PixelEngine::Avx2:
#ifdef KORVANDA_FILL_AVX2
            fillWith<Avx2Blocks>(px, seedX, seedY, borderColour, fill);
            return;
#else
            [[fallthrough]];
#endif
        case PixelEngine::BaselineVectors:
#ifdef KORVANDA_FILL_BASELINE_VECTORS
            fillWith<BaselineBlocks>(px, seedX, seedY, borderColour, fill);
            return;
#else
            [[fallthrough]];
#endif
        case PixelEngine::Portable: fillWith<PortableBlocks>(px, seedX, seedY, borderColour, fill); return;
    }
}
