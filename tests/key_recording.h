// SPDX-License-Identifier: LGPL-3.0-or-later
// A key sink that keeps the codes pushed into it, for the tests of the key
// tables and of each backend's key translation.
#pragma once

#include <vector>

#include "platform/input/keys.h"

class RecordingSink final : public KeySink {
public:
    void pushKeyCode(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// The codes the program reads for one press of `key`.
inline std::vector<int> codesOf(Key key) {
    RecordingSink sink;
    pushKey(sink, key);
    return sink.codes;
}
