// SPDX-License-Identifier: LGPL-3.0-or-later
// Feeds arbitrary bytes to the map picture loader as its file, on a headless
// screen. The loader must draw the picture, run out of memory (status 12)
// or refuse the file (status 3) without having touched the screen or the
// palette; it must never read or draw outside a buffer.
//
// The bytes reach the loader through its real file path: they sit in an
// in-memory file (memfd) that the loader opens by its /proc/self/fd name,
// so nothing is written to disk and the working directory is left alone.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_limits.h"
#include "memory_file.h"
#include "map/map_picture.h"
#include "platform/backends/headless_backend.h"
#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/graphics/picture_buffers.h"
#include "platform/system/process.h"

namespace {

// The map picture file in memory, on a headless screen.
class InMemoryMapFile {
public:
    InMemoryMapFile() {
        // The loader's messages would drown the fuzzer's own report.
        if (!std::freopen("/dev/null", "w", stdout)) std::perror("stdout");
        installDisplayBackend(std::make_unique<HeadlessBackend>(std::vector<KeyPress>{}, HeadlessBackend::Options{}));
    }

    const std::string& hold(const std::uint8_t* data, std::size_t size) const {
        file_.hold(data, size);
        return file_.path();
    }

private:
    MemoryFile file_{"can.bgi"};
};

bool screenIsBlank() {
    static const Framebuffer blank{};
    return std::memcmp(screenPixels().data(), blank.data(), blank.size()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InMemoryMapFile file;
    const std::string& path = file.hold(data, size);
    if (!graphicsActive()) {
        int driver = DETECT;
        int mode = 0;
        initgraph(&driver, &mode, "");
    }
    clearviewport();
    const Palette paletteBefore = currentPalette();
    setPictureBufferLimit(kMapFuzzPictureMemoryBudget);

    int status = -1;
    try {
        drawMapPictureFrom(path);
    } catch (const ProcessExit& exit) {
        status = exit.status;
    }

    if (status != -1 && status != kOutOfHeapStatus && status != kBadMapFileStatus) __builtin_trap();
    if (pictureBufferBytesHeld() != 0) __builtin_trap();
    if (status == kBadMapFileStatus) {
        // A refused file is refused before anything is drawn.
        if (currentPalette() != paletteBefore) __builtin_trap();
        if (!screenIsBlank()) __builtin_trap();
    }
    return 0;
}
