// SPDX-License-Identifier: LGPL-3.0-or-later
// The 640x480 screen in an SDL2 window. The picture is scaled by a whole
// factor and letterboxed, so every screen pixel is the same square block.
// All waiting happens inside SDL's event wait: an idle program uses no CPU.
#define SDL_MAIN_HANDLED
#include "platform/backends/sdl_backend.h"

#include <SDL.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backends/sdl_keys.h"
#include "platform/backends/terminal_keys.h"
#include "platform/backends/window_icon.h"
#include "platform/backends/x11_window_loss.h"
#include "platform/present/frame_conversion.h"
#include "platform/present/full_screen.h"
#include "platform/present/shown_frame.h"
#include "platform/system/process.h"
#include "platform/system/wait_report.h"

namespace {

struct WindowDeleter {
    void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const noexcept { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const noexcept { SDL_DestroyTexture(texture); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, TextureDeleter>;
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The package's own icon (window_icon.h), for the window list and the
// window switcher; SDL copies the pixels, and reads them only.
void setWindowIcon(SDL_Window* window) {
    const SurfaceHandle icon(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(kWindowIconPixels.data()), kWindowIconSize, kWindowIconSize, 32,
        kWindowIconSize * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888));
    if (icon) SDL_SetWindowIcon(window, icon.get());
}

// SDL's video subsystem, held for as long as the screen is open.
class VideoSubsystem {
public:
    VideoSubsystem() : started_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoSubsystem() {
        if (started_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_Quit();
        }
    }
    // Leaves the subsystem running until the process ends.
    void abandon() { started_ = false; }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    bool started() const { return started_; }

private:
    bool started_;
};

// SDL falls back to an invisible window when there is no display at all;
// that only counts as a screen when someone asked for that driver by name.
bool onlyAnInvisibleDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return true;
    }
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy") {
        return false;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked == nullptr || SDL_strcasecmp(asked, driver) != 0;
}

// The display the environment names, and what to say when it cannot be had.
// With only an X display named and no driver asked for, SDL is held to X:
// it would go on to try Wayland, whose library says only that
// XDG_RUNTIME_DIR is not set, and then offer an invisible window.
class DisplayChoice {
public:
    DisplayChoice()
        : x11_(setting("DISPLAY")), wayland_(setting("WAYLAND_DISPLAY")), driver_(setting("SDL_VIDEODRIVER")) {}

    // False, with nothing to start, when the environment names no display.
    bool namesOne() const { return !driver_.empty() || !x11_.empty() || !wayland_.empty(); }

