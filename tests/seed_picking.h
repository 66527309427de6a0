// SPDX-License-Identifier: LGPL-3.0-or-later
// Seeds that make name mode ask a chosen waterway first.
#pragma once

#include <cstdint>

#include "map/waterway_catalogue.h"
#include "platform/system/random.h"

// The waterway name mode asks first after start-up with this seed.
inline int firstPick(std::int64_t seed) {
    seedRandom(static_cast<std::uint16_t>(seed & 0xFFFF));
    return nextRandom() % kWaterwayCount;
}

// A seed whose first pick is `index`.
inline std::int64_t seedPicking(int index) {
    for (std::int64_t seed = 1;; ++seed)
        if (firstPick(seed) == index) return seed;
}
