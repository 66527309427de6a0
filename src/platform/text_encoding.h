// The program's text is one byte a character, in the Windows-1252 code page:
// ASCII, the Latin-1 letters French needs (é, à, ç, É, ...) at their Latin-1
// codes, and the typographic apostrophe and the French ligatures at 0x92,
// 0x9C and 0x8C. Fonts index their glyphs by these codes, key codes carry
// them, and the answer line holds them. What comes from outside as Unicode
// (typed text, key scripts, the page) is turned into these codes here, and
// text that goes out to a page or a terminal is turned back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The code of a Unicode character in the program's code page; none for a
// character the code page lacks. Printable ASCII maps to itself.
std::optional<std::uint8_t> programCodeOf(char32_t character);

// The Unicode character of a code; none for the codes 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D, which the code page leaves unassigned.
std::optional<char32_t> unicodeOf(std::uint8_t code);

// The program's text as UTF-8; an unassigned code becomes U+FFFD.
std::string utf8FromProgramText(std::string_view text);

// UTF-8 as the program's text. A character the code page lacks, or a broken
// UTF-8 sequence, becomes `replacement` (or is left out when it is 0).
std::string programTextFromUtf8(std::string_view utf8, char replacement = '?');

// Decodes one UTF-8 character from the front of `text`: the character and how
// many bytes it took, or none (and one byte to skip) for a broken sequence.
struct DecodedCharacter {
    std::optional<char32_t> character;
    std::size_t length = 1;
};
DecodedCharacter decodeUtf8(std::string_view text);

// A UTF-8 literal turned into the program's code page when the program is
// compiled: "lac Érié"_programText. Only characters the code page has may
// occur (a compile error otherwise), so texts can be written as they read.
template <std::size_t N>
struct ProgramTextLiteral {
    std::array<char, N> bytes{};
    std::size_t length = 0;

    consteval ProgramTextLiteral(const char (&utf8)[N]) {
        std::size_t i = 0;
        while (i + 1 < N) {
            const auto lead = static_cast<unsigned char>(utf8[i]);
            char32_t c = lead;
            std::size_t size = 1;
            if (lead >= 0xF0) throw "no four-byte characters";
            if (lead >= 0xE0) {
                c = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                    (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
                size = 3;
            } else if (lead >= 0xC0) {
                c = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
                size = 2;
            } else if (lead >= 0x80) {
                throw "broken UTF-8";
            }
            bytes[length++] = static_cast<char>(programCodeFor(c));
            i += size;
        }
    }

    static consteval std::uint8_t programCodeFor(char32_t c) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
        switch (c) {
            case 0x2019: return 0x92;  // ’
            case 0x2018: return 0x91;  // ‘
            case 0x0153: return 0x9C;  // œ
            case 0x0152: return 0x8C;  // Œ
            case 0x00AB: return 0xAB;  // «
            default: throw "a character the code page lacks";
        }
    }

    constexpr std::string_view view() const { return {bytes.data(), length}; }
};

template <ProgramTextLiteral literal>
consteval std::string_view operator""_programText() {
    return literal.view();
}
