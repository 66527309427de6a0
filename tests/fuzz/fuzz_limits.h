// SPDX-License-Identifier: LGPL-3.0-or-later
// Limits the fuzz targets run under, shared with the test that checks their
// seeds still take the paths the targets are there to reach.
#pragma once

#include <cstddef>

// The map picture target's picture memory held at once: room for a strip of
// a full-screen picture (31,046 bytes) and for every block the real map
// needs, not for the largest blocks there are (up to 65,535 bytes), so that
// whole pictures are drawn and memory can still run out.
constexpr std::size_t kMapFuzzPictureMemoryBudget = 40000;
