// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/graphics/pixel_engines.h"

namespace {

// Asks the processor once whether it has AVX2 and answers from that one result, so the
// single-engine test, the fastest choice and the runnable list agree. A build for another
// processor or compiler gets false, which makes the baseline vectors the fastest.
bool haveAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool have = [] {
        __builtin_cpu_init();  // may be asked before main, by a test's registration
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return have;
#else
    return false;
#endif
}

}  // namespace

bool processorRuns(PixelEngine engine) { return engine != PixelEngine::Avx2 || haveAvx2(); }

PixelEngine fastestPixelEngine() { return haveAvx2() ? PixelEngine::Avx2 : PixelEngine::BaselineVectors; }

std::vector<PixelEngine> runnablePixelEngines() {
    std::vector<PixelEngine> engines;
    // The order here is the order returned: without AVX2 the list is BaselineVectors, Portable.
    for (const PixelEngine engine : {PixelEngine::Avx2, PixelEngine::BaselineVectors, PixelEngine::Portable})
        if (processorRuns(engine)) engines.push_back(engine);
    return engines;
}

std::string_view pixelEngineName(PixelEngine engine) {
    switch (engine) {
        case PixelEngine::Avx2: return "Avx2";
        case PixelEngine::BaselineVectors: return "BaselineVectors";
        case PixelEngine::Portable: return "Portable";
    }
    return "unknown";
}
