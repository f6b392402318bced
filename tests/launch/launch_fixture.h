#pragma once
// A test machine with drives C: and D: on fresh folders, and the launch
// writer's state set up as the launcher would hand it over.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "launch/launch_state.h"
#include "machine/machine_config.h"
#include "support/drive_folder.h"
#include "support/test_machine.h"

namespace launch_test {

struct ShownError {
    std::string message;
    std::string detail;  // "(none)" when there was no detail line
    friend bool operator==(const ShownError&, const ShownError&) = default;
};

inline void PrintTo(const ShownError& error, std::ostream* out) {
    *out << '"' << error.message << "\" / \"" << error.detail << '"';
}

// Errors shown through the error box since the last clear.
std::vector<ShownError>& shown_errors();
void watch_errors();

// "\n" becomes CR LF, as the batch file holds it.
std::string crlf(const std::string& lines);

struct LaunchMachine {
    explicit LaunchMachine(machine::MachineConfig config = {});
    ~LaunchMachine();

    test_support::TestMachine& machine() { return *test_machine; }
    // "D:\GAMES": the current directory of the current drive.
    std::string current_place();

    test_support::DriveFolder c_folder{"launch-c"};
    test_support::DriveFolder d_folder{"launch-d"};
    std::unique_ptr<test_support::TestMachine> test_machine;
};

// The launcher's part of a launch: the program's state from start-up (errors
// still recorded), the command copied into the text buffer ('|' stands for the separator byte 0x9C).
void prepare_launch(const std::string& command, launch::HostMode host_mode, const char* program_path,
                    const char* app_key_code);

}  // namespace launch_test
