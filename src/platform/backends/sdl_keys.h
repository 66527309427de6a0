// SDL's keys as the key table's.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/keys.h"

// The table key of an SDL key, if it has one. The keypad's digit keys act as
// the cursor keys while Num Lock is off, as they do on the PC.
std::optional<Key> tableKeyOf(const SDL_Keysym& key);
