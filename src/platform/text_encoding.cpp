/*
 * Converts text between UTF-8 and one-byte Windows-1252 codes, with one 32-entry table serving
 * both directions. Going out, each byte passes through unicodeOf and then appendUtf8; coming in,
 * decodeUtf8 takes one character off the front and programCodeOf looks up its code. Failures
 * travel as empty optionals until the two whole-string functions substitute a character or drop
 * it.
 */
#include "platform/text_encoding.h"

#include <array>

namespace {

// 0x80..0x9F of Windows-1252; 0 where the code page has no character.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Picks the shortest form but does not validate, so callers must pass a real character. U+00E9
// becomes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::optional<std::uint8_t> programCodeOf(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<std::uint8_t>(character);
    // The index gives the code: U+2019 is entry 18, so 0x80 + 18 = 0x92. U+0080 to U+009F match no
    // entry and yield none.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == character) return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

std::optional<char32_t> unicodeOf(std::uint8_t code) {
    if (code < 0x80 || code >= 0xA0) return char32_t{code};
    const char32_t c = kHighControls[code - 0x80u];
    if (c == 0) return std::nullopt;
    return c;
}

DecodedCharacter decodeUtf8(std::string_view text) {
    if (text.empty()) return {std::nullopt, 0};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {char32_t{lead}, 1};
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes; C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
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
        // Skipping only the lead lets the byte that broke the sequence be decoded afresh: C3 41
        // gives one failure, then "A".
        if ((next & 0xC0) != 0x80) return {std::nullopt, 1};
        value = (value << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {std::nullopt, 1};
    return {value, length};
}

std::string utf8FromProgramText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) appendUtf8(out, unicodeOf(static_cast<std::uint8_t>(ch)).value_or(0xFFFD));
    return out;
}

std::string programTextFromUtf8(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const DecodedCharacter decoded = decodeUtf8(utf8);
        // The length is at least 1 for non-empty input, so the loop ends. A truncated E2 80 fails
        // once per byte and gives two replacements.
        utf8.remove_prefix(decoded.length);
        std::optional<std::uint8_t> code;
        if (decoded.character) code = programCodeOf(*decoded.character);
        if (code) {
            out.push_back(static_cast<char>(*code));
        } else if (replacement != 0) {
            // Appended as it stands, so it must already be a program code.
            out.push_back(replacement);
        }
    }
    return out;
}
