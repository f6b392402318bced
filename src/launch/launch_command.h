#pragma once
// Turning the chosen command line in the shared text buffer into the launch
// batch file.

#include <cstdint>

namespace launch {

// Cuts the command line at the start of the text buffer, makes its drive and
// directory current, sets pause_mode and writes the launch batch file.
// Returns the launch status of the host mode (machine/host/launch_protocol.h),
// or 0 after showing the failure.
std::int16_t launch_command();

}  // namespace launch
