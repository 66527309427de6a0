// SPDX-License-Identifier: LGPL-3.0-or-later
// Soak: 10,000 trips between the menu, the modes and the list must peak at
// the same heap use as 100 trips. Counts every allocation of the process.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <filesystem>
#include <fstream>

#include "platform/backends/headless_backend.h"
#include "platform/present/display_backend.h"
#include "platform/input/keyboard.h"
#include "platform/system/process.h"
#include "shell/program.h"

namespace {

std::size_t liveBytes = 0;
std::size_t peakBytes = 0;

void* countedAllocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    liveBytes += malloc_usable_size(p);
    if (liveBytes > peakBytes) peakBytes = liveBytes;
    return p;
}

void countedRelease(void* p) {
    if (!p) return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return countedAllocate(size); }
void* operator new[](std::size_t size) { return countedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { countedRelease(p); }
void operator delete[](void* p) noexcept { countedRelease(p); }
void operator delete(void* p, std::size_t) noexcept { countedRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { countedRelease(p); }

namespace {

// Runs `trips` trips, handing the keys of each trip to the program only when
// it has used up the last, so the script itself does not grow with the count.
std::size_t peakFor(int trips) {
    const std::vector<KeyPress> tripKeys[2] = {parseKeyScript("2list\nkwrong\nkend\n"), parseKeyScript("1list\nkend\n")};
    auto backend = std::make_unique<HeadlessBackend>(parseKeyScript("x"), HeadlessBackend::Options{});
    HeadlessBackend& headless = *backend;
    int tripsLeft = trips;
    headless.setFrameObserver([&](const CapturedFrame& frame) {
        if (frame.kind == FrameKind::Key && headless.keysLeft() == 0 && tripsLeft > 0)
            headless.appendKeys(tripKeys[tripsLeft-- % 2]);
    });
    installDisplayBackend(std::move(backend));
    discardQueuedKeys();
    const std::size_t base = liveBytes;
    peakBytes = liveBytes;
    try {
        runProgram();
    } catch (const ProcessExit&) {
    }
    const std::size_t peak = peakBytes - base;
    if (!headless.scriptExhausted() || tripsLeft != 0) {
        std::fprintf(stderr, "run ended early\n");
        std::exit(1);
    }
    installDisplayBackend(nullptr);
    return peak;
}

}  // namespace

int main(int argc, char** argv) {
    // On the real map, from the given data directory; the map is committed,
    // so a directory without it is a failure.
    if (argc != 2 || !std::filesystem::exists(std::filesystem::path(argv[1]) / "can.bgi")) {
        std::fprintf(stderr, "usage: soak_memory DATA_DIR (a directory holding can.bgi)\n");
        return 1;
    }
    std::filesystem::current_path(argv[1]);
    peakFor(10);  // warm up: the font and other one-time loads
    const std::size_t at100 = peakFor(100);
    const std::size_t at10000 = peakFor(10000);
    std::printf("peak heap above the start: %zu bytes after 100 trips, %zu bytes after 10000 trips\n", at100,
                at10000);
    return at100 == at10000 ? 0 : 1;
}
