// Feeds arbitrary bytes to the map picture loader as can.bgi, on a headless
// screen with a small picture-memory budget. The loader must draw the
// picture, run out of memory (status 12) or refuse the file (status 3)
// without having touched the screen or the palette; it must never read or
// draw outside a buffer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "map/map_picture.h"
#include "platform/picture_buffers.h"
#include "platform/backends/headless_backend.h"
#include "platform/display_backend.h"
#include "platform/graphics.h"
#include "platform/process.h"

namespace {

// Room for every block of a small picture but only two strips of the widest
// seed (five of 1226 bytes), so its later strips run out of memory.
constexpr std::size_t kPictureMemoryBudget = 3000;

// A private working directory for can.bgi, removed when the run ends.
class FuzzDirectory {
public:
    FuzzDirectory()
        : dir_(std::filesystem::temp_directory_path() / ("korvanda-map-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        // The loader's messages would drown the fuzzer's own report.
        if (!std::freopen("/dev/null", "w", stdout)) std::perror("stdout");
        installDisplayBackend(std::make_unique<HeadlessBackend>(std::vector<KeyPress>{}, HeadlessBackend::Options{}));
    }
    ~FuzzDirectory() {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

private:
    std::filesystem::path dir_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzDirectory directory;
    {
        std::ofstream out("can.bgi", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (!graphicsActive()) {
        int driver = DETECT;
        int mode = 0;
        initgraph(&driver, &mode, "");
    }
    clearviewport();
    const Palette paletteBefore = currentPalette();
    setPictureBufferLimit(kPictureMemoryBudget);

    int status = -1;
    try {
        drawMapPicture();
    } catch (const ProcessExit& exit) {
        status = exit.status;
    }

    if (status != -1 && status != kOutOfHeapStatus && status != kBadMapFileStatus) __builtin_trap();
    if (pictureBufferBytesHeld() != 0) __builtin_trap();
    if (status == kBadMapFileStatus) {
        // A refused file is refused before anything is drawn.
        if (currentPalette() != paletteBefore) __builtin_trap();
        for (const std::uint8_t pixel : screenPixels())
            if (pixel != 0) __builtin_trap();
    }
    return 0;
}
