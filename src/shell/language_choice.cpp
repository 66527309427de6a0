// SPDX-License-Identifier: LGPL-3.0-or-later
#include "shell/language_choice.h"

#include <array>
#include <cstdlib>

namespace {

// A locale or language tag names French when its language part is "fr":
// what comes before '_', '-', '.', '@' or ':' (LANGUAGE's list separator).
bool namesFrench(std::string_view value) {
    const std::size_t end = value.find_first_of("_-.@:");
    // With no separator, end is npos and the whole value is compared. "fr_CA.UTF-8" and "fr:en"
    // both give "fr", while "frc" stays whole and does not match.
    const std::string_view language = value.substr(0, end);
    return language == "fr";
}

}  // namespace

std::optional<Language> languageOption(std::string_view argument) {
    if (argument == "--language=fr") return Language::French;
    if (argument == "--language=en") return Language::English;
    return std::nullopt;
}

// Matches the bare prefix, so "--language=de" counts too; languageOption then gives none and
// parseCommandLine reports a usage error.
bool isLanguageArgument(std::string_view argument) { return argument.starts_with("--language"); }

Language languageFromEnvironment(const EnvironmentLookup& lookup) {
    constexpr std::array<const char*, 4> kVariables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : kVariables) {
        const std::optional<std::string_view> value = lookup(name);
        if (!value || value->empty()) continue;
        // The first non-empty variable settles it: LANGUAGE=en with LANG=fr_CA gives English.
        return namesFrench(*value) ? Language::French : Language::English;
    }
    return Language::English;
}

Language languageFromProcessEnvironment() {
    return languageFromEnvironment([](const char* name) -> std::optional<std::string_view> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        // The view points into the environment's own storage, so it must be used before the
        // environment changes.
        return std::string_view(value);
    });
}
