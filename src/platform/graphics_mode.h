#pragma once
// Entering and leaving graphics mode, the CGAGRAPH program run around it
// where the graphics services are missing, and the palmtop model that picks
// the keyboard functions.

#include <cstdint>

#include "platform/palmtop_bios.h"

namespace platform {

// 1 when find-font for FONT_10X11 answers 8 in AX.
int graphics_services_present();
// 1 when the services are present and the mode was set, else 0.
int enter_graphics_mode();
int leave_graphics_mode();

// 0, 95, 100 or 200 from the identification service.
std::uint16_t palmtop_model();

// Returns 1, or 0 when graphics mode cannot be entered (no defaults set then).
int open_graphics(bool set_mode);
void close_graphics(bool set_mode);

// The model recorded by open_graphics (0 before it has run).
std::uint16_t recorded_model();
bool use_enhanced_keyboard();
bool graphics_adapter_run();

// 1 when a key waits, through the keyboard functions of the recorded model.
int key_available();
// Waits for a key and reads it through the same functions.
KeyCode read_keyboard_key();

void reset_graphics_mode_state();

}  // namespace platform
