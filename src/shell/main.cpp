// The desktop program: the quiz in an SDL2 window.
#include "platform/backends/sdl_backend.h"
#include "platform/display_backend.h"
#include "platform/process.h"
#include "shell/program.h"

int main() {
    keepStatusWhenOutputFails();
    installDisplayBackend(makeSdlDisplayBackend());
    try {
        runProgram();
    } catch (const ProcessExit& exit) {
        installDisplayBackend(nullptr);  // closes the window before the process ends
        return exit.status;
    }
}
