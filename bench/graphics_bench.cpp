// SPDX-License-Identifier: LGPL-3.0-or-later
// Flood fill against OpenCV's on the same regions, and the cost of turning a
// frame of palette indices into displayable pixels.
//
// The fill regions are the highlights of the largest waters on the committed
// map picture (read from the data directory, as the program reads it) and a
// synthetic region of about 300,000 pixels. Each benchmark iteration fills
// the same region with our floodfill and with OpenCV's cv::floodFill
// (4-connected) in both forms that give the same pixels: the plain one,
// which fills the seed's colour, and one whose mask holds the black border,
// which stops at black like ours. That mask has to be made from the screen
// for each fill, so its time counts, counted two ways: as a caller builds
// it (opencv_mask: only the part over the image, since cv::floodFill sets
// the mask's one-pixel frame itself, which the bench checks), and with the
// whole mask cleared first as well (opencv_cleared_mask). The fill alone is
// reported too (opencv_mask_fill). Our fill is timed afresh (ours), with
// nothing kept from the fill before, and again on the same picture
// (ours_again), where it checks and uses the region the fill before kept,
// as the program's second fill of a water, its restore, does. The rounds
// are interleaved and the counters report the medians of each and their
// ratios, all from one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "platform/backends/headless_backend.h"
#include "platform/graphics/colours.h"
#include "platform/present/display_backend.h"
#include "platform/present/frame_conversion.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/stored_image.h"
#include "screenkit/screenkit.h"

#include <cstring>

#ifdef KORVANDA_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

struct FillRegion {
    Framebuffer picture;  // the screen just before the fill
    ScreenPoint seed;
};

// A white screen with a black frame and a grid of black obstacles: one
// 4-connected white region of a little over 300,000 pixels.
FillRegion syntheticRegion() {
    openHeadlessScreen();
    setfillstyle(SOLID_FILL, colour::White);
    bar(0, 0, 639, 479);
    setcolor(colour::Black);
    rectangle(0, 0, 639, 479);
    for (int y = 20; y < 470; y += 40)
        for (int x = 20; x < 630; x += 40) line(x, y, x + 12, y + 9);
    FillRegion region{screenPixels(), {320, 240}};
    closegraph();
    installDisplayBackend(nullptr);
    return region;
}

// The committed map with a water's closing lines drawn, as the highlight
// draws them before it fills.
FillRegion mapRegion(std::string_view name) {
    requireMapPicture();
    openHeadlessScreen();
    drawMapPicture();
    const WaterwayShape& shape = waterwayShapes[static_cast<std::size_t>(waterwayIndexOf(name).value())];
    if (!shape.fillSeed) benchmarkFailed("the water has no fill seed");
    setcolor(colour::Black);
    for (const Segment& s : shape.closingSegments) line(s.from.x, s.from.y, s.to.x, s.to.y);
    FillRegion region{screenPixels(), *shape.fillSeed};
    closegraph();
    installDisplayBackend(nullptr);
    return region;
}

