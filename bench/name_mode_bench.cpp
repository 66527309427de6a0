// SPDX-License-Identifier: LGPL-3.0-or-later
// One whole name-mode turn without its pauses (which take no time in the
// headless backend): pick, prompt, highlight, read the line, verdict, restore.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "modes/name_mode.h"
#include "platform/backends/headless_backend.h"
#include "platform/system/data_files.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "state/quiz_state.h"

namespace {

void nameModeTurn(benchmark::State& state, std::string_view waterway, bool rightAnswer) {
    requireMapPicture();
    HeadlessBackend& headless = *openHeadlessScreen();
    drawMapPicture();  // the real map, from the working directory or the build tree
    const int index = waterwayIndexOf(waterway).value();
    const std::string answer = rightAnswer ? std::string(waterway) + "\n" : "wrong\nk";
    const auto keys = parseKeyScript(answer);
    for (auto _ : state) {
        state.PauseTiming();
        headless.appendKeys(keys);
        quizState().currentWaterway = static_cast<std::int16_t>(index);
        quizState().keepCurrent = true;
        state.ResumeTiming();
        benchmark::DoNotOptimize(playNameTurn());
    }
    closegraph();
    installDisplayBackend(nullptr);
}

BENCHMARK_CAPTURE(nameModeTurn, pacific_ocean_right, "pacific ocean", true);
BENCHMARK_CAPTURE(nameModeTurn, arctic_ocean_wrong, "arctic ocean", false);
BENCHMARK_CAPTURE(nameModeTurn, atlantic_ocean_right, "atlantic ocean", true);
BENCHMARK_CAPTURE(nameModeTurn, lake_erie_right, "lake erie", true);

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Every waterway's turn, a wrong answer each (the verdict with the key
// prompt, the longer turn), in rounds: the counters give the median CPU
// time of the slowest waterway's turn and of the quickest, and which, and
// the slowest against a memcpy of one whole frame timed in the same rounds.
void nameModeTurnEveryWaterway(benchmark::State& state) {
    requireMapPicture();
    HeadlessBackend& headless = *openHeadlessScreen();
    drawMapPicture();
    const auto keys = parseKeyScript("wrong\nk");
    std::vector<std::vector<double>> times(kWaterwayCount);
    std::vector<double> frameCopies;
    Framebuffer copy{};
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            const double start = threadCpuMicroseconds();
            std::memcpy(copy.data(), screenPixels().data(), copy.size());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
            frameCopies.push_back(threadCpuMicroseconds() - start);
        }
        for (int index = 0; index < kWaterwayCount; ++index) {
            headless.appendKeys(keys);
            quizState().currentWaterway = static_cast<std::int16_t>(index);
            quizState().keepCurrent = true;
            const double start = threadCpuMicroseconds();
            benchmark::DoNotOptimize(playNameTurn());
            times[static_cast<std::size_t>(index)].push_back(threadCpuMicroseconds() - start);
        }
    }
    int worst = 0;
    int best = 0;
    std::vector<double> medians;
    for (auto& t : times) {
        std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
        medians.push_back(t[t.size() / 2]);
    }
    for (int i = 0; i < kWaterwayCount; ++i) {
        if (medians[i] > medians[worst]) worst = i;
        if (medians[i] < medians[best]) best = i;
    }
    state.counters["worst_turn_cpu_us"] = medians[worst];
    state.counters["worst_waterway"] = worst;
    state.counters["quickest_turn_cpu_us"] = medians[best];
    state.counters["quickest_waterway"] = best;
    std::nth_element(frameCopies.begin(), frameCopies.begin() + static_cast<std::ptrdiff_t>(frameCopies.size() / 2),
                     frameCopies.end());
    const double frameCopy = frameCopies[frameCopies.size() / 2];
    state.counters["frame_memcpy_cpu_us"] = frameCopy;
    state.counters["worst_turn_x_frame_memcpy"] = medians[worst] / frameCopy;
    closegraph();
    installDisplayBackend(nullptr);
}
BENCHMARK(nameModeTurnEveryWaterway)->Iterations(41)->Unit(benchmark::kMillisecond);

}  // namespace
