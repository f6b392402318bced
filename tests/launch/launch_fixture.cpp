/*
 * Prepares a launch test: a machine with two drive folders, a list of the error boxes shown, and
 * the state and command text that the launch code reads. The error list is shared by the whole
 * process, so a test empties it with watch_errors before its run. prepare_launch then sets the
 * same recorder again after its reset, without clearing the list.
 */
#include "launch_fixture.h"

#include <cstring>
#include <system_error>

#include "config/text_buffer.h"
#include "launch/arg_table.h"
#include "launch/launch_state.h"
#include "machine/dos.h"
#include "platform/program_state.h"
#include "support/run_quolex.h"
#include "toolkit/error_box.h"

namespace launch_test {

namespace {

void record_error(const char* message, const char* detail) {
    shown_errors().push_back({message != nullptr ? message : "(null)", detail != nullptr ? detail : "(none)"});
}

}  // namespace

std::vector<ShownError>& shown_errors() {
    static std::vector<ShownError> errors;
    return errors;
}

void watch_errors() {
    shown_errors().clear();
    toolkit::set_error_observer(record_error);
}

std::string crlf(const std::string& lines) {
    std::string out;
    for (char c : lines) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

LaunchMachine::LaunchMachine(machine::MachineConfig config) {
    // Drives given by the caller are replaced. The folders are members, so they exist before this
    // body runs.
    config.drives = {{'C', c_folder}, {'D', d_folder}};
    test_machine = std::make_unique<test_support::TestMachine>(config);
}

LaunchMachine::~LaunchMachine() { test_machine.reset(); }

std::string LaunchMachine::current_place() {
    machine::Dos& dos = test_machine->machine().dos();
    const char letter = static_cast<char>('A' + dos.current_drive());
    return std::string(1, letter) + ":" + dos.current_directory(letter);
}

void prepare_launch(const std::string& command, launch::HostMode host_mode, const char* program_path,
                    const char* app_key_code) {
    platform::reset_program_state();
    toolkit::set_error_observer(record_error);
    launch::LaunchState& state = launch::launch_state();
    state.host_mode = host_mode;
    // Plain DOS gets '1', which makes the -1.BAT that the tests read back.
    state.batch_file_name[4] = host_mode == launch::HOST_PLAIN_DOS ? '1' : '2';
    state.program_path = program_path;
    std::memcpy(state.app_key_code, app_key_code, 2);

    char* text = config::text_buffer();
    std::memset(text, 0, config::TEXT_BUFFER_SIZE);
    std::string line = command;
    for (char& c : line) {
        if (c == '|') c = '\x9C';
    }
    // The extra byte copies the terminator, so the command must be shorter than the buffer.
    std::memcpy(text, line.c_str(), line.size() + 1);
}

}  // namespace launch_test
