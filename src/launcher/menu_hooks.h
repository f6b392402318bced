#pragma once
// The launcher's two menu operations: a key reader that keeps the clock
// current and watches the appointment alarm while it waits, and the
// application keys of the palmtop in plain DOS mode.

#include <cstdint>

#include "toolkit/menu.h"

namespace launcher {

using toolkit::KeyCode;
using toolkit::MenuResult;

inline constexpr MenuResult MENU_APP_KEY = -3;
// The remainder of tick_count / 18 at which the clock is looked at.
inline constexpr std::uint16_t CLOCK_PHASE = 2;
inline constexpr std::uint16_t TICKS_PER_CHECK = 18;
// Returned in plain DOS mode for a due alarm: the application key "t".
inline constexpr KeyCode ALARM_KEY = 0xB000;

// The code of an application key ("q", "-q", "+q" ... "+x"), or nullptr
// for any other key.
const char* application_key_code(KeyCode key);

KeyCode program_read_key();
MenuResult program_unhandled_key(KeyCode key);

}  // namespace launcher
