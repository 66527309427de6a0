// SPDX-License-Identifier: LGPL-3.0-or-later
// The pseudo-random generator: seeded once, each draw 0..32767.
#pragma once

constexpr int kRandomMax = 32767;

void seedRandom(unsigned seed);
int nextRandom();