    void holdSdlToIt() const {
        if (driver_.empty() && wayland_.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }

    // One line for standard error: why no display could be opened.
    std::string whyNone() const {
        if (!namesOne()) return "korvanda: no display to open: DISPLAY is not set";
        if (!driver_.empty()) return "korvanda: SDL_VIDEODRIVER=" + driver_ + " gives no display: " + SDL_GetError();
        std::string named;
        if (!x11_.empty()) named = "the X display " + x11_ + " (DISPLAY)";
        if (!wayland_.empty()) named += (named.empty() ? "" : " nor ") + std::string("the Wayland display ") + wayland_ + " (WAYLAND_DISPLAY)";
        return "korvanda: cannot open " + named + ": no server answers there, or it refused the connection";
    }

private:
    static std::string setting(const char* name) {
        const char* value = SDL_getenv(name);
        return value == nullptr ? std::string() : std::string(value);
    }

    std::string x11_;
    std::string wayland_;
    std::string driver_;
};

// The largest whole factor at which the screen fits the desktop's usable area.
int windowScale() {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 && SDL_GetDisplayBounds(0, &bounds) != 0) {
        return 1;
    }
    return std::max(1, std::min(bounds.w / kScreenWidth, bounds.h / kScreenHeight));
}

// Xlib composes dead keys, and input methods deliver text, only when its
// input method is opened in a locale whose characters it knows: the user's
// own, or else C.UTF-8. The window opens in that locale (LC_CTYPE only);
// the program's own locale comes back as soon as it is open.
class CharacterLocaleForTyping {
public:
    CharacterLocaleForTyping() {
        if (const char* current = std::setlocale(LC_CTYPE, nullptr)) previous_ = current;
        const char* chosen = std::setlocale(LC_CTYPE, "");
        if (chosen == nullptr || std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    ~CharacterLocaleForTyping() { restore(); }
    CharacterLocaleForTyping(const CharacterLocaleForTyping&) = delete;
    CharacterLocaleForTyping& operator=(const CharacterLocaleForTyping&) = delete;

    void restore() {
        if (previous_.empty()) return;
        std::setlocale(LC_CTYPE, previous_.c_str());
        previous_.clear();
    }

private:
    std::string previous_;
};

class SdlDisplayBackend final : public DisplayBackend {
public:
    explicit SdlDisplayBackend(WaitReport reports) : reports_(std::move(reports)) {}
    ~SdlDisplayBackend() override { closeScreen(); }

    bool openScreen() override {
        if (texture_) {
            return true;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // A program waiting at a prompt has no reason to keep the screen
        // awake; SDL reads this when its video starts.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // SDL would turn SIGTERM and SIGINT into a quit request, read only
        // while the program waits; the platform ends the process on them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const DisplayChoice display;
        if (!display.namesOne()) {
            sayWhy(display);
            return false;
        }
        display.holdSdlToIt();
        CharacterLocaleForTyping typingLocale;
        video_.emplace();
        if (!video_->started() || onlyAnInvisibleDisplay()) {
            sayWhy(display);
            closeScreen();
            return false;
        }
        endProcessWhenX11DisplayLost();

        const int scale = windowScale();
        window_.reset(SDL_CreateWindow("KORVANDA", SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                       SDL_WINDOWPOS_CENTERED_DISPLAY(0), kScreenWidth * scale,
                                       kScreenHeight * scale,
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE));
        typingLocale.restore();
        if (window_) {
            // Set again in the program's own locale, so that the title is a
            // plain string as it always was, whatever the typing locale.
            SDL_SetWindowTitle(window_.get(), "KORVANDA");
            SDL_SetWindowMinimumSize(window_.get(), kScreenWidth, kScreenHeight);
            setWindowIcon(window_.get());
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
        }
        if (renderer_) {
            SDL_RenderSetLogicalSize(renderer_.get(), kScreenWidth, kScreenHeight);
            SDL_RenderSetIntegerScale(renderer_.get(), SDL_TRUE);
            texture_ = makeTexture();
        }
        if (!texture_) {
            closeScreen();
            return false;
        }
        windowLoss_.start(window_.get());
        shown_.forget();
        SDL_StartTextInput();
        translator_ = {};
        return true;
    }

    void closeScreen() override {
        fullScreen_ = false;
        if (windowLoss_.windowLost()) {
            // The window is gone: undoing it through SDL would end in Xlib's
            // exit with status 1. The process is about to end and takes it
            // all with it.
            static_cast<void>(stage_.release());
            static_cast<void>(texture_.release());
            static_cast<void>(renderer_.release());
            static_cast<void>(window_.release());
            if (video_) video_->abandon();
            video_.reset();
            return;
        }
        stage_.reset();
        texture_.reset();
        renderer_.reset();
        window_.reset();
        windowLoss_.stop();
        video_.reset();
    }

    void wait(const WaitRequest& request, const Framebuffer& frame, const Palette& palette,
              KeySink& keys) override {
        if (!texture_) {
            waitWithoutScreen(request);
            return;
        }
        present(frame, palette);
        reports_.waitBegins(request);
        if (request.kind == WaitKind::Key) {
            bool pushed = false;
            while (!pushed) {
                SDL_Event event;
                if (SDL_WaitEvent(&event) == 1) {
                    pushed = handleEvent(event, keys);
                }
            }
            return;
        }
        const Uint64 deadline = SDL_GetTicks64() + request.pauseMs;
        for (Uint64 now = SDL_GetTicks64(); now < deadline; now = SDL_GetTicks64()) {
            const int timeout = static_cast<int>(std::min<Uint64>(deadline - now, INT_MAX));
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, timeout) == 1) {
                handleEvent(event, keys);
            }
        }
    }

    std::int64_t calendarSeconds() override {
        return static_cast<std::int64_t>(std::time(nullptr));
    }

    int readTextModeKey() override { return readTerminalKey(); }

    void clearTextConsole() override {
        if (isatty(STDOUT_FILENO) != 0) {
            std::fputs("\x1b[2J\x1b[H", stdout);
            std::fflush(stdout);
        }
    }

private:
    static void sayWhy(const DisplayChoice& display) {
        const std::string line = display.whyNone() + "\n";
        std::fputs(line.c_str(), stderr);
    }

    TextureHandle makeTexture() const {
        return TextureHandle(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                               kScreenHeight));
    }

    // Uploads only what changed since the last present: a typed
    // character's echo is one 8x16 cell, not the whole screen.
    void present(const Framebuffer& frame, const Palette& palette) {
        for (const FrameBox& box : shown_.update(frame, palette)) {
            const SDL_Rect rect{box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1};
            SDL_UpdateTexture(texture_.get(), &rect, shown_.pixels() + box.top * kScreenWidth + box.left, kPitch);
        }
        render();
    }

