// SPDX-License-Identifier: LGPL-3.0-or-later
// Time: the calendar clock and timed pauses.
#pragma once

#include <cstdint>

// Seconds of the calendar clock.
std::int64_t calendarSeconds();
// Pauses for `ms` milliseconds. Keys pressed meanwhile are queued, never
// dropped, and do not shorten the pause.
void pauseMilliseconds(std::uint32_t ms);
