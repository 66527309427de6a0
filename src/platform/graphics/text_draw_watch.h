// SPDX-License-Identifier: LGPL-3.0-or-later
// Texts drawn outside outtextxy, told to a backend that observes text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Watches one text drawn outside outtextxy (the text console's cells) for
// a display backend that observes text (see DisplayBackend::textDrawn):
// made before the text is drawn, with the box it will be drawn in;
// report() after it, which tells the backend the pixels of the box that
// the text changed to its colour. Costs nothing when the backend does not
// observe text.
class TextDrawWatch {
public:
    TextDrawWatch(int left, int top, int right, int bottom, std::string_view text, int colour,
                  bool consoleCell);
    void report();

private:
    bool watching_ = false;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::string_view text_;
    int colour_ = 0;
    bool consoleCell_ = false;
    std::vector<std::uint8_t> before_;  // the box as it was before the text
};
