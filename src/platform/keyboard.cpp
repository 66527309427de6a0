/*
 * Holds one process-wide queue of key codes and hands them out one at a time. Codes enter through
 * the queue functions here or through the sink that the display backend fills while readKeyCode
 * waits. A key without a character takes two entries, 0 and then its scan code, so its reader must
 * call readKeyCode twice. Queued codes are used up before the text console or the backend is asked
 * for more.
 */
#include "platform/keyboard.h"

#include <array>
#include <deque>
#include <utility>

#include "platform/display_backend.h"
#include "platform/graphics.h"

namespace {

struct NamedKeyInfo {
    NamedKey key;
    int scanCode;
    std::string_view domName;  // KeyboardEvent.key
};

// The shared table of keys without a character, for every backend.
constexpr std::array<NamedKeyInfo, 22> kNamedKeys = {{
    {NamedKey::F1, 59, "F1"},       {NamedKey::F2, 60, "F2"},          {NamedKey::F3, 61, "F3"},
    {NamedKey::F4, 62, "F4"},       {NamedKey::F5, 63, "F5"},          {NamedKey::F6, 64, "F6"},
    {NamedKey::F7, 65, "F7"},       {NamedKey::F8, 66, "F8"},          {NamedKey::F9, 67, "F9"},
    {NamedKey::F10, 68, "F10"},     {NamedKey::F11, 133, "F11"},       {NamedKey::F12, 134, "F12"},
    {NamedKey::Home, 71, "Home"},   {NamedKey::Up, 72, "ArrowUp"},     {NamedKey::PageUp, 73, "PageUp"},
    {NamedKey::Left, 75, "ArrowLeft"}, {NamedKey::Right, 77, "ArrowRight"}, {NamedKey::End, 79, "End"},
    {NamedKey::Down, 80, "ArrowDown"}, {NamedKey::PageDown, 81, "PageDown"}, {NamedKey::Insert, 82, "Insert"},
    {NamedKey::Delete, 83, "Delete"},
}};

class KeyQueue final : public KeySink {
public:
    void pushKeyCode(int code) override { codes_.push_back(code & 0xFF); }
    bool empty() const { return codes_.empty(); }
    // The caller must have seen that the queue is not empty, as front() on an empty deque is
    // undefined.
    int take() {
        const int code = codes_.front();
        codes_.pop_front();
        return code;
    }
    void clear() { codes_.clear(); }

private:
    std::deque<int> codes_;
};

KeyQueue& keyQueue() {
    static KeyQueue queue;
    return queue;
}

}  // namespace

KeySink& platformKeySink() { return keyQueue(); }

int scanCodeOf(NamedKey key) {
    for (const auto& info : kNamedKeys)
        if (info.key == key) return info.scanCode;
    // Reached only for a value missing from the table; queueNamedKey would then queue two zeros.
    return 0;
}

// The comparison is exact, case included: "ArrowUp" finds NamedKey::Up, "arrowup" finds nothing.
std::optional<NamedKey> namedKeyFromDomName(std::string_view name) {
    for (const auto& info : kNamedKeys)
        if (info.domName == name) return info.key;
    return std::nullopt;
}

void queueCharacterKey(int code) { keyQueue().pushKeyCode(code); }

void queueNamedKey(NamedKey key) {
    // The 0 marks the next code as a scan code: F1 is queued as 0, 59, and 59 alone would read as
    // a semicolon.
    keyQueue().pushKeyCode(0);
    keyQueue().pushKeyCode(scanCodeOf(key));
}

bool keyQueued() { return !keyQueue().empty(); }
void discardQueuedKeys() { keyQueue().clear(); }

int readKeyCode() {
    // Keys typed while the graphics screen was up are still the next ones.
    if (!keyQueue().empty()) return keyQueue().take();
    if (!graphicsActive()) return displayBackend().readTextModeKey();
    while (keyQueue().empty())
        displayBackend().wait(WaitRequest{WaitKind::Key, 0}, screenPixels(), currentPalette(), keyQueue());
    return keyQueue().take();
}
