// SPDX-License-Identifier: LGPL-3.0-or-later
// Memory for map picture blocks, with an optional limit so that running out
// of memory can be tried on purpose (korvanda-replay --heap-limit), and a
// count of what is held, for the memory figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// Gives a picture buffer back and takes it off the count of bytes held.
struct PictureBufferRelease {
    std::size_t size = 0;
    void operator()(std::uint8_t* bytes) const;
};

using PictureBuffer = std::unique_ptr<std::uint8_t[], PictureBufferRelease>;

// Limits the bytes of picture buffers held at once from now on (a buffer
// that would take the bytes held past it is refused); nullopt lifts the
// limit. Also starts the figures below afresh.
void setPictureBufferLimit(std::optional<std::size_t> limitBytes);

// Lets `count` more buffers through and refuses every one after them, as
// memory running out part way through a picture would (for tests); nullopt
// refuses none. setPictureBufferLimit lifts it too.
void refusePictureBuffersAfter(std::optional<std::size_t> count);

// A buffer of `size` bytes, or an empty one when memory (or the limit) runs out.
PictureBuffer allocatePictureBuffer(std::size_t size);

// The largest single picture buffer handed out since the limit was last set.
std::size_t largestPictureBuffer();
// The most bytes of picture buffers held at once since the limit was last set.
std::size_t peakPictureBufferBytes();
// The bytes of picture buffers held now.
std::size_t pictureBufferBytesHeld();
