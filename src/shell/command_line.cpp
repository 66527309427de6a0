// SPDX-License-Identifier: LGPL-3.0-or-later
#include "shell/command_line.h"

#include "shell/language_choice.h"

#ifndef KORVANDA_VERSION
#error "KORVANDA_VERSION is set by the build from the project's version"
#endif

namespace {

constexpr std::string_view kUsage = "usage: korvanda [--language=fr|en] [--help | --version]\n";

constexpr std::string_view kHelp =
    "usage: korvanda [--language=fr|en] [--help | --version]\n"
    "\n"
    "A geography quiz on a map of Canada: find and name 51 of its rivers, lakes,\n"
    "bays, straits and oceans. With no options it opens the quiz in a window.\n"
    "\n"
    "  --language=fr, --language=en\n"
    "             play in French or in English; without it the quiz follows\n"
    "             the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), English\n"
    "             unless it names French\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Keys: 1 find a waterway, 2 name the waterway, Escape at the menu quits;\n"
    "in either mode the line \"list\" shows all names and \"end\" returns to the\n"
    "menu (in French \"liste\" and \"fin\"). Names are in lower case. Alt+Enter\n"
    "toggles full screen.\n"
    "\n"
    "The map picture can.bgi and the font LITT.CHR are read from the current\n"
    "directory, else from the installed data directory. See korvanda(6).\n";

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line{CommandLineRequest::RunQuiz, {}, std::nullopt};
    bool answered = false;  // --help or --version seen
    for (int next = 1; next < argc; ++next) {
        const std::string_view argument = argv[next];
        // What follows "--" is no option: a launcher's file name, say.
        if (argument == "--") break;
        if (isLanguageArgument(argument)) {
            // Once, with a value the program knows.
            const std::optional<Language> language = languageOption(argument);
            if (!language || line.language) return {CommandLineRequest::UsageError, argument, std::nullopt};
            line.language = language;
        } else if (argument == "--help" || argument == "--version") {
            // One answer at a time: "--help --version" asks for two.
            if (answered) return {CommandLineRequest::UsageError, argument, std::nullopt};
            answered = true;
            line.request = argument == "--help" ? CommandLineRequest::ShowHelp : CommandLineRequest::ShowVersion;
        }
        // Anything else is ignored: a launcher that passes an argument
        // (a file, a URL, an option of its own) still gets the quiz.
    }
    return line;
}

std::string_view helpText() { return kHelp; }

std::string_view usageLine() { return kUsage; }

std::string_view programVersion() { return KORVANDA_VERSION; }

std::string versionLine() { return "korvanda " + std::string(programVersion()) + "\n"; }
