// Feeds arbitrary bytes to the stroked font's reader; whatever it accepts is
// then measured and drawn at every size, so a font that slips through with
// inconsistent tables shows up as an out-of-bounds read here.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/fonts/stroked_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto font = StrokedFont::parse(std::span(data, size));
    if (!font) return 0;
    // Every byte value, including those the font lacks.
    char all[256];
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    const std::string_view text(all, sizeof all);
    // Kept so the drawing cannot be optimised away.
    volatile long sink = 0;
    const LinePlotter plot = [&sink](int x1, int y1, int x2, int y2) { sink = sink + (x1 ^ y1 ^ x2 ^ y2); };
    for (int size = StrokedFont::kMinSize - 1; size <= StrokedFont::kMaxSize + 1; ++size) {
        sink = sink + font->heightAtSize(size) + font->textWidth(text, size);
        font->draw(-7, 3, text, size, plot);
    }
    return 0;
}
