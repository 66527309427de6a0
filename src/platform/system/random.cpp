// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/system/random.h"

#include <cstdint>

namespace {

// A linear congruential generator; the high bits of its state are the draws.
std::uint32_t& generatorState() {
    static std::uint32_t value = 1;
    return value;
}

}  // namespace

void seedRandom(unsigned seed) { generatorState() = seed; }

int nextRandom() {
    std::uint32_t& value = generatorState();
    value = value * 1103515245u + 12345u;
    return static_cast<int>((value >> 16) & kRandomMax);
}
