#pragma once
// What the launch writer takes from the launcher's start-up: the host mode,
// the batch file name, the field separators, the application-key code, the
// program's own path, and the display option it hands back.

#include <cstdint>

namespace launch {

using HostMode = std::int16_t;
inline constexpr HostMode HOST_PLAIN_DOS = 0;
inline constexpr HostMode HOST_SYSMGR = 1;
inline constexpr HostMode HOST_MAXDOS = 2;

inline constexpr int BATCH_FILE_NAME_SIZE = 10;

struct LaunchState {
    HostMode host_mode = HOST_PLAIN_DOS;
    char batch_file_name[BATCH_FILE_NAME_SIZE] = "c:\\-1.bat";
    // The separator characters, NUL-terminated; owned by the launcher.
    const char* field_separators = "\x9C";
    // Two code characters and a NUL; two spaces when no application key is pending.
    char app_key_code[3] = {' ', ' ', '\0'};
    std::int16_t pause_mode = 0;
    // argv[0] of the program.
    const char* program_path = "";
};

LaunchState& launch_state();
void reset_launch_state();

}  // namespace launch
