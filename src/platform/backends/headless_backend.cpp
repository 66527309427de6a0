#include "platform/backends/headless_backend.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/present/display_backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_access.h"
#include "platform/input/keyboard.h"
#include "platform/input/keys.h"
#include "platform/system/process.h"
#include "platform/graphics/text_encoding.h"

namespace {

// Collects the codes of one key press as the key table gives them.
class PressRecorder final : public KeySink {
public:
    void pushKeyCode(int code) override { press.push_back(code); }
    KeyPress press;
};

KeyPress pressOf(Key key) {
    PressRecorder recorder;
    pushKey(recorder, key);
    return recorder.press;
}

// A <name> in a script: a table key, or one of the two names for keys
// with a character.
std::optional<KeyPress> namedPress(std::string_view name) {
    if (const std::optional<Key> key = keyFromScriptName(name)) return pressOf(*key);
    PressRecorder recorder;
    if (name == "lt") pushCharacter(recorder, '<');
    else if (name == "ctrl-c") pushCtrlLetter(recorder, 'c');
    else return std::nullopt;
    return recorder.press;
}

}  // namespace

std::vector<KeyPress> parseKeyScript(std::string_view text) {
    std::vector<KeyPress> presses;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (std::optional<KeyPress> press = namedPress(text.substr(i + 1, close - i - 1))) {
                    presses.push_back(std::move(*press));
                    i = close + 1;
                    continue;
                }
            }
            presses.push_back({'<'});
            ++i;
            continue;
        }
        if (ch == '\r') {
            presses.push_back(pressOf(Key::Enter));
            i += (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (ch == '\n') {
            presses.push_back(pressOf(Key::Enter));
        } else if (ch == '\t') {
            presses.push_back(pressOf(Key::Tab));
        } else {
            // A character in UTF-8 is the key that types it; one the program
            // cannot type (or a broken sequence) presses nothing.
            const DecodedCharacter decoded = decodeUtf8(text.substr(i));
            PressRecorder recorder;
            if (decoded.character && pushTypedCharacter(recorder, *decoded.character))
                presses.push_back(recorder.press);
            i += decoded.length;
            continue;
        }
        ++i;
    }
    return presses;
}

HeadlessBackend::HeadlessBackend(std::vector<KeyPress> script, Options options)
    : script_(script.begin(), script.end()), options_(options) {}

void HeadlessBackend::appendKeys(const std::vector<KeyPress>& presses) {
    script_.insert(script_.end(), presses.begin(), presses.end());
    exhausted_ = false;
}

bool HeadlessBackend::openScreen() {
    open_ = options_.displayAvailable;
    description_.clear();
    return open_;
}

void HeadlessBackend::closeScreen() {
    open_ = false;
    description_.clear();
}

void HeadlessBackend::captureFinalFrame() {
    if (observer_) observer_(CapturedFrame{FrameKind::Final, 0, virtualMs_, screenPixels(), currentPalette(), description_});
}

void HeadlessBackend::wait(const WaitRequest& request, const Framebuffer& frame, const Palette& palette,
                           KeySink& keys) {
    if (request.kind == WaitKind::Pause) {
        if (observer_) observer_(CapturedFrame{FrameKind::Pause, request.pauseMs, virtualMs_, frame, palette, description_});
        virtualMs_ += request.pauseMs;
        return;
    }
    if (observer_) observer_(CapturedFrame{FrameKind::Key, 0, virtualMs_, frame, palette, description_});
    if (script_.empty()) {
        exhausted_ = true;
        endProcess(0);
    }
    for (const int code : script_.front()) keys.pushKeyCode(code);
    script_.pop_front();
}

int HeadlessBackend::readTextModeKey() {
    if (script_.empty()) return 0;
    const int code = script_.front().front();
    script_.pop_front();
    return code;
}

HeadlessBackend* openHeadlessScreen(std::vector<KeyPress> script, HeadlessBackend::Options options) {
    auto backend = std::make_unique<HeadlessBackend>(std::move(script), options);
    HeadlessBackend* headless = backend.get();
    installDisplayBackend(std::move(backend));
    discardQueuedKeys();
    int driver = DETECT;
    int mode = 0;
    initgraph(&driver, &mode, "");
    return graphicsActive() ? headless : nullptr;
}
