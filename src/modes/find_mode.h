// SPDX-License-Identifier: LGPL-3.0-or-later
// Find mode: the player types a waterway's name and sees it on the map.
#pragma once

#include <optional>

#include "state/quiz_state.h"

Screen runFindMode();
