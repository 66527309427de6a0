// SPDX-License-Identifier: LGPL-3.0-or-later
// The desktop program: the quiz in an SDL2 window.
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/backends/sdl_backend.h"
#include "platform/present/display_backend.h"
#include "platform/system/process.h"
#include "platform/system/wait_report.h"
#include "shell/command_line.h"
#include "shell/language_choice.h"
#include "shell/program.h"

namespace {

void print(std::string_view text, std::FILE* stream) { std::fwrite(text.data(), 1, text.size(), stream); }

// The status for --help, --version or a usage error, answered before any
// window is opened; nothing when the command line asks for the quiz.
std::optional<int> answerCommandLine(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argc, argv);
    switch (line.request) {
        case CommandLineRequest::RunQuiz: return std::nullopt;
        case CommandLineRequest::ShowHelp: print(helpText(), stdout); return 0;
        case CommandLineRequest::ShowVersion: print(versionLine(), stdout); return 0;
        case CommandLineRequest::UsageError: break;
    }
    std::fprintf(stderr, "korvanda: not understood: '%.*s'\n", static_cast<int>(line.notUnderstood.size()),
                 line.notUnderstood.data());
    print(usageLine(), stderr);
    return kUsageErrorStatus;
}

}  // namespace

int main(int argc, char** argv) {
    keepStatusWhenOutputFails();
    if (const auto status = answerCommandLine(argc, argv)) return *status;
    // Before anything opens a file or the display: the number must still
    // name what the caller handed over.
    WaitReport reports = WaitReport::fromEnvironment();
    const Language language = parseCommandLine(argc, argv).language.value_or(languageFromProcessEnvironment());
    installDisplayBackend(makeSdlDisplayBackend(std::move(reports)));
    try {
        runProgram(language);
    } catch (const ProcessExit& exit) {
        installDisplayBackend(nullptr);  // closes the window before the process ends
        return exit.status;
    }
}
