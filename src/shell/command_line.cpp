/*
 * Sorts the arguments into one request and supplies the fixed texts that answer it. The parser
 * itself prints nothing: its caller picks the text by the request and writes it. For a usage error
 * the result also holds a view of the argument at fault, which points into argv and must not
 * outlive it.
 */
#include "shell/command_line.h"

#ifndef KORVANDA_VERSION
#error "KORVANDA_VERSION is set by the build from the project's version"
#endif

namespace {

constexpr std::string_view kUsage = "usage: korvanda [--help | --version]\n";

constexpr std::string_view kHelp =
    "usage: korvanda [--help | --version]\n"
    "\n"
    "A geography quiz on a map of Canada: find and name 51 of its rivers, lakes,\n"
    "bays, straits and oceans. With no options it opens the quiz in a window.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Keys: 1 find a waterway, 2 name the waterway, Escape at the menu quits;\n"
    "in either mode the line \"list\" shows all names and \"end\" returns to the\n"
    "menu. Names are in lower case. Alt+Enter toggles full screen.\n"
    "\n"
    "The map picture can.bgi and the font LITT.CHR are read from the current\n"
    "directory, else from the installed data directory. See korvanda(6).\n";

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    // Also covers an argc of 0, where there is no argv[1] to read.
    if (argc <= 1) return {CommandLineRequest::RunQuiz, {}};
    const std::string_view option = argv[1];
    CommandLineRequest request = CommandLineRequest::UsageError;
    if (option == "--help") request = CommandLineRequest::ShowHelp;
    if (option == "--version") request = CommandLineRequest::ShowVersion;
    // An unknown first option is reported before a surplus second one: "--foo --help" is answered
    // with "--foo".
    if (request == CommandLineRequest::UsageError) return {request, option};
    // One option at a time: "--help --version" asks for two answers.
    if (argc > 2) return {CommandLineRequest::UsageError, argv[2]};
    return {request, {}};
}

std::string_view helpText() { return kHelp; }

std::string_view usageLine() { return kUsage; }

std::string versionLine() { return std::string("korvanda ") + KORVANDA_VERSION + "\n"; }
