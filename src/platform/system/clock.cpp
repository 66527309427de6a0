// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/system/clock.h"

#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/input/keyboard.h"

std::int64_t calendarSeconds() { return displayBackend().calendarSeconds(); }

void pauseMilliseconds(std::uint32_t ms) {
    // The wait is handed the current pixels and palette along with the key sink, so a pause
    // involves screen and keyboard, not only time.
    displayBackend().wait(WaitRequest{WaitKind::Pause, ms}, screenPixels(), currentPalette(), platformKeySink());
}
