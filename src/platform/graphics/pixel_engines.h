// SPDX-License-Identifier: LGPL-3.0-or-later
// The engines the flood fill and the frame conversion run in. The program
// always runs the fastest one its processor has; tests choose each one in
// turn, so that every engine is tested on every machine that can run it,
// and not only the one that machine would pick.
#pragma once

#include <string_view>
#include <vector>

enum class PixelEngine {
    Avx2,             // x86-64 processors with AVX2: blocks of 32 pixels
    BaselineVectors,  // the build's own vectors: SSE2 on x86-64, SIMD128 in WebAssembly
    Portable,         // plain C++, a byte at a time
};

// True when this processor can run `engine` (the baseline and the portable
// one always can; where the build has no vectors, the baseline vectors are
// the portable engine).
bool processorRuns(PixelEngine engine);
// What the program runs: AVX2 where the processor has it, else the baseline.
PixelEngine fastestPixelEngine();
// Every engine this processor runs, fastest first.
std::vector<PixelEngine> runnablePixelEngines();
std::string_view pixelEngineName(PixelEngine engine);
