// SPDX-License-Identifier: LGPL-3.0-or-later
// The tables the map checks judge by: expected overlaps, river mouths,
// lake parts, islands and the texts of the map screens.
#include <algorithm>

#include "mapbuilder/map_checks.h"

namespace map_checks {

// Each row reads one way: the outer highlight may cover the inner entries' seeds, not the reverse.
// Names are matched to the catalogue by exact text through indexOf, so they must be spelled as in
// waterwayNames. The table is built on the first call and shared by reference afterwards.
const std::vector<Overlap>& expectedOverlaps() {
    static const std::vector<Overlap> overlaps = {
        {"arctic ocean", {"davis strait", "hudson strait"}},
        {"atlantic ocean",
         {"gulf of st. lawrence", "strait of belle isle", "cabot strait", "northumberland strait",
          "st. lawrence river"}},
        {"pacific ocean", {"strait of georgia", "strait of juan de fuca", "queen charlotte strait"}},
    };
    return overlaps;
}

// Only the first row whose outer name matches decides, so a second row for the same outer would
// never be read; an outer without a row allows nothing. Pacific ocean over strait of georgia gives
// true, the two swapped give false. An inner name missing from the catalogue becomes -1 and
// matches no entry. checkSeedsReached still faults an allowed pair that shares a closing segment.
bool overlapAllowed(int outer, int inner) {
    for (const Overlap& o : expectedOverlaps())
        if (indexOf(o.outer) == outer)
            return std::find_if(o.inner.begin(), o.inner.end(),
                                [&](std::string_view n) { return indexOf(n) == inner; }) != o.inner.end();
    return false;
}

// One row per mouth, not per river: mackenzie river has one at great slave lake and one at arctic
// ocean. The ends are screen pixels, so a stroke end moved in the catalogue must be moved here
// too. At (506,313) st. lawrence river names itself as the water, because its stroke runs on into
// its own fill.
const std::vector<RiverMouth>& riverMouths() {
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

// Neighbouring points can belong to different lakes: (354,290) is lake manitoba's and (351,287)
// lake winnipegosis's, three pixels apart each way.
const std::vector<LakePart>& lakeParts() {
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

const std::vector<Island>& islands() {
    static const std::vector<Island> list = {
        {"Prince Edward Island", {560, 280}, 25},
    };
    return list;
}

// Both ends need their row in riverMouths: for niagara river, (481,345) at lake erie and (485,341)
// at lake ontario.
const std::vector<Crossing>& riverCrossings() {
    static const std::vector<Crossing> list = {
        {"niagara river", "lake erie", "lake ontario", "lake erie"},
    };
    return list;
}

// Corners are inclusive: the score line spans x 220 to 483, 33 characters of 8 pixels. The other
// boxes start at row 365 or lower, just below kPictureBottom, and may overlap one another.
const std::vector<ScreenText>& mapScreenTexts() {
    // Colours as the modes draw them; boxes cover every pixel the text can
    // set, in its font and size.
    static const std::vector<ScreenText> texts = {
        {"the score line", kLightRed, {kScoreLeft, kScoreTop}, {kScoreRight, kScoreBottom}},
        {"name mode's \"WRONG:The waterway is ...\"", kLightBlue, {5, 400}, {634, 425}},
        {"name mode's \"CORRECT\"", 10, {200, 400}, {455, 431}},
        {"the advice line, the not-found message", 11, {90, 430}, {537, 465}},
        {"the instructions and the prompt", kWhite, {130, 386}, {510, 457}},
        {"find mode's found name", kWhite, {165, 365}, {475, 384}},
    };
    return texts;
}

}  // namespace map_checks
