// SPDX-License-Identifier: LGPL-3.0-or-later
// The map builder's last stage, run by build_map.sh.
//
//   mapbuilder --dump-lines OUT
//       writes every stroke, accent stroke, closing segment and seed of the
//       catalogue with the pixels the platform's line routine sets for it, so
//       the raster stage edits exactly the pixels the highlighter draws.
//   mapbuilder --check can.bgi
//       runs the map checks on a picture file and prints its figures;
//       --frames DIR also writes every entry's highlight as DIR/NN.png.
//   mapbuilder --raster RASTER --palette PALETTE --out can.bgi [--png PNG]
//       takes the raster stage's 640x365 palette indices, draws every river
//       stroke in black with the platform's line routine, encodes the five
//       strips, writes the header, and writes the file only when every map
//       check passes on it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/indexed_png.h"
#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "map/waterway_highlighter.h"
#include "mapbuilder/map_checks.h"
#include "mapbuilder/map_encoder.h"
#include "platform/backends/headless_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"

namespace {

constexpr int kRight = 640;   // strip blocks are `right` pixels wide
constexpr int kBottom = 364;  // five strips of s + 1 = 74 rows
constexpr int kStep = (kBottom + 1) / kMapStripCount;
constexpr int kRasterRows = kBottom + 1;

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "mapbuilder: " << message << "\n";
    std::exit(1);
}

void openScreen() {
    if (!openHeadlessScreen()) fail("no graphics screen");
}

std::string pointList(std::span<const ScreenPoint> points) {
    std::string out;
    for (ScreenPoint p : points) out += (out.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    return out;
}

void dumpLines(const std::string& path) {
    openScreen();
    std::ofstream out(path);
    auto item = [&](int i, const char* kind, std::span<const ScreenPoint> vertices, std::vector<ScreenPoint> pixels) {
        out << i << '\t' << waterwayNames[static_cast<std::size_t>(i)] << '\t' << kind << '\t' << pointList(vertices) << '\t'
            << pointList(pixels) << '\n';
    };
    for (int i = 0; i < kWaterwayCount; ++i) {
        const WaterwayShape& s = waterwayShapes[static_cast<std::size_t>(i)];
        for (const Polyline& p : s.strokes) item(i, "stroke", p, map_checks::polylinePixels(p));
        for (const Polyline& p : s.accentStrokes) item(i, "accent", p, map_checks::polylinePixels(p));
        for (const Segment& g : s.closingSegments) {
            const ScreenPoint v[] = {g.from, g.to};
            item(i, "closer", v, map_checks::linePixels(g.from, g.to));
        }
        if (s.restoreClosingSegments)
            for (const Segment& g : *s.restoreClosingSegments) {
                const ScreenPoint v[] = {g.from, g.to};
                item(i, "rcloser", v, map_checks::linePixels(g.from, g.to));
            }
        if (s.fillSeed) item(i, "seed", std::span(&*s.fillSeed, 1), {*s.fillSeed});
        if (s.restoreFillSeed) item(i, "rseed", std::span(&*s.restoreFillSeed, 1), {*s.restoreFillSeed});
    }
    // The score's box, its frame corner to corner: the raster stage keeps
    // the map out of it.
    const ScreenPoint box[] = {{map_checks::kCartoucheLeft, map_checks::kCartoucheTop},
                               {map_checks::kCartoucheRight, map_checks::kCartoucheBottom}};
    out << -1 << '\t' << "cartouche" << '\t' << "cartouche" << '\t' << pointList(box) << '\t' << '\n';
    if (!out) fail("cannot write " + path);
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

palettetype readPalette(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    palettetype p;
    p.size = kPaletteSize;
    std::vector<bool> seen(kPaletteSize, false);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        int index = 0, code = 0;
        if (!(fields >> index)) continue;
        if (!(fields >> code) || index < 0 || index >= kPaletteSize || code < 0 || code > 63)
            fail("bad palette line: " + line);
        p.colors[static_cast<std::size_t>(index)] = static_cast<std::int8_t>(code);
        seen[static_cast<std::size_t>(index)] = true;
    }
    for (int i = 0; i < kPaletteSize; ++i)
        if (!seen[static_cast<std::size_t>(i)]) fail("palette has no colour for index " + std::to_string(i));
    // The menu, list and farewell screens are drawn through this palette
    // once a mode has run; 9 and 12 are drawn there by no text (the title
    // screen's 9 comes before any map), so the map may show them darker red
    // and lighter blue for its own texts.
    for (int i : {0, 7, 10, 11, 14, 15})
        if (static_cast<std::uint8_t>(p.colors[static_cast<std::size_t>(i)]) != kDefaultPalette[static_cast<std::size_t>(i)])
            fail("palette index " + std::to_string(i) + " must keep its default colour");
    return p;
}

std::vector<std::uint8_t> buildPicture(const std::string& rasterPath, const palettetype& palette) {
    const std::vector<std::uint8_t> raster = readFile(rasterPath);
    if (raster.size() != static_cast<std::size_t>(kScreenWidth) * kRasterRows)
        fail(rasterPath + ": expected 640x365 bytes");

    // Rivers go on with the platform's own line routine, so the highlight's
    // yellow and the restore's black land on exactly these pixels.
    openScreen();
    clearviewport();
    for (int y = 0; y < kRasterRows; ++y)
        for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, raster[static_cast<std::size_t>(y * kScreenWidth + x)]);
    setcolor(0);
    for (const WaterwayShape& s : waterwayShapes)
        for (const Polyline& p : s.strokes)
            for (std::size_t k = 1; k < p.size(); ++k) line(p[k - 1].x, p[k - 1].y, p[k].x, p[k].y);
    // Five strips of s + 1 = 74 rows; the last one runs past the picture's
    // bottom into rows that are black on the screen.
    std::vector<std::uint8_t> file = map_encoder::encodeMapPictureFile(screenPixels(), palette, kRight, kBottom);
    if (file.size() != kMapPictureHeaderSize + kMapStripCount * imagesize(0, 0, kRight - 1, kStep))
        fail("map picture of unexpected size");
    return file;
}

