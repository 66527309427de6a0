// SPDX-License-Identifier: LGPL-3.0-or-later
// The screen's 16 colour indices, by their colours in the default palette.
// The map picture sets its own palette, but the program's drawing means
// these colours by these indices.
#pragma once

namespace colour {

enum Index : int {
    Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
    DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};

}  // namespace colour
