// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/present/display_backend.h"

#include <utility>

#include "platform/system/process.h"

namespace {

// Until a real backend is installed there is no display at all.
class NoDisplayBackend final : public DisplayBackend {
public:
    bool openScreen() override { return false; }
    void closeScreen() override {}
    // No key can ever arrive here, so returning would leave readKeyCode looping on an empty queue;
    // the process ends instead.
    void wait(const WaitRequest&, const Framebuffer&, const Palette&, KeySink&) override { endProcess(0); }
    std::int64_t calendarSeconds() override { return 0; }
    int readTextModeKey() override { return 0; }
    void clearTextConsole() override {}
};

// Built on the first call, so displayBackend() has an object to return even before any install.
std::unique_ptr<DisplayBackend>& installedBackend() {
    static std::unique_ptr<DisplayBackend> backend = std::make_unique<NoDisplayBackend>();
    return backend;
}

}  // namespace

void installDisplayBackend(std::unique_ptr<DisplayBackend> backend) {
    // A null backend becomes the placeholder, keeping the pointer non-null. The assignment
    // destroys the previous backend, so references to it end here.
    installedBackend() = backend ? std::move(backend) : std::make_unique<NoDisplayBackend>();
}

DisplayBackend& displayBackend() { return *installedBackend(); }
