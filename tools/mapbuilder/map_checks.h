// SPDX-License-Identifier: LGPL-3.0-or-later
// What the highlighter needs of the map picture, checked on the real screen:
// the picture painted by drawMapPicture and every waterway drawn by
// drawWaterway. The map builder runs these before it writes data/can.bgi and
// the map validator test runs them on the committed file; both link this
// library, one function per check.
//
// Needs the graphics screen open. Every check starts from a cleared screen
// with the picture painted on it.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "map/waterway_catalogue.h"
#include "platform/graphics/graphics.h"

namespace map_checks {

constexpr int kPictureBottom = 364;  // last row of the picture; rows below are black
constexpr std::uint8_t kBlack = 0, kLightBlue = 9, kLightRed = 12, kYellow = 14, kWhite = 15;
constexpr int kMinPainted = 20;  // the least a highlight may paint to be seen
constexpr int kMinFill = 30;     // the least a fill may cover, where its water allows
constexpr double kMinContrast = 3.0;      // graphical objects against what they stand on
constexpr double kMinTextContrast = 4.5;  // text against what it stands on

// The score line of name mode, drawn at (220,20) in the 8x8 font. Its widest
// text is "SCORE = -32768 NO. TRIED = -32768" (33 characters), once the
// 16-bit counts have wrapped; "SCORE = 32767 NO. TRIED = 32767" before.
constexpr int kScoreLeft = 220, kScoreTop = 20, kScoreRight = 220 + 33 * 8 - 1, kScoreBottom = 27;
inline bool inScoreBox(int x, int y) {
    return x >= kScoreLeft && x <= kScoreRight && y >= kScoreTop && y <= kScoreBottom;
}
// The score's box: white, a black frame, no larger than the score line and
// a margin of kScoreMargin round it, so no fill ever reaches the score line,
// the score line never cuts a shore, and it hides as little of the High
// Arctic as it can. The builder draws it; these are the frame's outer edges.
constexpr int kScoreMargin = 3;
constexpr int kCartoucheLeft = kScoreLeft - kScoreMargin - 1, kCartoucheTop = kScoreTop - kScoreMargin - 1;
constexpr int kCartoucheRight = kScoreRight + kScoreMargin + 1, kCartoucheBottom = kScoreBottom + kScoreMargin + 1;
inline bool inCartouche(int x, int y) {
    return x >= kCartoucheLeft && x <= kCartoucheRight && y >= kCartoucheTop && y <= kCartoucheBottom;
}

// ---- helpers the checks share (check_support.cpp)

inline std::uint8_t at(const Framebuffer& f, int x, int y) { return f[static_cast<std::size_t>(y * kScreenWidth + x)]; }
inline bool onScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }
inline const WaterwayShape& shape(int index) { return waterwayShapes[static_cast<std::size_t>(index)]; }

int indexOf(std::string_view name);
std::vector<ScreenPoint> seedsOf(int index);
bool sharesClosingSegment(int a, int b);
std::string pointText(ScreenPoint p);
std::string segmentText(const Segment& s);

// The pixels the platform's line routine sets for one straight line, found
// by drawing it over a blanked box and reading the box back. The screen and
// the drawing colour are left as they were.
std::vector<ScreenPoint> linePixels(ScreenPoint a, ScreenPoint b);
std::vector<ScreenPoint> polylinePixels(Polyline points);

// Which side of the line through a segment a point lies on (0: on it).
int sideOf(const Segment& s, double x, double y);

// Relative luminance of an EGA colour code (bits rgbRGB), as WCAG 2.1
// defines it, and the contrast ratio of two codes.
double luminance(std::uint8_t code);
double contrastRatio(std::uint8_t codeA, std::uint8_t codeB);
double indexContrast(const Palette& palette, std::uint8_t a, std::uint8_t b);

// Land is every colour of the picture but water, shores and rivers; yellow
// and light blue only ever come from a highlight.
bool isLand(std::uint8_t c);

