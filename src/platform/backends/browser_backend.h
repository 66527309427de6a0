// The browser display: the 640x480 screen on a web page's <canvas>. Each
// wait presents the frame with putImageData and then sleeps asynchronously
// (the program is built with Asyncify), so a waiting program costs the page
// nothing. Keys come from a keydown listener on the page.
#pragma once

#include <memory>

#include "platform/display_backend.h"

// The backend; it finds its canvas as Module.canvas on the page.
std::unique_ptr<DisplayBackend> makeBrowserDisplayBackend();
