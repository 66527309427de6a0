// SPDX-License-Identifier: LGPL-3.0-or-later
// The 51 waterways the quiz knows: their names (the answers, compared byte
// for byte) and how each is painted over the map picture. Points are screen
// pixels on the map picture. Constant data only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Holds constant tables, indexed 0 to 50, that pair each quiz answer with the lines and fill
// points that paint it on the map. The point arrays are grouped into strokes and closing segments,
// and a function run at compile time gathers these into one shape per waterway. A typed answer
// goes through waterwayIndexOf to an index, which then selects the shape and, in the descriptions
// table, the hint. The tables are tied together by position alone, so adding, removing or moving a
// waterway means changing names, shapes and descriptions alike, along with this count.
constexpr int kWaterwayCount = 51;

// Highlight paints a waterway and Restore paints it back. The two passes share one shape, except
// where its restore fields are set.
enum class DrawPass { Highlight, Restore };

// The map picture is painted with its corner at (0,0), so a position in the picture is also the
// screen position, with y growing downwards.
struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A straight line from `from` to `to`, both ends drawn.
struct Segment {
    // Equality compares the ends in order, so a segment and its reverse count as different
    // although they join the same two points.
    ScreenPoint from;
    ScreenPoint to;
    friend constexpr bool operator==(const Segment&, const Segment&) = default;
};

// Straight lines from each point to the next.
using Polyline = std::span<const ScreenPoint>;

// The spans own nothing: they view arrays that must outlive the shape, which is why the points sit
// in constexpr arrays at namespace scope. A default shape has every part empty and is classed as
// None.
struct WaterwayShape {
    // Each inner list is one unbroken run of the pen, and a new list lifts it. The Albany's lists
    // of 9, 2 and 3 points give 8 + 1 + 2 = 11 lines.
    std::span<const Polyline> strokes{};        // the river itself
    std::span<const Polyline> accentStrokes{};  // water marks beside a river
    // Lines that shut a water body off from its neighbours while it is filled.
    std::span<const Segment> closingSegments{};
    // A point inside the water from which the fill spreads. With closing segments it has to lie on
    // the wanted side of them, or the neighbouring water is filled instead. It stays empty for an
    // entry that is strokes alone.
    std::optional<ScreenPoint> fillSeed{};
    // Where painting back differs from highlighting.
    std::optional<std::span<const Segment>> restoreClosingSegments{};
    // Empty means that painting back starts from fillSeed as well.
    std::optional<ScreenPoint> restoreFillSeed{};
};

// The kind is not stored with an entry; waterwayKind works it out from which parts of the shape
// are present.
enum class WaterwayKind { River, EnclosedWater, ClosedOffWater, RiverWithAccents, RiverAndClosedOffWater, None };

// What an entry is, read off what its shape holds.
constexpr std::optional<WaterwayKind> waterwayKind(const WaterwayShape& shape) {
    // Only presence counts, not content. The two restore fields are not looked at, so an entry
    // that sets one, such as the Pacific, is still ClosedOffWater.
    const bool strokes = !shape.strokes.empty();
    const bool accents = !shape.accentStrokes.empty();
    const bool closers = !shape.closingSegments.empty();
    const bool seed = shape.fillSeed.has_value();
    // Each test names all four flags, so at most one can match and their order does not matter.
    // Four flags give 16 combinations: six have a kind, and the other ten, such as closers without
    // a seed, fall through to nullopt.
    if (strokes && !accents && !closers && !seed) return WaterwayKind::River;
    if (!strokes && !accents && !closers && seed) return WaterwayKind::EnclosedWater;
    if (!strokes && !accents && closers && seed) return WaterwayKind::ClosedOffWater;
    if (strokes && accents && !closers && !seed) return WaterwayKind::RiverWithAccents;
    if (strokes && !accents && closers && seed) return WaterwayKind::RiverAndClosedOffWater;
    // No entry in the table is of this kind; it is what an index left unassigned in waterwayShapes
    // would give.
    if (!strokes && !accents && !closers && !seed) return WaterwayKind::None;
    return std::nullopt;  // a combination no entry may have
}

