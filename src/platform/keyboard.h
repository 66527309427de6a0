// Key codes and the key queue. A key with a character gives its code; a key
// without one gives 0 and then its PC scan code on the next read.
#pragma once

#include <optional>
#include <string_view>

constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

// Keys without a character, named for the backends' shared table.
enum class NamedKey {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
};

// PC scan code of a key without a character.
int scanCodeOf(NamedKey key);
// Looks up a key by its browser/DOM name ("F1", "ArrowUp", "PageDown", ...).
std::optional<NamedKey> namedKeyFromDomName(std::string_view name);

// Queues the codes of one key press: a character, or 0 + scan code.
void queueCharacterKey(int code);
void queueNamedKey(NamedKey key);
bool keyQueued();
void discardQueuedKeys();

class KeySink;
// The key queue, as the display backends fill it.
KeySink& platformKeySink();

// Waits (through the display backend) until a key is queued, then takes it.
// After graphics mode is left, reads from the text console instead.
int readKeyCode();
