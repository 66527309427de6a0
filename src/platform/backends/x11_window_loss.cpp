// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/backends/x11_window_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/system/process.h"

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFunction = ErrorHandler (*)(ErrorHandler);
using SyncFunction = int (*)(Display*, Bool);
using IoErrorHandler = int (*)(Display*);
using SetIoErrorHandlerFunction = IoErrorHandler (*)(IoErrorHandler);

// Xlib's error handler is one per process and takes no context, so what it
// needs lives here; only one window is ever open.
struct Watched {
    Display* display = nullptr;
    Window window = 0;
    ErrorHandler previous = nullptr;
    SetErrorHandlerFunction setErrorHandler = nullptr;
    SyncFunction sync = nullptr;
    bool lost = false;
};

Watched& watched() {
    static Watched state;
    return state;
}

int onXError(Display* display, XErrorEvent* error) {
    Watched& w = watched();
    if (error->resourceid == w.window) {
        if (!w.lost) {
            w.lost = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        return 0;
    }
    // Undoing a lost window's renderer can fail on its other resources.
    if (w.lost) return 0;
    return w.previous != nullptr ? w.previous(display, error) : 0;
}

// Nothing of the connection may be touched any more, nor any library
// that holds it: the process ends here, without its exit handlers.
int onXConnectionLost(Display*) {
    constexpr char message[] = "the display was lost\n";
    // A message that cannot be written changes nothing: the process ends.
    const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
    static_cast<void>(written);
    ::_exit(kDisplayLostStatus);
}

}  // namespace

void endProcessWhenX11DisplayLost() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (xlib == nullptr) return;
    const auto setIoErrorHandler =
        reinterpret_cast<SetIoErrorHandlerFunction>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
    if (setIoErrorHandler != nullptr) setIoErrorHandler(onXConnectionLost);
}

void X11WindowLossWatch::start(SDL_Window* window) {
    stop();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    // SDL itself runs on this library; its functions are looked up there
    // rather than linked a second time.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (xlib == nullptr) return;
    Watched& w = watched();
    w.setErrorHandler = reinterpret_cast<SetErrorHandlerFunction>(SDL_LoadFunction(xlib, "XSetErrorHandler"));
    w.sync = reinterpret_cast<SyncFunction>(SDL_LoadFunction(xlib, "XSync"));
    if (w.setErrorHandler == nullptr || w.sync == nullptr) return;
    w.display = info.info.x11.display;
    w.window = info.info.x11.window;
    w.lost = false;
    w.previous = w.setErrorHandler(onXError);
    watching_ = true;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11WindowLossWatch::noteSystemEvent(const SDL_SysWMmsg* message) {
    if (!watching_ || message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message->msg.x11.event;
    Watched& w = watched();
    if (event.type != DestroyNotify || event.xdestroywindow.window != w.window) return false;
    w.lost = true;
    return true;
}

void X11WindowLossWatch::stop() {
    if (!watching_) return;
    Watched& w = watched();
    if (w.lost) return;
    watching_ = false;
    w.sync(w.display, False);
    w.setErrorHandler(w.previous);
    w = Watched{};
}

bool X11WindowLossWatch::windowLost() const { return watching_ && watched().lost; }

#else

void endProcessWhenX11DisplayLost() {}
void X11WindowLossWatch::start(SDL_Window*) {}
bool X11WindowLossWatch::noteSystemEvent(const SDL_SysWMmsg*) { return false; }
void X11WindowLossWatch::stop() {}
bool X11WindowLossWatch::windowLost() const { return false; }

#endif
