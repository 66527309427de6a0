// The program's text is one byte a character, in the Windows-1252 code page:
// ASCII, the Latin-1 letters French needs (é, à, ç, É, ...) at their Latin-1
// codes, and the typographic apostrophe and the French ligatures at 0x92,
// 0x9C and 0x8C. Fonts index their glyphs by these codes, key codes carry
// them, and the answer line holds them. What comes from outside as Unicode
// (typed text, key scripts, the page) is turned into these codes here, and
// text that goes out to a page or a terminal is turned back.
#pragma once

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
