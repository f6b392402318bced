/*
 * Joins a booted machine to a frontend that answers its polls from a queue of steps. Tests queue
 * keys and idle polls; each key poll during a run takes one step, and an empty queue answers
 * input_exhausted. TestMachine also owns the drive folder and the captured output strings, so the
 * machine is built after them and destroyed before them.
 */
#include "support/test_machine.h"

#include <stdlib.h>

#include <sstream>
#include <stdexcept>
#include <system_error>

#include "machine/clock.h"
#include "machine/dos.h"
#include "machine/graphics_services.h"
#include "machine/keyboard.h"
#include "support/host_files.h"
#include "support/screen_dump.h"

namespace test_support {

namespace fs = std::filesystem;

machine::PollAnswer ScriptedFrontend::on_poll(machine::Machine& machine, machine::PollKind kind) {
    // Status polls use up only the held count, never a queued step, so held bits and keys run
    // independently of each other.
    if (kind == machine::PollKind::status_byte) {
        ++status_polls_;
        if (held_polls_ > 0) {
            --held_polls_;
            machine.keyboard().set_status(held_bits_);
        } else {
            machine.keyboard().set_held(machine::STATUS_CTRL | machine::STATUS_ALT, false);
        }
        return machine::PollAnswer::go_on;
    }
    ++key_polls_;
    if (steps_.empty()) return machine::PollAnswer::input_exhausted;
    Step step = steps_.front();
    steps_.pop_front();
    // An idle step delivers no key but moves the clock on one tick, so code waiting for time to
    // pass makes progress.
    if (step.idle) machine.clock().advance_ticks(1);
    else machine.keyboard().push(step.key);
    return machine::PollAnswer::go_on;
}

void ScriptedFrontend::on_text_output(machine::Machine&, const char* text, unsigned long length) {
    text_output_.append(text, length);
}

void ScriptedFrontend::add_keys(std::initializer_list<std::uint16_t> codes) {
    for (std::uint16_t code : codes) add_key(code);
}

void ScriptedFrontend::add_key(std::uint16_t code) { steps_.push_back(Step{false, code}); }

void ScriptedFrontend::add_idle_polls(int polls) {
    for (int i = 0; i < polls; ++i) steps_.push_back(Step{true, 0});
}

// Replaces bits and count from an earlier call; the polls do not add up.
void ScriptedFrontend::hold_status(std::uint8_t bits, int polls) {
    held_bits_ = bits;
    held_polls_ = polls;
}

TestMachine::TestMachine(machine::MachineConfig config) : config_(std::move(config)) {
    // The configuration has to be complete before the machine is built from it; folder() later
    // searches the same list.
    if (config_.drives.empty()) {
        temporary_ = std::make_unique<TempFolder>("quolex-test");
        config_.drives.push_back({'C', temporary_->path()});
    }
    machine_ = std::make_unique<machine::Machine>(config_, frontend_);
    machine_->dos().capture_output(&stdout_, &stderr_);
}

TestMachine::~TestMachine() {
    // The machine goes while its folder, frontend and output strings still exist.
    machine_.reset();
    temporary_.reset();
}

fs::path TestMachine::folder(char drive) const {
    for (const auto& mapping : config_.drives) {
        // The letter must match exactly: 'c' does not find a drive mapped as 'C' and ends in the
        // exception.
        if (mapping.letter == drive) return mapping.folder;
    }
    throw std::invalid_argument(std::string("drive not mapped: ") + drive);
}

void TestMachine::write_file(const std::string& host_relative_path, std::string_view bytes, char drive) {
    test_support::write_file(folder(drive) / host_relative_path, bytes);
}

std::string TestMachine::read_file(const std::string& host_relative_path, char drive) const {
    return test_support::read_file(folder(drive) / host_relative_path);
}

bool TestMachine::file_exists(const std::string& host_relative_path, char drive) const {
    // With the error code a file system failure reads as false, while an unmapped drive still
    // throws from folder().
    std::error_code error;
    return fs::exists(folder(drive) / host_relative_path, error);
}

machine::RunResult TestMachine::run(std::function<int()> body, const std::vector<std::string>& args) {
    return machine_->run_program([&body](int, char**) { return body(); }, args);
}

machine::RunResult TestMachine::run_main(const machine::ProgramEntry& entry, const std::vector<std::string>& args) {
    return machine_->run_program(entry, args);
}

void TestMachine::clear_output() {
    stdout_.clear();
    stderr_.clear();
}

bool TestMachine::pixel(int x, int y) const { return machine_->graphics().screen().pixel(x, y); }

std::string TestMachine::dump(int x0, int y0, int x1, int y1) const {
    return dump_screen(machine_->graphics().screen(), x0, y0, x1, y1);
}

}  // namespace test_support
