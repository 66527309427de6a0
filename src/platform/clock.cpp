/*
 * Passes clock reads and pauses to the display backend, handing it the current picture and key
 * sink for the pause.
 */
#include "platform/clock.h"

#include "platform/display_backend.h"
#include "platform/graphics.h"
#include "platform/graphics_access.h"
#include "platform/keyboard.h"

std::int64_t calendarSeconds() { return displayBackend().calendarSeconds(); }

void pauseMilliseconds(std::uint32_t ms) {
    displayBackend().wait(WaitRequest{WaitKind::Pause, ms}, screenPixels(), currentPalette(), platformKeySink());
}
