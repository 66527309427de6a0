// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/graphics/text_encoding.h"

namespace {

// Converts whole strings between the program's code page and UTF-8, one character at a time,
// through the header's constexpr lookups. Going out, a byte can grow to three; coming in, a
// character without a code is replaced or dropped.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // The euro sign, U+20AC, splits into 0x2, 0x02 and 0x2C and gives E2 82 AC.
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
        // The length is at least 1 while text remains, so the loop ends. A broken sequence skips
        // one byte: a trailing E2 82 yields two replacements.
        utf8.remove_prefix(decoded.length);
        std::optional<std::uint8_t> code;
        if (decoded.character) code = programCodeOf(*decoded.character);
        if (code) {
            out.push_back(static_cast<char>(*code));
        } else if (replacement != 0) {
            out.push_back(replacement);
        }
    }
    return out;
}
