// Flood fill against OpenCV's on the same picture, and the cost of turning a
// frame of palette indices into displayable pixels.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/backends/headless_backend.h"
#include "platform/display_backend.h"
#include "platform/graphics.h"

#ifdef KORVANDA_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

// A white screen with a black frame and a grid of black obstacles: one
// 4-connected white region of a little over 300,000 pixels.
Framebuffer fillTestPicture() {
    openHeadlessScreen();
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, 639, 479);
    setcolor(0);
    rectangle(0, 0, 639, 479);
    for (int y = 20; y < 470; y += 40)
        for (int x = 20; x < 630; x += 40) line(x, y, x + 12, y + 9);
    return screenPixels();
}

int regionSize(const Framebuffer& before, const Framebuffer& after) {
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    return changed;
}

void BM_FloodFillOurs(benchmark::State& state) {
    const Framebuffer picture = fillTestPicture();
    for (auto _ : state) {
        state.PauseTiming();
        const auto block = encodeStoredImage(kScreenWidth, kScreenHeight - 1, picture);
        putimage(0, 0, block, COPY_PUT);
        state.ResumeTiming();
        setfillstyle(SOLID_FILL, 14);
        floodfill(320, 240, 0);
        benchmark::DoNotOptimize(screenPixels().data());
    }
    state.counters["pixels"] = regionSize(picture, screenPixels());
    closegraph();
}
BENCHMARK(BM_FloodFillOurs);

#ifdef KORVANDA_HAVE_OPENCV
void BM_FloodFillOpenCv(benchmark::State& state) {
    Framebuffer picture = fillTestPicture();
    closegraph();
    cv::Mat original(kScreenHeight, kScreenWidth, CV_8UC1, picture.data());
    cv::Mat image;
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        original.copyTo(image);
        state.ResumeTiming();
        filled = cv::floodFill(image, cv::Point(320, 240), cv::Scalar(14), nullptr, cv::Scalar(0), cv::Scalar(0), 4);
        benchmark::DoNotOptimize(image.data);
    }
    state.counters["pixels"] = filled;
}
BENCHMARK(BM_FloodFillOpenCv);
#endif

void BM_ConvertFrameToArgb(benchmark::State& state) {
    Framebuffer frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7 % 16);
    std::vector<std::uint32_t> out(frame.size());
    for (auto _ : state) {
        convertFrameToArgb(frame, kDefaultPalette, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ConvertFrameToArgb);

}  // namespace