// Every name's data() is a zero-terminated literal.
inline constexpr std::array<std::string_view, kWaterwayCount> waterwayNames = {
    "albany river",
    "arctic ocean",
    "assiniboine river",
    "athabaska river",
    "atlantic ocean",
    "bow river",
    "cabot strait",
    "churchill river",
    "columbia river",
    "davis strait",
    "fraser river",
    "great bear lake",
    "great slave lake",
    "gulf of st. lawrence",
    "hudson bay",
    "hudson strait",
    "james bay",
    "laird river",
    "lake athabaska",
    "lake erie",
    "lake huron",
    "lake manitoba",
    "lake nipigon",
    "lake of the woods",
    "lake ontario",
    "lake simcoe",
    "lake superior",
    "lake winnipeg",
    "lake winnipegosis",
    "mackenzie river",
    "nelson river",
    "niagara river",
    "north saskatchewan river",
    "northumberland strait",
    "ottawa river",
    "pacific ocean",
    "peace river",
    "queen charlotte strait",
    "red river",
    "reindeer lake",
    "saguenay river",
    "saskatchewan river",
    "severn river",
    "slave river",
    "south saskatchewan river",
    "st. john river",
    "st. lawrence river",
    "strait of belle isle",
    "strait of georgia",
    "strait of juan de fuca",
    "ungava bay",
};

