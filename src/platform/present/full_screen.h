// SPDX-License-Identifier: LGPL-3.0-or-later
// Where the 640x480 screen goes on a whole display, and at what whole
// factor it is drawn before the smooth scaling to that size.
#pragma once

struct FullScreenPicture {
    int left, top, width, height;  // the picture on the display
    int wholeFactor;               // nearest-neighbour factor before smoothing
};

// The largest 4:3 picture the display holds, centred: the display's whole
// height on a wide one. The whole factor is the largest not above the
// picture's scale (at least 1).
FullScreenPicture fullScreenPicture(int displayWidth, int displayHeight);

// The texture the screen is staged in before smoothing: the screen at the
// picture's whole factor. A stage of another size must be made anew.
struct FullScreenStage {
    int width, height;
    bool operator==(const FullScreenStage&) const = default;
};
FullScreenStage fullScreenStage(const FullScreenPicture& picture);
