// SPDX-License-Identifier: LGPL-3.0-or-later
// The key script the headless backend plays and the replay tool reads: the
// keys of a run written down as text, with <names> for the keys that type
// no character.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/input/keys.h"

// One key press: one code, or 0 and a scan code.
using KeyPress = std::vector<int>;

// A table key as a key script names it, between < and >.
using ScriptKeyName = KeyName;

// One name for each table key, in the table's order.
std::span<const ScriptKeyName> scriptKeyNames();
std::optional<Key> keyFromScriptName(std::string_view name);

// Parses a key script: UTF-8 text, each character one key press, a newline
// Enter; <esc> <bs> <tab> <enter> <ctrl-c> <f1>..<f12> <up> <down> <left>
// <right> <home> <end> <pgup> <pgdn> <ins> <del> name keys, <lt> is "<".
// A character the program cannot type gives no key; an unknown <name> is
// taken literally, character by character.
std::vector<KeyPress> parseKeyScript(std::string_view text);
