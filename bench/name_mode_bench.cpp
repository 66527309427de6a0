// One whole name-mode turn without its pauses (which take no time in the
// headless backend): pick, prompt, highlight, read the line, verdict, restore.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench_support.h"
#include "map/map_picture.h"
#include "map/waterway_catalogue.h"
#include "modes/name_mode.h"
#include "platform/backends/headless_backend.h"
#include "platform/data_files.h"
#include "platform/display_backend.h"
#include "platform/graphics.h"
#include "shell/quiz_state.h"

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

}  // namespace
