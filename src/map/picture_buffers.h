// Memory for map picture blocks, with an optional limit so that running out
// of memory can be tried on purpose (korvanda-replay --heap-limit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// Limits the bytes of picture buffers allocated from now on, in all (each
// allocation counts, whether released or not); nullopt lifts the limit.
void setPictureBufferLimit(std::optional<std::size_t> limitBytes);

// A buffer of `size` bytes, or nullptr when memory (or the limit) runs out.
std::unique_ptr<std::uint8_t[]> allocatePictureBuffer(std::size_t size);

// The largest single picture buffer handed out since the limit was last set.
std::size_t largestPictureBuffer();
