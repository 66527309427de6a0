// SPDX-License-Identifier: LGPL-3.0-or-later
// A window destroyed from outside the program (xdotool windowclose, a window
// manager's "kill") leaves SDL making requests about a window that is gone.
// Xlib's default handler for the errors that follow prints "X Error of
// failed request: BadWindow" and exits with status 1, the status of a
// farewell. While the window is open this watch handles those errors
// instead: the first error about the window posts SDL_QUIT, so the program
// ends as it does when its window is closed, and the rest are dropped.
#pragma once

struct SDL_Window;
struct SDL_SysWMmsg;

class X11WindowLossWatch {
public:
    X11WindowLossWatch() = default;
    ~X11WindowLossWatch() { stop(); }
    X11WindowLossWatch(const X11WindowLossWatch&) = delete;
    X11WindowLossWatch& operator=(const X11WindowLossWatch&) = delete;

    // Starts watching `window`; does nothing unless SDL runs it on X11.
    void start(SDL_Window* window);
    // Takes every error still on its way from the window's teardown, then
    // hands errors back to the handler from before. Call it after
    // destroying the window and before SDL's video stops. Once the window
    // is lost the watch's handler stays, dropping every error until the
    // process ends.
    void stop();
    // True once an error showed that the window is gone. SDL cannot then
    // stop its video cleanly: it puts Xlib's exiting handler back before it
    // closes its connections, and closing them reports errors about the
    // window (SDL's wake-ups are sent to it).
    bool windowLost() const;
    // Looks at a window-system event (SDL hands them over once the watch
    // has started): true when it says the window was destroyed, which
    // counts as lost. A destroyed window may otherwise go unnoticed while
    // the program waits and asks nothing of it.
    bool noteSystemEvent(const SDL_SysWMmsg* message);

private:
    bool watching_ = false;
};

// A display whose server ends, or whose connection is killed (xkill), can
// no more be used or even closed: Xlib's own handler would exit(1), the
// status of a farewell, and the libraries still holding the connection
// would spin at the exit. From this call on, a lost connection to SDL's X11
// display ends the process at once with kDisplayLostStatus. Does nothing
// unless SDL's video runs on X11.
void endProcessWhenX11DisplayLost();
