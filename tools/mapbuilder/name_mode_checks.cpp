// SPDX-License-Identifier: LGPL-3.0-or-later
// Name mode played over the map: every entry highlighted, judged and
// restored, with the score line drawn as the mode draws it.
#include "map/waterway_highlighter.h"
#include "mapbuilder/map_checks.h"
#include "modes/name_mode.h"
#include "platform/graphics/graphics_access.h"
#include "state/quiz_state.h"

namespace map_checks {

// Takes a reference frame of each entry's highlight on the plain map, then plays the entries again
// through highlight, score line and Restore and compares frames at each step. The screen must
// already show `picture` on entry, since the first highlight is drawn without laying it down.
// Turns in the second pass run on without a reset, so whatever one leaves behind carries into the
// next. Faults are gathered as text and an empty result means a pass; the shared quiz state and
// the screen are put back at the end.
std::vector<std::string> nameModeFaults(const Framebuffer& picture) {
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
                // Ends the outer loop too, so a bad box gives one fault, not one per pixel.
                y = kScoreBottom + 1;
                break;
            }
    QuizState& state = quizState();
    // A copy, because `state` refers to the shared object that the next lines overwrite.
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
        // Compared with `before`, not `picture`: from the second turn on the box already holds the
        // previous turn's score line.
        if (boxChanged(before, lit)) faults.push_back(name + ": the highlight paints inside the score line's box");
        // True on turns 0, 3, 6 and so on, so both kinds of verdict are drawn.
        showScoreLine(turn % 3 == 0);
        const Framebuffer judged = screenPixels();
        drawWaterway(i, DrawPass::Restore);
        const Framebuffer back = screenPixels();
        // Measured against the untouched map, so pixels left by earlier turns count here as well.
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

}  // namespace map_checks
