#pragma once
// Keys as the user's keyboard layout gives them. A printable key types the
// character the layout puts on it (SDL's text input), with the scan code
// that character has on a US keyboard, so the hot keys the menu underlines
// are the keys one presses on any layout. Keys that are not characters
// stay positional; Ctrl or Alt with a letter take the layout's letter.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "frontends/window/sdl_on_demand.h"

namespace frontends {

// The palmtop key codes that SDL's text input `utf8` types: ASCII with its
// US scan code and Shift; another character of code page 437 with scan
// code 0; characters the palmtop lacks are dropped.
std::vector<std::uint16_t> key_codes_for_text(std::string_view utf8);

// True when this key-down will be followed by text input that types it
// (a printable key without Ctrl or left Alt), so the key-down itself types nothing.
bool key_down_types_text(const SDL_Keysym& keysym);

// The code a key-down types when it does not type text: Ctrl or Alt with a
// letter by the layout's letter, every other key by its position.
std::optional<std::uint16_t> key_code_for_layout_event(const SDL_KeyboardEvent& event);

}  // namespace frontends
