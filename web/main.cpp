// SPDX-License-Identifier: LGPL-3.0-or-later
// The browser edition's entry: the very same program, over the canvas
// backend. The page learns how the program ended through Module.onExit and
// chooses the edition with Module.arguments ("--language=fr").
#include <emscripten.h>

#include "platform/backends/browser_backend.h"
#include "platform/present/display_backend.h"
#include "platform/system/process.h"
#include "shell/language_choice.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    Language language = Language::English;
    for (int i = 1; i < argc; ++i)
        if (const auto asked = languageOption(argv[i])) language = *asked;
    // The French line holds accented letters and ’: the page's keys bring
    // them; the English line holds only ASCII, and other keys stay the browser's.
    installDisplayBackend(makeBrowserDisplayBackend(language == Language::French ? BrowserCharacters::CodePage
                                                                                 : BrowserCharacters::Ascii));
    setProcessEndHandler([](int status) {
        // As on the desktop, the screen goes away first; that also hands the
        // keyboard back to the page.
        installDisplayBackend(nullptr);
        emscripten_force_exit(status);
    });
    runProgram(language);
}
