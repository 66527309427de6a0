// SPDX-License-Identifier: LGPL-3.0-or-later
// Text at a moving cursor, the two panels at the foot of the map screens,
// the key prompt, and the reading of single keys and typed lines.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "platform/graphics/colours.h"
#include "screenkit/screen_texts.h"

struct TextCursor {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// The program-wide text position.
TextCursor& textCursor();

constexpr std::size_t kPrintBufferSize = 140;

using PrintArgument = std::variant<int, std::string_view>;

// Formats one line ("%d" a signed 16-bit number, "%s" a text) into a
// 140-byte buffer, draws it at (x, y) and moves y down by the text height of
// "H" plus 2. Returns the number of characters formatted.
int printAtFormatted(std::int16_t& x, std::int16_t& y, std::string_view format,
                     std::initializer_list<PrintArgument> arguments);

template <typename... Arguments>
int printAt(std::int16_t& x, std::int16_t& y, std::string_view format, const Arguments&... arguments) {
    return printAtFormatted(x, y, format, {PrintArgument(arguments)...});
}

// Sets the cursor to (x, y) and prints one line there.
template <typename... Arguments>
int printLineAt(int x, int y, std::string_view format, const Arguments&... arguments) {
    textCursor().x = static_cast<std::int16_t>(x);
    textCursor().y = static_cast<std::int16_t>(y);
    return printAt(textCursor().x, textCursor().y, format, arguments...);
}

// The texts of the edition the run speaks.
const ScreenTexts& screenTexts();

// Prints a placed text at its place.
template <typename... Arguments>
int printPlaced(const PlacedText& placed, const Arguments&... arguments) {
    return printLineAt(placed.x, placed.y, placed.text, arguments...);
}

// The largest size of the small font, from `largest` down to 5, at which the
// formatted line fits in `width` pixels (5 when none does).
int smallFontSizeToFit(int largest, int width, std::string_view format, std::string_view argument);

// Message panel (0,385)-(639,476): light-grey frame, black inside.
void clearMessagePanel();
// Input panel (165,365)-(475,384): black, no frame.
void clearInputPanel();
// "Press any key to continue." at (215,450) until a key (in French, its
// French text at its own place); the key goes to lastKey.
void pressAnyKeyPrompt();
int readKey();
// The typed lines that leave a mode: "list" and "end", and in French also
// the French words the French screens ask for.
bool isListCommand(std::string_view line);
bool isEndCommand(std::string_view line);

// Whether a key's code goes into the typed line: printable ASCII, and in
// French also the letters with accents, the ligatures and the typographic
// apostrophe of the program's code page.
bool isAnswerCharacter(int key, Language language);
// Reads one typed line, echoed in the input panel, into answerLine.
void readAnswerLine();

// Where the echo of the typed line starts, and how many cells of it fit in
// the input panel.
constexpr int kEchoLeft = 248;
constexpr int kEchoTop = 368;
constexpr int kEchoVisibleCells = 28;
constexpr int kEchoColour = colour::White;
