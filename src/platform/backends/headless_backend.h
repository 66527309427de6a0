// SPDX-License-Identifier: LGPL-3.0-or-later
// A display nobody sees: keys come from a script, pauses advance a virtual
// clock and take no real time, and every frame the program waits on can be
// captured. Tests and the replay tool run the program through it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/key_script.h"
#include "platform/present/display_backend.h"

enum class FrameKind { Key, Pause, Final };

struct CapturedFrame {
    FrameKind kind;
    std::uint32_t pauseMs;
    std::uint64_t virtualMs;
    const Framebuffer& pixels;
    const Palette& palette;
    std::string_view description;  // the picture's words standing at this wait
};

class HeadlessBackend final : public DisplayBackend {
public:
    struct Options {
        bool displayAvailable = true;
        std::int64_t calendarSeconds = 0;
    };
    using FrameObserver = std::function<void(const CapturedFrame&)>;

    HeadlessBackend(std::vector<KeyPress> script, Options options);

    void setFrameObserver(FrameObserver observer) { observer_ = std::move(observer); }
    // Adds key presses to the end of the script.
    void appendKeys(const std::vector<KeyPress>& presses);

    std::uint64_t virtualTimeMs() const { return virtualMs_; }
    std::size_t keysLeft() const { return script_.size(); }
    bool scriptExhausted() const { return exhausted_; }
    // Calls the observer with a final frame of the screen as it stands.
    void captureFinalFrame();

    bool openScreen() override;
    void closeScreen() override;
    // Keys run out while the program waits for one: the run ends with status 0.
    void wait(const WaitRequest& request, const Framebuffer& frame, const Palette& palette,
              KeySink& keys) override;
    std::int64_t calendarSeconds() override { return options_.calendarSeconds; }
    int readTextModeKey() override;
    void clearTextConsole() override {}
    void describe(std::string_view description) override { description_ = description; }
    const std::string& description() const { return description_; }

private:
    std::deque<KeyPress> script_;
    Options options_;
    FrameObserver observer_;
    std::uint64_t virtualMs_ = 0;
    bool exhausted_ = false;
    bool open_ = false;
    std::string description_;
};

// Installs a headless backend with `script` and opens the graphics screen on
// it, with an empty key queue: the screen of the tests, tools and
// benchmarks. Returns the backend (the platform owns it), or nullptr when
// the screen did not open.
HeadlessBackend* openHeadlessScreen(std::vector<KeyPress> script = {}, HeadlessBackend::Options options = {});
