// SPDX-License-Identifier: LGPL-3.0-or-later
// The program-wide quiz state and the screens the program moves between.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "state/language.h"

constexpr std::size_t kAnswerLineSize = 80;  // at most 79 characters and a zero byte
constexpr int kFullStopKey = 46;

struct QuizState {
    std::int16_t score = 0;
    std::int16_t tries = 0;
    std::int16_t currentWaterway = 0;
    bool keepCurrent = false;
    std::int16_t lastKey = 0;
    std::array<char, kAnswerLineSize> answerLine{};
    // The edition the run speaks, chosen once at start-up.
    Language language = Language::English;

    std::string_view answer() const { return std::string_view(answerLine.data()); }
};

// The one instance, for the whole run.
QuizState& quizState();

enum class Screen { Title, Menu, FindMode, NameMode, ListScreen, Farewell };
