// SPDX-License-Identifier: LGPL-3.0-or-later
#include "platform/present/full_screen.h"

#include <algorithm>

#include "platform/graphics/graphics.h"

FullScreenPicture fullScreenPicture(int displayWidth, int displayHeight) {
    // The width at full display height, multiplied before dividing to keep precision. On 1920x1080
    // it is 1080 * 640 / 480 = 1440, which fits, so the picture is 1440x1080 at left 240 with
    // whole factor 1080 / 480 = 2.
    const long byHeight = static_cast<long>(displayHeight) * kScreenWidth / kScreenHeight;
    int width = displayWidth;
    int height = displayHeight;
    if (byHeight <= displayWidth) {
        width = static_cast<int>(byHeight);
    } else {
        height = static_cast<int>(static_cast<long>(displayWidth) * kScreenHeight / kScreenWidth);
    }
    // The divisions round down and can reach 0 on a tiny display.
    width = std::max(width, 1);
    height = std::max(height, 1);
    return FullScreenPicture{(displayWidth - width) / 2, (displayHeight - height) / 2, width, height,
                             std::max(1, height / kScreenHeight)};
}

FullScreenStage fullScreenStage(const FullScreenPicture& picture) {
    return FullScreenStage{kScreenWidth * picture.wholeFactor, kScreenHeight * picture.wholeFactor};
}