// 8-connected pieces of a set of pixels.
int pieces(const std::vector<std::uint8_t>& mark);

// 4-connected (or, with diagonals, 8-connected) pieces of the picture's
// pixels that `take` accepts, each as its pixel list; pieces larger than
// `largest` are left out.
std::vector<std::vector<ScreenPoint>> regions(const Framebuffer& f, const std::function<bool(int, int)>& take,
                                              std::size_t largest, bool diagonals = false);

// Paints the picture the way a mode does: a cleared screen, then the map.
using PaintPicture = std::function<void()>;
Framebuffer freshPicture(const PaintPicture& paint);
void restoreScreen(const Framebuffer& f);

// Line pixels of the catalogue, found once with the platform's line routine.
struct CatalogueLines {
    std::vector<std::vector<std::vector<ScreenPoint>>> closerPixels;  // per entry, per closing segment
    std::vector<std::vector<ScreenPoint>> strokePixels;               // per entry, distinct
    std::vector<std::set<std::pair<int, int>>> drawnPixels;           // strokes and accents, per entry
    std::vector<std::uint8_t> riverPixel;                             // any stroke, per screen pixel
    std::vector<std::vector<std::pair<Segment, std::vector<ScreenPoint>>>> crossings;  // per entry
};
CatalogueLines catalogueLines();

// ---- tables the checks judge by (check_tables.cpp)

// Highlights that legitimately contain other entries' seeds: a whole ocean
// holds the straits and gulfs that open onto it.
struct Overlap {
    std::string_view outer;
    std::vector<std::string_view> inner;
};
const std::vector<Overlap>& expectedOverlaps();
bool overlapAllowed(int outer, int inner);

// Where a river stroke ends in a lake or the sea, the stroke's end touches
// that water: one of the end pixel's neighbours is in the water's fill.
struct RiverMouth {
    std::string_view river;
    ScreenPoint end;
    std::string_view water;
    std::string_view place;
};
const std::vector<RiverMouth>& riverMouths();

// Parts of a lake that its fill must reach: the basins and arms that the
// picture must keep joined to the lake (at the Narrows and the like).
struct LakePart {
    std::string_view water;
    ScreenPoint point;
    std::string_view what;
};
const std::vector<LakePart>& lakeParts();

// Islands that the picture must show as land of their own, in a land colour
// with a shore all round, however small the scale makes them.
struct Island {
    std::string_view name;
    ScreenPoint point;  // a pixel of it
    int minPixels;      // shore included
};
const std::vector<Island>& islands();

// A river that runs overland from one water to another: its strokes touch
// `from` at one end and `to` at the other (the river mouths' table says
// where), and some pixel between stands on land, touching neither; its
// accent strokes, if any, stand in `accentsIn`'s water without cutting
// channels into the shore.
struct Crossing {
    std::string_view river;
    std::string_view from, to;
    std::string_view accentsIn;
};
const std::vector<Crossing>& riverCrossings();

// Texts the map screens draw, each in its colour on what it stands on: the
// score line on the score's box, the modes' lines on the black panels below
// the picture. `box` is where the text's pixels can fall.
struct ScreenText {
    std::string_view what;
    std::uint8_t colour;
    ScreenPoint topLeft, bottomRight;
};
const std::vector<ScreenText>& mapScreenTexts();

// ---- each entry's highlight and restore (entry_checks.cpp)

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

// What one entry's checks look at: the picture, the highlight drawn on it,
// and the catalogue's line pixels; each check adds its figures and faults
// to the result.
struct EntryView {
    int entry;
    const Framebuffer& picture;
    const Framebuffer& lit;
    const CatalogueLines& lines;
};
void checkSeedsOnWater(const EntryView& v, EntryResult& r);
void checkCrossingsOnWater(const EntryView& v, EntryResult& r);
void checkLandUntouched(const EntryView& v, EntryResult& r);
void checkRiverContrast(const EntryView& v, EntryResult& r);
void checkHighlightWhole(const EntryView& v, EntryResult& r);
void checkNoPockets(const EntryView& v, EntryResult& r);
void checkPaintsEnough(const EntryView& v, EntryResult& r);
void checkSeedsReached(const EntryView& v, EntryResult& r);
void checkClosersHold(const EntryView& v, EntryResult& r);
void checkLakeFilledWhole(const EntryView& v, EntryResult& r);
// Restores the entry over the highlight on the screen and compares.
void checkRestore(const EntryView& v, EntryResult& r);