namespace waterway_data {

// Rivers.
inline constexpr ScreenPoint kAlbany1[] = {{403, 286}, {411, 284}, {417, 286}, {424, 282}, {426, 282},
                                           {430, 284}, {438, 287}, {449, 277}, {453, 275}};
inline constexpr ScreenPoint kAlbany2[] = {{429, 298}, {439, 293}};
// Passes through (439,293), where the second stroke ends, and stops at (438,288), one pixel below
// the main stroke's point (438,287), so the branches meet the river without a gap.
inline constexpr ScreenPoint kAlbany3[] = {{438, 304}, {439, 293}, {438, 288}};
inline constexpr Polyline kAlbany[] = {kAlbany1, kAlbany2, kAlbany3};

inline constexpr ScreenPoint kAssiniboine1[] = {{336, 283}, {341, 286}, {343, 294},
                                                {347, 299}, {355, 302}, {366, 300}};
// A shape takes a list of polylines, so even a river of one stroke needs this outer array.
inline constexpr Polyline kAssiniboine[] = {kAssiniboine1};

inline constexpr ScreenPoint kAthabaska1[] = {{300, 227}, {297, 235}, {298, 243}, {288, 245}, {280, 253},
                                              {277, 248}, {273, 250}, {264, 260}, {254, 271}};
inline constexpr Polyline kAthabaska[] = {kAthabaska1};

inline constexpr ScreenPoint kBow1[] = {{259, 285}, {264, 287}, {272, 287}};
// Starts two rows below the end of the first stroke, so pixel (272,288) stays unpainted. Merging
// the two strokes into one would paint it.
inline constexpr ScreenPoint kBow2[] = {{272, 289}, {285, 292}, {287, 298}};
inline constexpr Polyline kBow[] = {kBow1, kBow2};

inline constexpr ScreenPoint kChurchill1[] = {{316, 254}, {333, 251}, {342, 250}, {348, 247},
                                              {354, 233}, {370, 227}, {374, 220}};
inline constexpr Polyline kChurchill[] = {kChurchill1};

inline constexpr ScreenPoint kColumbia1[] = {{258, 288}, {250, 269}, {248, 269}, {247, 274},
                                             {251, 292}, {251, 304}, {247, 318}, {240, 324},
                                             {232, 323}, {221, 326}, {213, 319}, {208, 317}};
inline constexpr Polyline kColumbia[] = {kColumbia1};

inline constexpr ScreenPoint kFraser1[] = {{247, 264}, {244, 249}, {243, 249}, {241, 250}, {237, 268},
                                           {237, 290}, {233, 292}, {224, 290}, {223, 291}};
inline constexpr Polyline kFraser[] = {kFraser1};

inline constexpr ScreenPoint kLaird1[] = {{225, 189}, {231, 185}, {237, 182}, {244, 184},
                                          {250, 190}, {264, 193}, {268, 191}};
inline constexpr Polyline kLaird[] = {kLaird1};

inline constexpr ScreenPoint kMackenzie1[] = {{279, 201}, {274, 201}, {264, 185}, {264, 175},
                                              {254, 152}, {254, 128}, {251, 115}};
inline constexpr Polyline kMackenzie[] = {kMackenzie1};

inline constexpr ScreenPoint kNelson1[] = {{360, 265}, {362, 256}, {370, 240}, {372, 233}, {383, 231}};
// Ends at (369,240), right beside the first stroke's point (370,240), so the two branches join.
inline constexpr ScreenPoint kNelson2[] = {{346, 253}, {356, 250}, {369, 240}};
inline constexpr Polyline kNelson[] = {kNelson1, kNelson2};

inline constexpr ScreenPoint kNiagara1[] = {{481, 345}, {485, 341}};
inline constexpr Polyline kNiagara[] = {kNiagara1};
// The three accents fan out from (484,345), to the right of the river's own line: one down, one
// across and one diagonally.
inline constexpr ScreenPoint kNiagaraAccent1[] = {{484, 345}, {484, 349}};
inline constexpr ScreenPoint kNiagaraAccent2[] = {{484, 345}, {488, 345}};
inline constexpr ScreenPoint kNiagaraAccent3[] = {{484, 345}, {490, 351}};
inline constexpr Polyline kNiagaraAccents[] = {kNiagaraAccent1, kNiagaraAccent2, kNiagaraAccent3};

inline constexpr ScreenPoint kNorthSaskatchewan1[] = {{256, 277}, {266, 275}, {272, 273}, {276, 264},
                                                      {280, 263}, {296, 265}, {311, 270}, {323, 269}};
inline constexpr Polyline kNorthSaskatchewan[] = {kNorthSaskatchewan1};

inline constexpr ScreenPoint kOttawa1[] = {{461, 306}, {471, 312}, {476, 315},
                                           {486, 318}, {490, 322}, {502, 319}};
inline constexpr Polyline kOttawa[] = {kOttawa1};

inline constexpr ScreenPoint kPeace1[] = {{258, 246}, {263, 246}, {268, 241}, {268, 235}, {274, 229},
                                          {277, 229}, {280, 227}, {280, 223}, {288, 222}, {296, 227}};
inline constexpr Polyline kPeace[] = {kPeace1};

inline constexpr ScreenPoint kRed1[] = {{366, 299}, {368, 320}};
inline constexpr Polyline kRed[] = {kRed1};

// The south branch continued down to the main river's mouth.
inline constexpr ScreenPoint kSaskatchewan2[] = {{260, 291}, {277, 300}, {292, 299}, {295, 295},
                                                 {307, 297}, {314, 288}, {315, 277}, {323, 269},
                                                 {335, 267}, {345, 271}, {353, 271}};
// Reuses the north branch's points, so a change to kNorthSaskatchewan1 moves this river too. Both
// strokes pass through (323,269), where the branches meet.
inline constexpr Polyline kSaskatchewan[] = {kNorthSaskatchewan1, kSaskatchewan2};

inline constexpr ScreenPoint kSevern1[] = {{383, 270}, {386, 270}, {399, 257}, {401, 247}, {403, 240}};
inline constexpr Polyline kSevern[] = {kSevern1};

inline constexpr ScreenPoint kSlave1[] = {{296, 207}, {297, 217}, {296, 225}};
inline constexpr Polyline kSlave[] = {kSlave1};

// The same eight points open kSaskatchewan2, which then runs on to (353,271). The copies are
// separate, so a moved point has to be changed in both.
inline constexpr ScreenPoint kSouthSaskatchewan1[] = {{260, 291}, {277, 300}, {292, 299}, {295, 295},
                                                      {307, 297}, {314, 288}, {315, 277}, {323, 269}};
inline constexpr Polyline kSouthSaskatchewan[] = {kSouthSaskatchewan1};

// From Lac Saint-Jean past Chicoutimi to the St. Lawrence at Tadoussac, and
// its headstream, the Peribonka, down into the lake from the north.
inline constexpr ScreenPoint kSaguenay1[] = {{509, 284}, {512, 284}, {515, 284}, {519, 283}};
inline constexpr ScreenPoint kSaguenay2[] = {{504, 265}, {507, 273}, {507, 282}};
inline constexpr Polyline kSaguenay[] = {kSaguenay1, kSaguenay2};

inline constexpr ScreenPoint kStJohn1[] = {{532, 292}, {537, 294}, {542, 299}, {547, 299}, {549, 302}};
inline constexpr Polyline kStJohn[] = {kStJohn1};

inline constexpr ScreenPoint kStLawrence1[] = {{497, 328}, {506, 313}};
inline constexpr Polyline kStLawrence[] = {kStLawrence1};

// Closing segments.
inline constexpr Segment kArcticClosers[] = {{{423, 174}, {639, 174}}, {{108, 151}, {0, 151}}, {{397, 169}, {406, 169}}};
// Lies one row below the Arctic's line on row 174. The Arctic is filled from above its line and
// the Atlantic from below this one.
inline constexpr Segment kAtlanticClosers[] = {{{504, 175}, {639, 175}}};
inline constexpr Segment kCabotClosers[] = {{{575, 293}, {578, 290}}};
// The first, second and fourth segments share end points and form one chain from (397,92) up to
// (446,63); the third closes the opposite side, with the seed (450,85) between them.
inline constexpr Segment kDavisClosers[] = {
    {{397, 77}, {415, 63}}, {{415, 63}, {446, 63}}, {{487, 158}, {547, 134}}, {{397, 77}, {397, 92}}};
inline constexpr Segment kGulfClosers[] = {
    {{557, 249}, {571, 249}}, {{543, 267}, {543, 259}}, {{546, 278}, {571, 278}}, {{575, 273}, {575, 266}}};
// The second segment is also the James Bay closer. Hudson Bay is seeded above row 246, at
// (416,210), and James Bay below it, at (448,255), so a change to the line affects both.
inline constexpr Segment kHudsonBayClosers[] = {{{399, 176}, {437, 188}}, {{434, 246}, {452, 246}}};
// The seed (453,168) lies between these two upright lines, at columns 440 and 477.
inline constexpr Segment kHudsonStraitClosers[] = {{{440, 162}, {440, 178}}, {{477, 169}, {477, 175}}};
inline constexpr Segment kJamesClosers[] = {{{434, 246}, {452, 246}}};
// The second segment shuts the lake off at its western strait; both passes
// draw the same line, so painting back leaves nothing behind.
inline constexpr Segment kHuronClosers[] = {{{440, 323}, {441, 323}}, {{441, 329}, {449, 331}}};
// The same two-pixel line is the first of Huron's closers, since it parts the two lakes. Keep the
// two copies equal.
inline constexpr Segment kSuperiorClosers[] = {{{440, 323}, {441, 323}}};
inline constexpr Segment kNorthumberlandClosers[] = {{{550, 280}, {553, 280}}, {{568, 281}, {571, 281}}};
inline constexpr Segment kPacificClosers[] = {{{81, 142}, {0, 142}}, {{198, 346}, {198, 365}}};
// Painting back stops one pixel short, so (198,365) stays black.
inline constexpr Segment kPacificRestoreClosers[] = {{{81, 142}, {0, 142}}, {{198, 346}, {198, 364}}};
// Neighbouring straits share closers: the second segment here is Georgia's first, and Georgia's
// second is Juan de Fuca's first. Moving one line means changing it in both lists.
inline constexpr Segment kQueenCharlotteClosers[] = {{{207, 269}, {212, 268}}, {{213, 278}, {217, 276}}};
// Stops the river's fill at column 541. The seed (533,268) is to the left of it, while the gulf is
// seeded to the right of its own line at column 543.
inline constexpr Segment kStLawrenceClosers[] = {{{541, 261}, {541, 267}}};
// The seed (567,234) lies between rows 220 and 249. The gulf's first closer is on the same row
// 249, with its seed below it.
inline constexpr Segment kBelleIsleClosers[] = {{{553, 249}, {571, 249}}, {{568, 220}, {576, 220}}};
inline constexpr Segment kGeorgiaClosers[] = {{{213, 278}, {217, 276}}, {{220, 295}, {222, 295}}};
inline constexpr Segment kJuanDeFucaClosers[] = {{{220, 295}, {222, 295}}, {{208, 297}, {213, 293}}};
inline constexpr Segment kUngavaClosers[] = {{{477, 176}, {501, 176}}};

}  // namespace waterway_data

