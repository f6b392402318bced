#pragma once
// Ending the program on an error it cannot go on from.

#include <cstdint>

#include "platform/palmtop_bios.h"

namespace platform {

// Where fatal_error reads its key. The key queue installs its own reader;
// nullptr puts back the default (wait with key_available, read the keyboard).
using FatalKeyReader = KeyCode (*)();
void set_fatal_key_reader(FatalKeyReader reader);

// Called just before the program ends, so that hooks into the machine can be
// put back first; nullptr removes it.
using FatalExitHook = void (*)();
void set_fatal_exit_hook(FatalExitHook hook);

// Leaves graphics mode, writes "Fatal Error: " and the message to standard
// error (then "\nPress Any Key" and waits for a key when asked), ends the
// line and ends the program with `status`.
[[noreturn]] void fatal_error(const char* message, int status, bool wait_for_key);

void reset_fatal_error_state();

}  // namespace platform