// Runs every check for one entry on the picture, which must be on the screen;
// leaves the picture on the screen.
EntryResult checkEntry(int i, const Framebuffer& picture, const CatalogueLines& lines);

// Runs every check for every entry on a freshly painted picture. The screen
// ends with the picture on it.
std::vector<EntryResult> checkAllEntries(const PaintPicture& paint);

// ---- the picture as a whole (picture_checks.cpp)

// Small things on the picture: land or water under kMinSpeck pixels that
// the catalogue does not need (no seed, closer or accent on it, no stroke
// through it).
constexpr std::size_t kMinSpeck = 4;
struct Speck {
    ScreenPoint at;
    int pixels = 0;
    bool water = false;
};

// A text of the map screens and its lowest contrast against the colours
// under it.
struct TextContrast {
    std::string_view what;
    double lowest = 0;
    std::uint8_t against = 0;  // the colour index it is lowest against
};

// The score's box as the picture draws it: the white rectangle round the
// score line and its black frame, and its pixels in the High Arctic's rows.
struct ScoreBox {
    int left = 0, top = 0, right = 0, bottom = 0;  // the frame's outer edges
    bool found = false;
};

// What the picture as a whole must give the quiz, beyond each entry on its own.
struct PictureResult {
    std::vector<int> faintLandColours;   // land colours under 3:1 against black
    std::vector<Speck> specks;
    std::vector<TextContrast> texts;
    ScoreBox scoreBox;
    std::vector<std::string> faults;
};

// Land colours of the picture that a black shore or river does not stand
// out on.
std::vector<int> landColoursFaintAgainstBlack(const Framebuffer& picture, const Palette& palette);
std::vector<Speck> specksOn(const Framebuffer& picture, const CatalogueLines& lines);
std::vector<TextContrast> textContrasts(const Framebuffer& picture, const Palette& palette);
ScoreBox scoreBoxOf(const Framebuffer& picture);

// The picture must be on the screen, and stays there.
void checkLandColours(const Framebuffer& picture, PictureResult& r);
void checkRiverMouths(const Framebuffer& picture, PictureResult& r);
void checkLakeParts(const Framebuffer& picture, PictureResult& r);
void checkIslands(const Framebuffer& picture, PictureResult& r);
void checkSpecks(const Framebuffer& picture, const CatalogueLines& lines, PictureResult& r);
void checkRiverCrossings(const Framebuffer& picture, const CatalogueLines& lines, PictureResult& r);
void checkTextContrasts(const Framebuffer& picture, PictureResult& r);
void checkScoreBoxSize(const Framebuffer& picture, PictureResult& r);

// The checks of the picture as a whole; the picture must be on the screen,
// and stays there.
PictureResult checkPicture(const Framebuffer& picture, const CatalogueLines& lines);

// Rows below the picture that are not black (the fills rely on them).
int rowsBelowNotBlack(const Framebuffer& picture);

// ---- name mode played over the map (name_mode_checks.cpp)

// Every entry highlighted, judged (the score line drawn at (220,20) as the
// mode draws it, after several verdicts and with counts that reach the
// widest text) and restored. Each highlight must equal the entry's
// highlight on a fresh picture, as find mode shows it, outside the score
// line's box; each Restore must give the picture back there; the score line
// must stand on white only and no pass may touch it. The picture must be on
// the screen, and is there again at the end.
std::vector<std::string> nameModeFaults(const Framebuffer& picture);

}  // namespace map_checks
