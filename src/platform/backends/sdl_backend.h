// SPDX-License-Identifier: LGPL-3.0-or-later
// The desktop display: an SDL2 window holding the 640x480 screen.
#pragma once

#include <memory>

#include "platform/present/display_backend.h"
#include "platform/system/wait_report.h"

// A backend that opens its window on openScreen(); it reports no display
// when SDL could only offer an invisible (offscreen or dummy) one. It tells
// `reports` each wait it starts.
std::unique_ptr<DisplayBackend> makeSdlDisplayBackend(WaitReport reports = {});
