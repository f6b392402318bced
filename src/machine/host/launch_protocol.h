#pragma once
// How the program hands a launch to the command that runs it: it writes a
// launch batch file on C: and ends with a launch status, 51 + its host mode
// (0 plain DOS, 1 beside the system manager, 2 beside the larger DOS). The
// command runs that file and starts the program again where the file says.

#include <cstddef>
#include <string>
#include <vector>

namespace machine {

inline constexpr int LAUNCH_STATUS_BASE = 51;
inline constexpr int HOST_MODE_COUNT = 3;
inline constexpr int LAST_LAUNCH_STATUS = LAUNCH_STATUS_BASE + HOST_MODE_COUNT - 1;

constexpr int launch_status(int host_mode) { return LAUNCH_STATUS_BASE + host_mode; }
constexpr bool is_launch_status(int status) { return status >= LAUNCH_STATUS_BASE && status <= LAST_LAUNCH_STATUS; }

// The launch batch file as the program names it, for plain DOS; beside a
// host the digit at LAUNCH_BATCH_DIGIT_INDEX is 2.
inline constexpr char PROGRAM_LAUNCH_BATCH_FILE[] = "c:\\-1.bat";
inline constexpr std::size_t LAUNCH_BATCH_DIGIT_INDEX = 4;
constexpr char launch_batch_digit(int host_mode) { return host_mode == 0 ? '1' : '2'; }

// The launch batch file of a launch status as the command names it
// ("C:\-1.BAT"; DOS names are the same in either case).
std::string launch_batch_file(int status);
// Every launch batch file, as the command names them.
std::vector<std::string> launch_batch_files();

}  // namespace machine
