// SPDX-License-Identifier: LGPL-3.0-or-later
// The two editions of the quiz: every screen, name and answer rule in
// English (the original edition, with no locale) or in French.
#pragma once

#include <cstdint>

enum class Language : std::uint8_t { English, French };
