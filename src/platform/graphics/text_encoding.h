// SPDX-License-Identifier: LGPL-3.0-or-later
// The program's text is one byte a character, in the Windows-1252 code page:
// ASCII, the Latin-1 letters French needs (é, à, ç, É, ...) at their Latin-1
// codes, and the typographic apostrophe and the French ligatures at 0x92,
// 0x9C and 0x8C. Fonts index their glyphs by these codes, key codes carry
// them, and the answer line holds them. What comes from outside as Unicode
// (typed text, key scripts, the page) is turned into these codes here, and
// text that goes out to a page or a terminal is turned back. The character
// routines are constexpr, so that texts written in UTF-8 in the source are
// turned into the code page when the program is compiled.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text_encoding_detail {

// 0x80..0x9F of Windows-1252; 0 where the code page has no character.
inline constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace text_encoding_detail

// The code of a Unicode character in the program's code page; none for a
// character the code page lacks. Printable ASCII maps to itself.
constexpr std::optional<std::uint8_t> programCodeOf(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<std::uint8_t>(character);
    const auto& high = text_encoding_detail::kHighControls;
    for (std::size_t i = 0; i < high.size(); ++i)
        if (high[i] != 0 && high[i] == character) return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

// The Unicode character of a code; none for the codes 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D, which the code page leaves unassigned.
constexpr std::optional<char32_t> unicodeOf(std::uint8_t code) {
    if (code < 0x80 || code >= 0xA0) return char32_t{code};
    const char32_t c = text_encoding_detail::kHighControls[code - 0x80u];
    if (c == 0) return std::nullopt;
    return c;
}

// Decodes one UTF-8 character from the front of `text`: the character and how
// many bytes it took, or none (and one byte to skip) for a broken sequence.
struct DecodedCharacter {
    std::optional<char32_t> character;
    std::size_t length = 1;
};

constexpr DecodedCharacter decodeUtf8(std::string_view text) {
    if (text.empty()) return {std::nullopt, 0};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {char32_t{lead}, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07u, least = 0x10000;
    } else {
        return {std::nullopt, 1};
    }
    if (text.size() < length) return {std::nullopt, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {std::nullopt, 1};
        value = (value << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {std::nullopt, 1};
    return {value, length};
}

// The program's text as UTF-8; an unassigned code becomes U+FFFD.
std::string utf8FromProgramText(std::string_view text);

// UTF-8 as the program's text. A character the code page lacks, or a broken
// UTF-8 sequence, becomes `replacement` (or is left out when it is 0).
std::string programTextFromUtf8(std::string_view utf8, char replacement = '?');

// A UTF-8 literal turned into the program's code page when the program is
// compiled: "lac Érié"_programText. Only characters the code page has may
// occur (a compile error otherwise), so texts can be written as they read.
template <std::size_t N>
struct ProgramTextLiteral {
    std::array<char, N> bytes{};
    std::size_t length = 0;

    consteval ProgramTextLiteral(const char (&utf8)[N]) {
        std::string_view rest(utf8, N - 1);
        while (!rest.empty()) {
            const DecodedCharacter decoded = decodeUtf8(rest);
            if (!decoded.character) throw "broken UTF-8";
            const std::optional<std::uint8_t> code = programCodeOf(*decoded.character);
            if (!code) throw "a character the code page lacks";
            bytes[length++] = static_cast<char>(*code);
            rest.remove_prefix(decoded.length);
        }
    }

    constexpr std::string_view view() const { return {bytes.data(), length}; }
};

template <ProgramTextLiteral literal>
consteval std::string_view operator""_programText() {
    return literal.view();
}
