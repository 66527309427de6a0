// SPDX-License-Identifier: LGPL-3.0-or-later
// The desktop program's command line. With no arguments it runs the quiz,
// as it always has; --language=fr or --language=en chooses the edition over
// the locale; --help and --version answer without opening a window. Any
// other argument is ignored, as it always was, so a launcher that passes
// one still gets the quiz; only a known option misused is a usage error.
#pragma once

#include <string>
#include <string_view>
#include <optional>

#include "state/language.h"

enum class CommandLineRequest { RunQuiz, ShowHelp, ShowVersion, UsageError };

// The exit status of a command line the program does not understand.
inline constexpr int kUsageErrorStatus = 2;

struct CommandLine {
    CommandLineRequest request;
    std::string_view notUnderstood;  // the misused option, for a usage error
    std::optional<Language> language;  // the edition asked for; none: follow the locale
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// "usage: korvanda [--language=fr|en] [--help | --version]" and what the program is, for --help.
std::string_view helpText();
// The usage line alone, for standard error after a usage error.
std::string_view usageLine();
// "korvanda VERSION", the project's version.
std::string versionLine();
// The project's version alone, "1.0.0": the replay tool answers with it too.
std::string_view programVersion();
