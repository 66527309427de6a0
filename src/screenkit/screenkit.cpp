// SPDX-License-Identifier: LGPL-3.0-or-later
#include "screenkit/screenkit.h"

#include <array>
#include <charconv>
#include <string>

#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/graphics/text_console.h"
#include "state/quiz_state.h"

namespace {

}  // namespace

// Prints lines at a shared cursor, clears the two panels, and reads keys and typed lines. Every
// printing helper ends in printAtFormatted, which advances the y it is given, so consecutive
// prints stack downwards. Typed input runs from readKey through readAnswerLine, which echoes it
// with drawEcho and stores it in the quiz state. The language in that state selects both the texts
// and the characters accepted, so it has to be set before these calls.
const ScreenTexts& screenTexts() { return screenTextsFor(quizState().language); }

int smallFontSizeToFit(int largest, int width, std::string_view format, std::string_view argument) {
    std::string line;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            line += argument;
            ++i;
        } else {
            line += format[i];
        }
    }
    int size = largest;
    // textwidth measures in the current style, so each size is set before measuring. Size 5 is
    // returned unmeasured: if 7 and 6 are both too wide, the result is 5 while 6 is still set, so
    // the caller selects the returned size itself.
    for (; size > 5; --size) {
        settextstyle(SMALL_FONT, HORIZ_DIR, size);
        if (textwidth(line) <= width) break;
    }
    return size;
}

TextCursor& textCursor() {
    static TextCursor cursor;
    return cursor;
}

int printAtFormatted(std::int16_t& x, std::int16_t& y, std::string_view format,
                     std::initializer_list<PrintArgument> arguments) {
    std::array<char, kPrintBufferSize> buffer{};
    std::size_t length = 0;
    // One byte stays zero, so at most 139 characters are kept; the rest is dropped and not counted
    // in the result.
    const std::size_t capacity = buffer.size() - 1;
    auto append = [&](std::string_view text) {
        for (const char ch : text) {
            if (length == capacity) return;
            buffer[length++] = ch;
        }
    };
    auto nextArgument = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        if (ch == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's')) {
            const char conversion = format[++i];
            // A placeholder with no argument left prints nothing; surplus arguments are ignored.
            if (nextArgument == arguments.end()) continue;
            const PrintArgument& argument = *nextArgument++;
            if (conversion == 'd') {
                // The cast wraps to 16 bits, so 40000 prints as -25536; a text given for "%d"
                // prints 0. The longest result, "-32768", fits the 8 digits.
                const int value = std::holds_alternative<int>(argument)
                                      ? static_cast<std::int16_t>(std::get<int>(argument))
                                      : 0;
                std::array<char, 8> digits{};
                const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
                append(std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
            } else if (std::holds_alternative<std::string_view>(argument)) {
                append(std::get<std::string_view>(argument));
            }
        } else if (ch == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            append("%");
            ++i;
        } else {
            append(std::string_view(&ch, 1));
        }
    }
    const std::string_view line(buffer.data(), length);
    outtextxy(x, y, line);
    // The height is that of the current font, so the style must be chosen before printing.
    y = static_cast<std::int16_t>(y + textheight("H") + 2);
    return static_cast<int>(length);
}

void clearMessagePanel() {
    setcolor(colour::LightGrey);
    rectangle(0, 385, 0 + 639, 385 + 91);
    setfillstyle(SOLID_FILL, colour::Black);
    // The fill stops at light grey, so the frame must be drawn first and in that same colour.
    floodfill(0 + 5, 385 + 5, colour::LightGrey);
}

void clearInputPanel() {
    setfillstyle(SOLID_FILL, colour::Black);
    setcolor(colour::Black);
    bar(165, 365, 165 + 310, 365 + 19);
}

void pressAnyKeyPrompt() {
    setcolor(colour::White);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    const PlacedText& prompt = screenTexts().keyPrompt;
    printPlaced(prompt);
    quizState().lastKey = static_cast<std::int16_t>(readKey());
    // Printing the same text again in black erases it; this works only while the font is
    // unchanged. Black stays the drawing colour afterwards.
    setcolor(colour::Black);
    printPlaced(prompt);
}

int readKey() { return readKeyCode(); }

namespace {

// Redraws the echo cells: the line's last 28 characters once it is longer.
void drawEcho(std::string_view line, std::size_t firstChangedCell) {
    // A 30-character line starts at index 2, so the cells show characters 2 to 29.
    const std::size_t start = line.size() > kEchoVisibleCells ? line.size() - kEchoVisibleCells : 0;
    for (std::size_t cell = firstChangedCell; cell < kEchoVisibleCells; ++cell) {
        const std::size_t index = start + cell;
        const char ch = index < line.size() ? line[index] : ' ';
        drawConsoleCell(kEchoLeft + static_cast<int>(cell) * kConsoleCellWidth, kEchoTop, ch, kEchoColour, colour::Black);
        if (index >= line.size()) break;  // one blank cell is all an edit can leave behind
    }
}

}  // namespace

bool isListCommand(std::string_view line) {
    return line == kEnglishScreenTexts.listCommand || line == screenTexts().listCommand;
}

bool isEndCommand(std::string_view line) {
    return line == kEnglishScreenTexts.endCommand || line == screenTexts().endCommand;
}

bool isAnswerCharacter(int key, Language language) {
    if (key >= 32 && key <= 126) return true;
    if (language != Language::French) return false;
    switch (key) {
        case 0x8C: case 0x9C: case 0x91: case 0x92: return true;  // Œ œ ‘ ’
        case 0xD7: case 0xF7: return false;                       // × ÷
        // Accented letters fill this range except for the two signs refused above, which must
        // therefore be tested first.
        default: return key >= 0xC0 && key <= 0xFF;
    }
}

void readAnswerLine() {
    const Language language = quizState().language;
    std::string line;
    const std::size_t maxLength = kAnswerLineSize - 1;
    for (;;) {
        const int key = readKey();
        if (key == 0) {  // a key without a character: drop its scan code too
            // Left unread, the second code would pass for a character: F1 gives 0 and then 59,
            // which is ';'.
            readKey();
            continue;
        }
        if (key == kKeyEnter) break;
        if (key == kKeyBackspace) {
            if (line.empty()) continue;
            line.pop_back();
            // Going from 29 to 28 characters moves the window's start from 1 to 0, so every cell
            // changes. From 28 to 27 only the last cell needs blanking.
            const bool scrolled = line.size() >= kEchoVisibleCells;
            drawEcho(line, scrolled ? 0 : line.size());
            continue;
        }
        if (!isAnswerCharacter(key, language) || line.size() == maxLength) continue;
        line.push_back(static_cast<char>(key));
        // The 29th character shifts the whole window by one; up to the 28th, only the new cell is
        // drawn.
        const bool scrolled = line.size() > kEchoVisibleCells;
        drawEcho(line, scrolled ? 0 : line.size() - 1);
    }
    auto& answer = quizState().answerLine;
    // copy adds no zero byte, so the fill supplies the terminator that answer() relies on and
    // removes the rest of a longer earlier line.
    answer.fill(0);
    line.copy(answer.data(), maxLength);
}
