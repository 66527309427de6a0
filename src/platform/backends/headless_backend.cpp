#include "platform/backends/headless_backend.h"

#include <array>
#include <utility>

#include "platform/keyboard.h"
#include "platform/process.h"

namespace {

struct ScriptName {
    std::string_view name;
    KeyPress press;
};

KeyPress named(NamedKey key) { return {0, scanCodeOf(key)}; }

const std::vector<ScriptName>& scriptNames() {
    static const std::vector<ScriptName> names = {
        {"esc", {kKeyEscape}},       {"bs", {kKeyBackspace}},      {"tab", {kKeyTab}},
        {"enter", {kKeyEnter}},      {"ctrl-c", {3}},              {"lt", {'<'}},
        {"f1", named(NamedKey::F1)}, {"f2", named(NamedKey::F2)},  {"f3", named(NamedKey::F3)},
        {"f4", named(NamedKey::F4)}, {"f5", named(NamedKey::F5)},  {"f6", named(NamedKey::F6)},
        {"f7", named(NamedKey::F7)}, {"f8", named(NamedKey::F8)},  {"f9", named(NamedKey::F9)},
        {"f10", named(NamedKey::F10)}, {"f11", named(NamedKey::F11)}, {"f12", named(NamedKey::F12)},
        {"up", named(NamedKey::Up)}, {"down", named(NamedKey::Down)}, {"left", named(NamedKey::Left)},
        {"right", named(NamedKey::Right)}, {"home", named(NamedKey::Home)}, {"end", named(NamedKey::End)},
        {"pgup", named(NamedKey::PageUp)}, {"pgdn", named(NamedKey::PageDown)},
        {"ins", named(NamedKey::Insert)}, {"del", named(NamedKey::Delete)},
    };
    return names;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for stray bytes).
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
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
                const std::string_view name = text.substr(i + 1, close - i - 1);
                bool found = false;
                for (const auto& entry : scriptNames()) {
                    if (entry.name == name) {
                        presses.push_back(entry.press);
                        found = true;
                        break;
                    }
                }
                if (found) {
                    i = close + 1;
                    continue;
                }
            }
            presses.push_back({'<'});
            ++i;
            continue;
        }
        if (ch == '\r') {
            presses.push_back({kKeyEnter});
            i += (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (ch == '\n') {
            presses.push_back({kKeyEnter});
        } else if (ch == '\t') {
            presses.push_back({kKeyTab});
        } else if (ch >= 32 && ch < 127) {
            presses.push_back({ch});
        }
        i += ch >= 0x80 ? utf8Length(ch) : 1;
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
    return open_;
}

void HeadlessBackend::closeScreen() { open_ = false; }

void HeadlessBackend::captureFinalFrame() {
    if (observer_) observer_(CapturedFrame{FrameKind::Final, 0, virtualMs_, screenPixels(), currentPalette()});
}

void HeadlessBackend::wait(const WaitRequest& request, const Framebuffer& frame, const Palette& palette,
                           KeySink& keys) {
    if (request.kind == WaitKind::Pause) {
        if (observer_) observer_(CapturedFrame{FrameKind::Pause, request.pauseMs, virtualMs_, frame, palette});
        virtualMs_ += request.pauseMs;
        return;
    }
    if (observer_) observer_(CapturedFrame{FrameKind::Key, 0, virtualMs_, frame, palette});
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
