#pragma once
// What the window makes of SDL's keyboard events: the physical key (by its
// scancode, so the layout chosen on the host does not matter) and the
// modifiers, turned into a palmtop key code through the shared key table.

#include <cstdint>
#include <optional>

#include "frontends/kit/key_mapping.h"
#include "frontends/window/sdl_on_demand.h"

namespace frontends {

// The desktop key at this scancode, or HostKey::none. The keypad gives the
// cursor keys with Num Lock off and its digits with Num Lock on.
HostKey host_key_for_scancode(SDL_Scancode scancode, std::uint16_t sdl_modifiers);

// Shift, Ctrl and Alt from SDL's modifier bits; Caps Lock shifts letters.
KeyModifiers modifiers_for(HostKey key, std::uint16_t sdl_modifiers);

// The palmtop key code a key-down event types, or nullopt (modifier keys
// alone, keys the palmtop lacks). Repeats type again.
std::optional<std::uint16_t> key_code_for_event(const SDL_KeyboardEvent& event);

// Which modifier key a scancode is, for the keyboard status byte.
std::optional<ModifierKey> modifier_key_for(SDL_Scancode scancode);

}  // namespace frontends
