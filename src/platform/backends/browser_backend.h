// SPDX-License-Identifier: LGPL-3.0-or-later
// The browser display: the 640x480 screen on a web page's <canvas>. Each
// wait presents the frame with putImageData and then sleeps asynchronously
// (the program is built with Asyncify), so a waiting program costs the page
// nothing. Keys come from a keydown listener on the page.
#pragma once

#include <memory>

#include "platform/backends/browser_keys.h"
#include "platform/present/display_backend.h"

// The backend; it finds its canvas as Module.canvas on the page, and takes
// the typed characters `characters` names (those the edition's line holds).
std::unique_ptr<DisplayBackend> makeBrowserDisplayBackend(BrowserCharacters characters = BrowserCharacters::Ascii);
