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
    int next = 1;
    // The language comes first, once; it goes with any request.
    if (next < argc && isLanguageArgument(argv[next])) {
        line.language = languageOption(argv[next]);
        if (!line.language) return {CommandLineRequest::UsageError, argv[next], std::nullopt};
        ++next;
    }
    if (next >= argc) return line;
    const std::string_view option = argv[next];
    if (option == "--help") line.request = CommandLineRequest::ShowHelp;
    else if (option == "--version") line.request = CommandLineRequest::ShowVersion;
    else return {CommandLineRequest::UsageError, option, std::nullopt};
    // One option at a time: "--help --version" asks for two answers.
    if (next + 1 < argc) return {CommandLineRequest::UsageError, argv[next + 1], std::nullopt};
    return line;
}

std::string_view helpText() { return kHelp; }

std::string_view usageLine() { return kUsage; }

std::string versionLine() { return std::string("korvanda ") + KORVANDA_VERSION + "\n"; }
