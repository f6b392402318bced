#pragma once
// What the launch writer takes from the launcher's start-up: the host mode,
// the batch file name, the field separators, the application-key code, the
// program's own path, and the display option it hands back.

#include <cstdint>

namespace launch {

// What runs beside the program; a launch ends with status 51 + the mode.
enum class HostMode : std::int16_t { HOST_PLAIN_DOS = 0, HOST_SYSMGR = 1, HOST_MAXDOS = 2 };
using enum HostMode;

inline constexpr int BATCH_FILE_NAME_SIZE = 10;

struct LaunchState {
    HostMode host_mode = HOST_PLAIN_DOS;
    // The launch batch file of the host mode (machine/host/launch_protocol.h).
    char batch_file_name[BATCH_FILE_NAME_SIZE] = {};
    // The separator characters, NUL-terminated; owned by the launcher.
    const char* field_separators = "\x9C";
    // Two code characters and a NUL; two spaces when no application key is pending.
    char app_key_code[3] = {' ', ' ', '\0'};
    std::int16_t pause_mode = 0;
    // argv[0] of the program.
    const char* program_path = "";
};

LaunchState& launch_state();
// Sets the launch batch file name for `mode`.
void name_launch_batch_file(LaunchState& state, HostMode mode);
void reset_launch_state();

}  // namespace launch
