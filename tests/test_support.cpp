// SPDX-License-Identifier: LGPL-3.0-or-later
#include "test_support.h"

ReplayRun replay(std::string_view keys, ReplayOptions options) {
    // Overrides the caller's value, so frames are kept whichever options come in.
    options.keepFrames = true;
    testing::internal::CaptureStdout();
    ReplayRun run{runReplay(parseKeyScript(keys), options), {}};
    run.out = testing::internal::GetCapturedStdout();
    return run;
}

ReplayRun replay(std::string_view keys, std::int64_t seed) {
    ReplayOptions options;
    options.seed = seed;
    // Passing a ReplayOptions selects the overload above, so this does not call itself.
    return replay(keys, options);
}

ReplayResult quietReplay(const std::vector<KeyPress>& keys, std::int64_t seed, const ReplayFrameSink& sink) {
    ReplayOptions options;
    options.seed = seed;
    testing::internal::CaptureStdout();
    ReplayResult result = runReplay(keys, options, sink);
    // Ends the capture and drops its text; left open, it would make the next CaptureStdout fail.
    testing::internal::GetCapturedStdout();
    return result;
}

int countIn(const Framebuffer& pixels, int colour, int left, int top, int right, int bottom) {
    int count = 0;
    // Nothing is clipped, so the rectangle must lie inside the frame; bottom above top counts 0.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) count += pixels[static_cast<std::size_t>(y * kScreenWidth + x)] == colour;
    return count;
}