    void uploadFrame() { SDL_UpdateTexture(texture_.get(), nullptr, shown_.pixels(), kPitch); }

    static constexpr int kPitch = kScreenWidth * static_cast<int>(sizeof(std::uint32_t));

    // Draws the last uploaded frame; the bars around it stay black. In a
    // window the renderer scales it by a whole factor. In full screen it
    // takes the display's whole height at 4:3 (or its width, on a display
    // narrower than that): scaled up by a whole factor with nearest
    // neighbour first, then smoothly the rest of the way, so its pixels stay
    // sharp without the uneven rows a fractional nearest-neighbour scale gives.
    void render() {
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        if (fullScreen_) {
            renderFullScreen();
        } else {
            SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_.get());
    }

    void renderFullScreen() {
        int outputWidth = 0;
        int outputHeight = 0;
        if (SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight) != 0) return;
        const FullScreenPicture picture = fullScreenPicture(outputWidth, outputHeight);
        const SDL_Rect destination{picture.left, picture.top, picture.width, picture.height};
        if (!stageFor(fullScreenStage(picture)) || SDL_SetRenderTarget(renderer_.get(), stage_.get()) != 0) {
            SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &destination);
            return;
        }
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        SDL_RenderCopy(renderer_.get(), stage_.get(), nullptr, &destination);
    }

    // The screen at a whole factor, drawn from with smooth scaling; none
    // where the renderer cannot draw into a texture.
    bool stageFor(FullScreenStage size) {
        if (stage_ && stageSize_ == size) return true;
        stage_.reset();
        if (SDL_RenderTargetSupported(renderer_.get()) != SDL_TRUE) return false;
        stage_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       size.width, size.height));
        if (!stage_) return false;
        SDL_SetTextureScaleMode(stage_.get(), SDL_ScaleModeLinear);
        stageSize_ = size;
        return true;
    }

    void toggleFullScreen() {
        const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        fullScreen_ = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
        if (fullScreen_) {
            // The picture's place is worked out at each render instead.
            SDL_RenderSetLogicalSize(renderer_.get(), 0, 0);
            SDL_RenderSetIntegerScale(renderer_.get(), SDL_FALSE);
            SDL_RenderSetViewport(renderer_.get(), nullptr);
        } else {
            stage_.reset();
            SDL_RenderSetLogicalSize(renderer_.get(), kScreenWidth, kScreenHeight);
            SDL_RenderSetIntegerScale(renderer_.get(), SDL_TRUE);
        }
        render();
    }

    // True when the event gave at least one key code.
    bool handleEvent(const SDL_Event& event, KeySink& keys) {
        switch (translator_.translate(event, keys)) {
        case SdlKeyOutcome::Keys:
            return true;
        case SdlKeyOutcome::ToggleFullScreen:
            toggleFullScreen();
            return false;
        case SdlKeyOutcome::None:
            break;
        }
        switch (event.type) {
        case SDL_QUIT:
            closeScreen();
            endProcess(0);
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                render();
                break;
            default:
                break;
            }
            return false;
        case SDL_SYSWMEVENT:
            if (windowLoss_.noteSystemEvent(event.syswm.msg)) {
                closeScreen();
                endProcess(0);
            }
            return false;
        case SDL_RENDER_TARGETS_RESET:
            render();
            return false;
        case SDL_RENDER_DEVICE_RESET:
            // The renderer lost its textures: make the screen's again.
            stage_.reset();
            texture_.reset();
            texture_ = makeTexture();
            if (texture_) {
                uploadFrame();
                render();
            }
            return false;
        default:
            return false;
        }
    }

    // Only reached if the platform waits with no window open: a pause still
    // takes its time, but no key can ever come.
    static void waitWithoutScreen(const WaitRequest& request) {
        if (request.kind == WaitKind::Pause) {
            SDL_Delay(request.pauseMs);
            return;
        }
        endProcess(0);
    }

    std::optional<VideoSubsystem> video_;
    X11WindowLossWatch windowLoss_;
    WindowHandle window_;
    RendererHandle renderer_;
    TextureHandle texture_;
    TextureHandle stage_;  // full screen: the screen at a whole factor
    FullScreenStage stageSize_{};
    bool fullScreen_ = false;
    ShownFrame shown_{argbLookupOf};  // the texture's pixels
    SdlKeyTranslator translator_;
    WaitReport reports_;
};

}  // namespace

std::unique_ptr<DisplayBackend> makeSdlDisplayBackend(WaitReport reports) {
    endOnTerminationSignals(restoreTerminalAfterSignal);
    return std::make_unique<SdlDisplayBackend>(std::move(reports));
}
