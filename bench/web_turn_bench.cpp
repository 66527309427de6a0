// SPDX-License-Identifier: LGPL-3.0-or-later
// One whole name-mode turn run headless, without pauses: the desktop figure
// the browser edition's turn is measured against (web/e2e/measure.mjs plays
// the same keys with the same start time in chromium). A turn: pick and
// highlight a waterway, read a two-letter wrong answer with its echo, show
// the verdict and the key prompt, take the key, paint the waterway back.
// With presenting, every wait also converts the frame to ARGB as the SDL
// window does before it uploads it (the upload itself is not timed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/backends/headless_backend.h"
#include "platform/present/frame_conversion.h"
#include "platform/graphics/graphics.h"
#include "replay/replay.h"

namespace {

// Turns played; each benchmark times kTimedTurns of them from its argument
// on (the first ones, and later ones once the code is warm in a browser).
constexpr int kTurns = 100;
constexpr int kTimedTurns = 50;
constexpr int kSeed = 4242;
// Key waits before the first turn's answer (title, menu) and in each turn
// (two letters, Enter, the prompt's key).
constexpr std::size_t kWaitsBeforeTurns = 2;
constexpr std::size_t kWaitsPerTurn = 4;

std::string turnScript() {
    std::string script = "x2";
    for (int turn = 0; turn < kTurns; ++turn) script += "zz\n ";
    return script + "end\n<esc>";
}

void BM_NameModeTurn(benchmark::State& state) {
    requireMapPicture();
    const std::vector<KeyPress> keys = parseKeyScript(turnScript());
    const bool presenting = state.range(1) != 0;
    ReplayOptions options;
    options.seed = kSeed;
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    for (auto _ : state) {
        std::vector<std::chrono::steady_clock::time_point> keyWaits;
        keyWaits.reserve(kWaitsBeforeTurns + kWaitsPerTurn * kTurns + 8);
        const ReplayResult result = runReplay(keys, options, [&](const CapturedFrame& frame) {
            if (frame.kind == FrameKind::Final) return;
            if (presenting) {
                convertFrameToArgb(frame.pixels, frame.palette, argb);
                benchmark::DoNotOptimize(argb.data());
            }
            if (frame.kind == FrameKind::Key) keyWaits.push_back(std::chrono::steady_clock::now());
        });
        const auto first = static_cast<std::size_t>(state.range(0));
        const std::size_t from = kWaitsBeforeTurns + kWaitsPerTurn * first;
        const std::size_t to = from + kWaitsPerTurn * kTimedTurns;
        if (result.status != 1 || keyWaits.size() <= to) {
            benchmarkFailed("the turns did not run");
        }
        const std::chrono::duration<double> turns = keyWaits[to] - keyWaits[from];
        state.SetIterationTime(turns.count() / kTimedTurns);
    }
}
// A fixed count: each run costs far more real time than the turns it times.
BENCHMARK(BM_NameModeTurn)
    ->ArgsProduct({{0, kTimedTurns}, {0, 1}})
    ->ArgNames({"from", "presenting"})
    ->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
