#pragma once
// A booted machine for tests: drive C: on a fresh temporary folder (unless
// the configuration maps drives), scripted keys that run out instead of
// waiting, captured standard output and error, and screen access.
//
// Program code can be called directly once a TestMachine exists (it is the
// current machine). Code that may end the program (dos_exit, an abort at a
// critical error, running out of keys) belongs inside run().

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/frontend.h"
#include "machine/machine.h"
#include "machine/machine_config.h"
#include "support/temp_folder.h"

namespace test_support {

// Answers polls from a script: a key per key poll, idle polls that let one
// timer tick pass each, and Ctrl/Alt held for a number of status-byte reads.
// With the script used up, a key poll reports input_exhausted.
class ScriptedFrontend : public machine::Frontend {
public:
    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind kind) override;
    bool virtual_time() const override { return true; }
    void on_text_output(machine::Machine& machine, const char* text, unsigned long length) override;

    void add_keys(std::initializer_list<std::uint16_t> codes);
    void add_key(std::uint16_t code);
    void add_idle_polls(int polls);
    void hold_status(std::uint8_t bits, int polls);

    int key_polls() const { return key_polls_; }
    int status_polls() const { return status_polls_; }
    std::size_t steps_left() const { return steps_.size(); }
    const std::string& text_output() const { return text_output_; }

private:
    struct Step {
        bool idle = false;
        std::uint16_t key = 0;
    };
    std::deque<Step> steps_;
    std::uint8_t held_bits_ = 0;
    int held_polls_ = 0;
    int key_polls_ = 0;
    int status_polls_ = 0;
    std::string text_output_;
};

class TestMachine {
public:
    explicit TestMachine(machine::MachineConfig config = {});
    ~TestMachine();
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    machine::Machine& machine() { return *machine_; }
    ScriptedFrontend& frontend() { return frontend_; }

    // The host folder of a mapped drive.
    std::filesystem::path folder(char drive = 'C') const;
    // Paths relative to the drive's folder, '/' separated; folders are created.
    void write_file(const std::string& host_relative_path, std::string_view bytes, char drive = 'C');
    std::string read_file(const std::string& host_relative_path, char drive = 'C') const;
    bool file_exists(const std::string& host_relative_path, char drive = 'C') const;

    // Keys fed one a key poll; when none are left the run ends (status 124).
    void type_keys(std::initializer_list<std::uint16_t> codes) { frontend_.add_keys(codes); }
    // Key polls that find nothing, each letting one timer tick pass.
    void idle_polls(int polls) { frontend_.add_idle_polls(polls); }
    // The next `polls` reads of the keyboard status byte see `bits` (Ctrl 04h, Alt 08h).
    void hold_status(std::uint8_t bits, int polls) { frontend_.hold_status(bits, polls); }

    // Runs `body` as the program with argv `args`.
    machine::RunResult run(std::function<int()> body, const std::vector<std::string>& args = {"C:\\QUOLEX.EXE"});
    // As run(), handing the program its argc and argv.
    machine::RunResult run_main(const machine::ProgramEntry& entry,
                                const std::vector<std::string>& args = {"C:\\QUOLEX.EXE"});

    const std::string& program_stdout() const { return stdout_; }
    const std::string& program_stderr() const { return stderr_; }
    void clear_output();

    // The graphics screen.
    bool pixel(int x, int y) const;
    // Columns x0..x1, rows y0..y1 inclusive: '#' set, '.' clear, '\n' after each row.
    std::string dump(int x0, int y0, int x1, int y1) const;

private:
    std::unique_ptr<TempFolder> temporary_;  // drive C: unless the configuration maps drives
    machine::MachineConfig config_;
    ScriptedFrontend frontend_;
    std::string stdout_;
    std::string stderr_;
    std::unique_ptr<machine::Machine> machine_;
};

}  // namespace test_support
