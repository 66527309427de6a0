// SPDX-License-Identifier: LGPL-3.0-or-later
// korvanda-replay: runs the program headless from a key script.
//   korvanda-replay [--language=fr|en] [--seed N] [--frames DIR [--only-frames N,N...]] [--no-graphics]
//                   [--heap-limit BYTES] KEYFILE
//   korvanda-replay --help | --version
// Without --language the edition follows the locale, as the window does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "common/indexed_png.h"
#include "platform/system/process.h"
#include "replay/replay.h"
#include "shell/command_line.h"
#include "shell/language_choice.h"

namespace {

constexpr const char* kUsage =
    "usage: korvanda-replay [--language=fr|en] [--seed N] [--frames DIR [--only-frames N,N...]] "
    "[--no-graphics] [--heap-limit BYTES] KEYFILE\n";

constexpr const char* kHelp =
    "\n"
    "Runs the korvanda quiz headless from a key script, in the current directory.\n"
    "KEYFILE is UTF-8 text: each character is one key press, a newline is Enter;\n"
    "<esc>, <bs>, <enter>, <f1>...<f12>, <up>... name keys and <lt> is a literal <.\n"
    "\n"
    "  --language=fr, --language=en  the edition; without it, the locale's\n"
    "  --seed N                      fix the start time, and so the quiz's picks\n"
    "  --frames DIR                  write a PNG each time the program waits\n"
    "                                (DIR/0001.png, ..., DIR/final.png, DIR/frames.txt)\n"
    "  --only-frames N,N...          with --frames, write only those frames\n"
    "  --no-graphics                 make the display fail to open\n"
    "  --heap-limit BYTES            cap the memory for map picture buffers\n"
    "  --help                        print this help and exit\n"
    "  --version                     print the version and exit\n"
    "\n"
    "See korvanda-replay(6).\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Accepts text only if the whole of it is one number: "12x" stops at the x, and "" has no digits.
// strtoll reports overflow through errno and does not clear it on success, hence the reset first.
// Signs pass, so "-5" gives -5 and callers check the range themselves.
bool parseNumber(const char* text, long long& value) {
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

// "3,17,250": frame numbers, each at least 1.
bool parseFrameNumbers(const std::string& text, std::set<long long>& numbers) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        long long value = 0;
        // An empty item fails too, as it has no digits, so "3,,5" is refused.
        if (!parseNumber(item.c_str(), value) || value < 1) return false;
        numbers.insert(value);
    }
    // getline yields no item after a final comma, so "3," would pass as "3" without the second
    // test. Empty text leaves the set empty, which ends the test before back() is called on it.
    return !numbers.empty() && text.back() != ',';
}

const char* kindName(FrameKind kind) {
    switch (kind) {
        case FrameKind::Key: return "key";
        case FrameKind::Pause: return "pause";
        case FrameKind::Final: return "final";
    }
    return "key";
}

}  // namespace

int main(int argc, char** argv) {
    keepStatusWhenOutputFails();
    ReplayOptions options;
    std::string framesDir;
    std::set<long long> onlyFrames;  // empty: every frame
    std::string keyFile;
    // Set before the arguments are read, so that a language option replaces it.
    options.language = languageFromProcessEnvironment();
    // An option whose value is absent or malformed matches no branch of its own and falls through
    // to usage(): "--seed abc" fails parseNumber, and the key file branch refuses a leading dash.
    // The later of two equal options wins, except that --only-frames adds its numbers to the same
    // set.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long value = 0;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("korvanda-replay %.*s\n", static_cast<int>(programVersion().size()), programVersion().data());
            return 0;
        } else if (isLanguageArgument(arg)) {
            const std::optional<Language> language = languageOption(arg);
            if (!language) return usage();
            options.language = *language;
        } else if (arg == "--seed" && i + 1 < argc && parseNumber(argv[i + 1], value)) {
            options.seed = value;
            ++i;
        } else if (arg == "--frames" && i + 1 < argc) {
            framesDir = argv[++i];
        } else if (arg == "--only-frames" && i + 1 < argc && parseFrameNumbers(argv[i + 1], onlyFrames)) {
            ++i;
        } else if (arg == "--no-graphics") {
            options.noGraphics = true;
        } else if (arg == "--heap-limit" && i + 1 < argc && parseNumber(argv[i + 1], value) && value >= 0) {
            options.heapLimit = static_cast<std::size_t>(value);
            ++i;
        } else if (keyFile.empty() && !arg.empty() && arg[0] != '-') {
            // A second file name finds keyFile filled and ends in usage().
            keyFile = arg;
        } else {
            return usage();
        }
    }
    if (keyFile.empty() || (!onlyFrames.empty() && framesDir.empty())) return usage();
    std::ifstream in(keyFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "korvanda-replay: cannot read %s\n", keyFile.c_str());
        return 2;
    }
    // Read whole and in binary mode, so the bytes reach parseKeyScript without newline
    // translation.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // The sink below holds these by reference, so they must live until runReplay has returned.
    std::ofstream frameList;
    int frameNumber = 0;
    bool framesOk = true;
    ReplayFrameSink sink;
    if (!framesDir.empty()) {
        std::error_code error;
        // The error is not looked at here: if the directory cannot be made, opening frames.txt in
        // it fails and is reported.
        std::filesystem::create_directories(framesDir, error);
        frameList.open(std::filesystem::path(framesDir) / "frames.txt");
        if (!frameList) {
            std::fprintf(stderr, "korvanda-replay: cannot write frames to %s\n", framesDir.c_str());
            return 2;
        }
        // The number advances before the filter is applied, so chosen frames keep the numbers of a
        // full run: with --only-frames 3 the third wait becomes 0003.png, and the first two leave
        // neither a file nor a line in frames.txt. The final frame has no number and is left out
        // whenever a choice is given. Four digits are a minimum: frame 10000 becomes 10000.png.
        sink = [&](const CapturedFrame& frame) {
            char name[32];
            if (frame.kind == FrameKind::Final)
                std::snprintf(name, sizeof name, "final.png");
            else
                std::snprintf(name, sizeof name, "%04d.png", ++frameNumber);
            // A long run's few frames of interest, without writing the rest.
            if (!onlyFrames.empty() && (frame.kind == FrameKind::Final || !onlyFrames.contains(frameNumber))) return;
            // &= still calls the writer after an earlier failure, so one bad frame does not stop
            // the others, and the failure is remembered.
            framesOk &= writeIndexedPng((std::filesystem::path(framesDir) / name).string(), frame.pixels, frame.palette);
            frameList << name << ' ' << kindName(frame.kind) << ' ' << frame.pauseMs << ' ' << frame.virtualMs << '\n';
        };
    }
    const ReplayResult result = runReplay(parseKeyScript(text), options, sink);
    // Frames that could not be written give a message only; the exit status stays the one
    // runReplay reports.
    if (!framesOk) std::fprintf(stderr, "korvanda-replay: some frames could not be written\n");
    return result.status;
}
