#pragma once
// Turning the chosen command line in the shared text buffer into the launch
// batch file.

#include <cstdint>

namespace launch {

inline constexpr std::int16_t LAUNCH_STATUS_BASE = 51;

// Cuts the command line at the start of the text buffer, makes its drive and
// directory current, sets pause_mode and writes the launch batch file.
// Returns LAUNCH_STATUS_BASE + host mode, or 0 after showing the failure.
std::int16_t launch_command();

}  // namespace launch
