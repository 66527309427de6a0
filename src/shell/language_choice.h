// SPDX-License-Identifier: LGPL-3.0-or-later
// Which edition a run speaks. The desktop follows the locale, as desktop
// programs do, and an option overrides it; the browser passes the option.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "state/language.h"

// "--language=fr" or "--language=en"; none for any other argument.
std::optional<Language> languageOption(std::string_view argument);

// True for an argument that starts with "--language" (so a wrong value is a
// usage error, not some other option).
bool isLanguageArgument(std::string_view argument);

// Looks a variable up in the environment: its value, or none when unset.
using EnvironmentLookup = std::function<std::optional<std::string_view>(const char* name)>;

// The first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that
// is set and not empty decides: a value naming French ("fr", "fr_CA.UTF-8",
// "fr-CA", "fr_FR@euro") gives French, anything else English. With none set,
// English (the C locale).
Language languageFromEnvironment(const EnvironmentLookup& lookup);

// The process's own environment.
Language languageFromProcessEnvironment();