int changedPixels(const Framebuffer& before, const Framebuffer& after) {
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    return changed;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

template <typename Work>
double microseconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void fillRegion(benchmark::State& state, const FillRegion& region) {
    constexpr int kFill = colour::Yellow;
    openHeadlessScreen();
    const auto block = encodeStoredImage(kScreenWidth, kScreenHeight, region.picture);
    std::vector<double> ours;
    std::vector<double> oursAgain;
    Framebuffer filledAfresh{};
#ifdef KORVANDA_HAVE_OPENCV
    std::vector<double> openCv;
    std::vector<double> openCvMask;
    std::vector<double> openCvMaskFill;
    std::vector<double> openCvClearedMask;
    Framebuffer source = region.picture;
    const cv::Mat original(kScreenHeight, kScreenWidth, CV_8UC1, source.data());
    cv::Mat image;
    // The border as the mask: OpenCV's mask has a one-pixel frame around the image.
    cv::Mat mask(kScreenHeight + 2, kScreenWidth + 2, CV_8UC1, cv::Scalar(0));
    cv::Mat inner = mask(cv::Rect(1, 1, kScreenWidth, kScreenHeight));
    auto buildInner = [&] { cv::compare(image, cv::Scalar(colour::Black), inner, cv::CMP_EQ); };
    auto clearAndBuild = [&] {
        mask.setTo(cv::Scalar(1));
        buildInner();
    };
    const cv::Point seed(region.seed.x, region.seed.y);
    auto maskFill = [&] {
        cv::floodFill(image, mask, seed, cv::Scalar(kFill), nullptr, cv::Scalar(255), cv::Scalar(255),
                      4 | cv::FLOODFILL_FIXED_RANGE);
    };
    // A mask whose frame is left clear: the fill must set the frame itself,
    // or a caller would have to build the whole mask after all.
    {
        original.copyTo(image);
        buildInner();
        maskFill();
        const bool framed = cv::countNonZero(mask.row(0)) == mask.cols &&
                            cv::countNonZero(mask.row(mask.rows - 1)) == mask.cols &&
                            cv::countNonZero(mask.col(0)) == mask.rows &&
                            cv::countNonZero(mask.col(mask.cols - 1)) == mask.rows;
        if (!framed) benchmarkFailed("cv::floodFill left the mask's frame as it was");
    }
    Framebuffer viaOpenCv{};
    Framebuffer viaOpenCvMask{};
    Framebuffer viaOpenCvClearedMask{};
#endif
    for (auto _ : state) {
        putimage(0, 0, block, COPY_PUT);
        forgetLastFill();
        auto fill = [&] {
            setfillstyle(SOLID_FILL, kFill);
            floodfill(region.seed.x, region.seed.y, colour::Black);
        };
        const double t = microseconds(fill);
        benchmark::DoNotOptimize(screenPixels().data());
        ours.push_back(t);
        state.SetIterationTime(t / 1e6);
        filledAfresh = screenPixels();
        putimage(0, 0, block, COPY_PUT);
        oursAgain.push_back(microseconds(fill));
        benchmark::DoNotOptimize(screenPixels().data());
#ifdef KORVANDA_HAVE_OPENCV
        original.copyTo(image);
        openCv.push_back(microseconds([&] {
            cv::floodFill(image, seed, cv::Scalar(kFill), nullptr, cv::Scalar(0), cv::Scalar(0), 4);
        }));
        benchmark::DoNotOptimize(image.data);
        std::copy(image.data, image.data + viaOpenCv.size(), viaOpenCv.begin());
        // The caller's way: only the part over the image is built.
        original.copyTo(image);
        const double building = microseconds(buildInner);
        const double filling = microseconds(maskFill);
        openCvMask.push_back(building + filling);
        openCvMaskFill.push_back(filling);
        benchmark::DoNotOptimize(image.data);
        std::copy(image.data, image.data + viaOpenCvMask.size(), viaOpenCvMask.begin());
        // The whole mask cleared first, then built.
        original.copyTo(image);
        const double clearing = microseconds(clearAndBuild);
        openCvClearedMask.push_back(clearing + microseconds(maskFill));
        benchmark::DoNotOptimize(image.data);
        std::copy(image.data, image.data + viaOpenCvClearedMask.size(), viaOpenCvClearedMask.begin());
#endif
    }
    const Framebuffer filled = screenPixels();
    if (filled != filledAfresh) benchmarkFailed("the fill again filled other pixels");
    state.counters["pixels"] = changedPixels(region.picture, filled);
    state.counters["ours_us"] = median(ours);
    state.counters["ours_again_us"] = median(oursAgain);
#ifdef KORVANDA_HAVE_OPENCV
    // The comparison only stands if all of them fill exactly the same pixels.
    if (viaOpenCv != filled || viaOpenCvMask != filled || viaOpenCvClearedMask != filled)
        benchmarkFailed("OpenCV filled other pixels");
    state.counters["opencv_us"] = median(openCv);
    state.counters["opencv_mask_us"] = median(openCvMask);
    state.counters["opencv_cleared_mask_us"] = median(openCvClearedMask);
    state.counters["opencv_mask_fill_us"] = median(openCvMaskFill);
    state.counters["x_vs_opencv_mask_fill"] = median(openCvMaskFill) / median(ours);
    state.counters["x_vs_opencv"] = median(openCv) / median(ours);
    state.counters["x_vs_opencv_mask"] = median(openCvMask) / median(ours);
    state.counters["x_vs_opencv_cleared_mask"] = median(openCvClearedMask) / median(ours);
    state.counters["again_x_vs_opencv_mask"] = median(openCvMask) / median(oursAgain);
#endif
    closegraph();
    installDisplayBackend(nullptr);
}

void BM_FloodFill(benchmark::State& state, std::string_view water) {
    static const FillRegion synthetic = syntheticRegion();
    if (water.empty()) fillRegion(state, synthetic);
    else fillRegion(state, mapRegion(water));
}
BENCHMARK_CAPTURE(BM_FloodFill, arctic_ocean, std::string_view("arctic ocean"))->Iterations(301)->UseManualTime();
BENCHMARK_CAPTURE(BM_FloodFill, atlantic_ocean, std::string_view("atlantic ocean"))->Iterations(301)->UseManualTime();
BENCHMARK_CAPTURE(BM_FloodFill, pacific_ocean, std::string_view("pacific ocean"))->Iterations(301)->UseManualTime();
BENCHMARK_CAPTURE(BM_FloodFill, synthetic, std::string_view())->Iterations(301)->UseManualTime();

// Clearing the message panel as a verdict leaves it (a line of the small
// font at size 7 and one of the default font), against memsets of the
// panel's 638x90 pixels inside its frame, interleaved in one run: the whole
// clear (frame and fill) and the fill alone, against one memset of as many
// bytes (memset) and against a memset of each of the panel's rows in a
// frame of the screen's size (memset_rows).
void BM_MessagePanelClear(benchmark::State& state) {
    constexpr int kPanelTop = 386, kPanelRows = 90, kPanelLeft = 1, kPanelWidth = 638;
    openHeadlessScreen();
    clearviewport();
    std::vector<std::uint8_t> target(static_cast<std::size_t>(kPanelRows * kPanelWidth));
    alignas(64) static Framebuffer frame{};
    std::vector<double> clears;
    std::vector<double> fills;
    std::vector<double> memsets;
    std::vector<double> rowMemsets;
    auto drawVerdict = [] {
        settextstyle(SMALL_FONT, HORIZ_DIR, 7);
        setcolor(colour::LightBlue);
        outtextxy(5, 400, "WRONG:The waterway is north saskatchewan river");
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        setcolor(colour::LightCyan);
        outtextxy(100, 430, "Input is MISSPELLED or it is NOT A waterway.");
    };
    int round = 0;
    for (auto _ : state) {
        drawVerdict();
        const double clear = microseconds([] { clearMessagePanel(); });
        benchmark::DoNotOptimize(screenPixels().data());
        drawVerdict();
        setcolor(colour::LightGrey);
        rectangle(0, 385, 639, 476);
        const double fill = microseconds([] {
            setfillstyle(SOLID_FILL, colour::Black);
            floodfill(5, 390, colour::LightGrey);
        });
        benchmark::DoNotOptimize(screenPixels().data());
        const int value = ++round & 15;
        const double set = microseconds([&] { std::memset(target.data(), value, target.size()); });
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        const double setRows = microseconds([&] {
            for (int y = kPanelTop; y < kPanelTop + kPanelRows; ++y)
                std::memset(frame.data() + y * kScreenWidth + kPanelLeft, value, kPanelWidth);
        });
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        clears.push_back(clear);
        fills.push_back(fill);
        memsets.push_back(set);
        rowMemsets.push_back(setRows);
        state.SetIterationTime(clear / 1e6);
    }
    state.counters["clear_us"] = median(clears);
    state.counters["fill_us"] = median(fills);
    state.counters["memset_us"] = median(memsets);
    state.counters["memset_rows_us"] = median(rowMemsets);
    state.counters["clear_x_memset"] = median(clears) / median(memsets);
    state.counters["fill_x_memset"] = median(fills) / median(memsets);
    state.counters["clear_x_memset_rows"] = median(clears) / median(rowMemsets);
    state.counters["fill_x_memset_rows"] = median(fills) / median(rowMemsets);
    closegraph();
    installDisplayBackend(nullptr);
}
BENCHMARK(BM_MessagePanelClear)->Iterations(2001)->UseManualTime();

Framebuffer conversionTestFrame() {
    Framebuffer frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7 % 16);
    return frame;
}

void BM_ConvertFrameToArgb(benchmark::State& state) {
    const Framebuffer frame = conversionTestFrame();
    std::vector<std::uint32_t> out(frame.size());
    for (auto _ : state) {
        convertFrameToArgb(frame, kDefaultPalette, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ConvertFrameToArgb)->Unit(benchmark::kMicrosecond);

// The same as a plain table lookup per pixel, for comparison.
void BM_ConvertFrameToArgbPlainLookup(benchmark::State& state) {
    const Framebuffer frame = conversionTestFrame();
    std::vector<std::uint32_t> out(frame.size());
    for (auto _ : state) {
        const ArgbLookup lookup = argbLookupOf(kDefaultPalette);
        for (std::size_t i = 0; i < frame.size(); ++i) out[i] = lookup[frame[i] & 15];
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ConvertFrameToArgbPlainLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