// Runs every map check on the picture file and prints each entry's result
// and the figures the map is judged by; returns the number of failures.
int runChecks(const std::filesystem::path& candidate) {
    const auto results = map_checks::checkAllEntries([&] { drawMapPictureFrom(candidate); });
    int failed = 0;
    int besideLand = 0, contrasting = 0;
    double lowest = 0;
    std::string faintest;
    std::vector<std::pair<int, int>> painted;
    for (const auto& r : results) {
        std::cout << (r.faults.empty() ? "ok  " : "FAIL") << ' ' << r.index << ' '
                  << waterwayNames[static_cast<std::size_t>(r.index)] << ": paints " << r.pixelsPainted
                  << " px, yellow " << r.yellowPixels << (r.restoredExactly ? ", restored exactly" : "") << '\n';
        for (const auto& f : r.faults) std::cout << "       " << f << '\n';
        failed += !r.faults.empty();
        besideLand += r.riverPixelsBesideLand;
        contrasting += r.riverPixelsContrasting;
        if (r.riverPixelsBesideLand && (lowest == 0 || r.lowestContrast < lowest)) {
            lowest = r.lowestContrast;
            faintest = std::string(waterwayNames[static_cast<std::size_t>(r.index)]) + " at " + map_checks::pointText(r.faintestPixel);
        }
        painted.push_back({r.pixelsPainted, r.index});
    }
    // The picture as a whole, and name mode played over it.
    clearviewport();
    drawMapPictureFrom(candidate);
    const Framebuffer picture = screenPixels();
    const auto whole = map_checks::checkPicture(picture, map_checks::catalogueLines());
    const auto played = map_checks::nameModeFaults(picture);
    std::cout << "picture: " << (whole.faults.empty() ? "ok" : "FAIL") << '\n';
    for (const auto& f : whole.faults) std::cout << "       " << f << '\n';
    for (const auto& t : whole.texts) {
        char line[200];
        std::snprintf(line, sizeof line, "text %s: %.2f:1 against colour %d", std::string(t.what).c_str(), t.lowest, t.against);
        std::cout << line << '\n';
    }
    if (whole.scoreBox.found)
        std::cout << "score's box: " << map_checks::pointText({whole.scoreBox.left, whole.scoreBox.top}) << "-"
                  << map_checks::pointText({whole.scoreBox.right, whole.scoreBox.bottom}) << '\n';
    std::cout << "name mode through every entry: " << (played.empty() ? "ok" : "FAIL") << '\n';
    for (std::size_t k = 0; k < played.size() && k < 20; ++k) std::cout << "       " << played[k] << '\n';
    if (played.size() > 20) std::cout << "       ... " << played.size() - 20 << " more\n";

    char figures[160];
    std::snprintf(figures, sizeof figures, "highlighted river pixels beside land: %d, at 3:1 or more: %d (%.1f %%), lowest %.2f:1",
                  besideLand, contrasting, besideLand ? 100.0 * contrasting / besideLand : 100.0, lowest);
    std::cout << figures << " (" << faintest << ")\n";
    std::sort(painted.begin(), painted.end());
    std::cout << "smallest highlights (pixels painted):";
    for (std::size_t k = 0; k < 10; ++k)
        std::cout << (k ? ", " : " ") << waterwayNames[static_cast<std::size_t>(painted[k].second)] << ' ' << painted[k].first;
    std::cout << '\n';
    const int wholeFailed = (whole.faults.empty() ? 0 : 1) + (played.empty() ? 0 : 1);
    std::cout << (kWaterwayCount - failed) << " entries pass, " << failed << " fail; picture and name-mode checks "
              << (wholeFailed ? "fail" : "pass") << '\n';
    return failed + wholeFailed;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto option = [&](const std::string& name) -> std::string {
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == name) return args[i + 1];
        return {};
    };
    if (const std::string out = option("--dump-lines"); !out.empty()) {
        dumpLines(out);
        return 0;
    }
    if (const std::string check = option("--check"); !check.empty()) {
        openScreen();
        const int failed = runChecks(check);
        // Every entry's highlight as a frame to look at, when asked.
        if (const std::string dir = option("--frames"); !dir.empty()) {
            std::filesystem::create_directories(dir);
            for (int i = 0; i < kWaterwayCount; ++i) {
                clearviewport();
                drawMapPictureFrom(check);
                drawWaterway(i, DrawPass::Highlight);
                char file[32];
                std::snprintf(file, sizeof file, "/%02d.png", i);
                writeIndexedPng(dir + file, screenPixels(), currentPalette());
            }
        }
        return failed ? 1 : 0;
    }
    const std::string rasterPath = option("--raster"), palettePath = option("--palette"), outPath = option("--out");
    if (rasterPath.empty() || palettePath.empty() || outPath.empty()) {
        std::cerr << "usage: mapbuilder --dump-lines OUT\n"
                     "       mapbuilder --check can.bgi [--frames DIR]\n"
                     "       mapbuilder --raster RASTER --palette PALETTE --out can.bgi [--png PNG] [--force]\n";
        return 2;
    }
    const std::vector<std::uint8_t> file = buildPicture(rasterPath, readPalette(palettePath));
    const std::filesystem::path candidate = outPath + ".candidate";
    {
        std::ofstream out(candidate, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!out) fail("cannot write " + candidate.string());
    }
    const int failed = runChecks(candidate);
    if (const std::string png = option("--png"); !png.empty()) {
        clearviewport();
        drawMapPictureFrom(candidate);
        writeIndexedPng(png, screenPixels(), currentPalette());
    }
    const bool force = std::find(args.begin(), args.end(), "--force") != args.end();
    if (failed && !force) {
        std::cerr << "mapbuilder: map checks fail; " << outPath << " not written (candidate kept)\n";
        return 1;
    }
    std::filesystem::rename(candidate, outPath);
    return failed ? 1 : 0;
}