// Indexed like waterwayNames.
inline constexpr std::array<WaterwayShape, kWaterwayCount> waterwayShapes = [] {
    using namespace waterway_data;
    // These helpers set only the named parts and leave the rest empty, so each yields exactly one
    // kind: River, EnclosedWater or ClosedOffWater.
    auto river = [](std::span<const Polyline> strokes) { return WaterwayShape{.strokes = strokes}; };
    auto lake = [](ScreenPoint seed) { return WaterwayShape{.fillSeed = seed}; };
    auto closedOff = [](std::span<const Segment> closers, ScreenPoint seed) {
        return WaterwayShape{.closingSegments = closers, .fillSeed = seed};
    };
    // Every entry starts empty and is then assigned by index. Since this runs at compile time, an
    // index past the end fails to compile, but a skipped index does not: it would stay None.
    std::array<WaterwayShape, kWaterwayCount> shapes{};
    shapes[0] = river(kAlbany);
    shapes[1] = closedOff(kArcticClosers, {120, 60});
    // Has to follow the line above, which replaces the whole entry and would clear this field.
    // Highlighting fills from row 60 and painting back from row 70, both above the closing line on
    // row 151.
    shapes[1].restoreFillSeed = ScreenPoint{120, 70};
    shapes[2] = river(kAssiniboine);
    shapes[3] = river(kAthabaska);
    shapes[4] = closedOff(kAtlanticClosers, {600, 360});
    shapes[5] = river(kBow);
    shapes[6] = closedOff(kCabotClosers, {574, 291});
    shapes[7] = river(kChurchill);
    shapes[8] = river(kColumbia);
    shapes[9] = closedOff(kDavisClosers, {450, 85});
    shapes[10] = river(kFraser);
    shapes[11] = lake({275, 154});
    shapes[12] = lake({294, 198});
    shapes[13] = closedOff(kGulfClosers, {560, 260});
    shapes[14] = closedOff(kHudsonBayClosers, {416, 210});
    shapes[15] = closedOff(kHudsonStraitClosers, {453, 168});
    shapes[16] = closedOff(kJamesClosers, {448, 255});
    shapes[17] = river(kLaird);
    shapes[18] = lake({309, 221});
    shapes[19] = lake({474, 350});
    shapes[20] = closedOff(kHuronClosers, {456, 330});
    shapes[21] = lake({355, 293});
    shapes[22] = lake({422, 301});
    shapes[23] = lake({383, 308});
    shapes[24] = lake({490, 336});
    shapes[25] = lake({477, 337});
    shapes[26] = closedOff(kSuperiorClosers, {424, 314});
    shapes[27] = lake({362, 287});
    shapes[28] = lake({349, 278});
    shapes[29] = river(kMackenzie);
    shapes[30] = river(kNelson);
    // The only entry with accent strokes, so it is written out instead of using a helper.
    shapes[31] = WaterwayShape{.strokes = kNiagara, .accentStrokes = kNiagaraAccents};
    shapes[32] = river(kNorthSaskatchewan);
    shapes[33] = closedOff(kNorthumberlandClosers, {560, 285});
    shapes[34] = river(kOttawa);
    shapes[35] = closedOff(kPacificClosers, {137, 306});
    // A set list replaces the highlight closers as a whole rather than adding to them, which is
    // why kPacificRestoreClosers repeats the unchanged first segment.
    shapes[35].restoreClosingSegments = std::span<const Segment>(kPacificRestoreClosers);
    shapes[36] = river(kPeace);
    shapes[37] = closedOff(kQueenCharlotteClosers, {212, 272});
    shapes[38] = river(kRed);
    shapes[39] = lake({338, 238});
    shapes[40] = river(kSaguenay);
    shapes[41] = river(kSaskatchewan);
    shapes[42] = river(kSevern);
    shapes[43] = river(kSlave);
    shapes[44] = river(kSouthSaskatchewan);
    shapes[45] = river(kStJohn);
    // The only entry with both strokes and a fill: the upper river is a single line from (497,328)
    // to (506,313), and the wider part is filled from the seed.
    shapes[46] = WaterwayShape{.strokes = kStLawrence, .closingSegments = kStLawrenceClosers, .fillSeed = ScreenPoint{533, 268}};
    shapes[47] = closedOff(kBelleIsleClosers, {567, 234});
    shapes[48] = closedOff(kGeorgiaClosers, {220, 286});
    shapes[49] = closedOff(kJuanDeFucaClosers, {218, 298});
    shapes[50] = closedOff(kUngavaClosers, {487, 183});
    return shapes;
}();

// The index of the waterway with exactly this name; none for any other text.
constexpr std::optional<int> waterwayIndexOf(std::string_view name) {
    // The names are distinct, so the first match is the only one: "red river" gives 38. Case and
    // spacing count, so "Red River" finds nothing, and neither does empty text. Callers have to
    // clean up typed input beforehand.
    for (int i = 0; i < kWaterwayCount; ++i)
        if (waterwayNames[static_cast<std::size_t>(i)] == name) return i;
    return std::nullopt;
}
