/*
 * Boots one machine on a temporary folder that serves as drive C:, and runs either a given
 * function or the whole program on it. The single instance is built by whichever call needs it
 * first and is removed with its folder at exit. Both ways of running clear the captured output and
 * set up the front end's keys before the machine starts. Files on the drive stay from run to run
 * until they are overwritten, so an input has to be written before the run that reads it.
 */
#include "fuzz/fuzz_machine.h"

#include <stdlib.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "config/library.h"
#include "launcher/program_main.h"
#include "machine/dos.h"
#include "machine/keyboard.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t KEY_ENTER = 0x1C0D;
constexpr int KEYS_PER_RUN = 8;

// Supplies keys only when the program polls for them, one a poll. new_run has to come before each
// run, because the key count and the script position carry over from the last one.
class EnterFrontend : public machine::Frontend {
public:
    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind kind) override {
        if (kind == machine::PollKind::status_byte) return machine::PollAnswer::go_on;
        // An empty script counts as no script: the run then gets Enter keys, even when it was
        // started by run_main.
        if (!script_.empty()) {
            if (next_ >= script_.size()) return machine::PollAnswer::input_exhausted;
            machine.keyboard().push(script_[next_++]);
            return machine::PollAnswer::go_on;
        }
        // With KEYS_PER_RUN at 8, polls one to eight each push an Enter and the ninth ends the
        // run.
        if (keys_left_ <= 0) return machine::PollAnswer::input_exhausted;
        --keys_left_;
        machine.keyboard().push(KEY_ENTER);
        return machine::PollAnswer::go_on;
    }
    bool virtual_time() const override { return true; }
    void new_run(std::vector<std::uint16_t> script = {}) {
        keys_left_ = KEYS_PER_RUN;
        script_ = std::move(script);
        next_ = 0;
    }

private:
    int keys_left_ = 0;
    std::vector<std::uint16_t> script_;
    std::size_t next_ = 0;
};

struct FuzzMachine {
    FuzzMachine() {
        std::string pattern = (fs::temp_directory_path() / "quolex-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        folder = pattern;
        machine::MachineConfig config;
        config.drives.push_back({'C', folder});
        config.memory_kb = 512;
        // A PATH with an empty entry, a drive-only entry and one too long to join a name to.
        config.environment = {{"PATH", "C:\\BIN;;C:\\;C:\\" + std::string(130, 'X') + ";C:"},
                              {"COMSPEC", "C:\\COMMAND.COM"}};
        config.clock_start = machine::CalendarTime{2024, 3, 9, 14, 5, 30};
        booted = std::make_unique<machine::Machine>(config, frontend);
        booted->dos().capture_output(&out, &err);
    }
    ~FuzzMachine() {
        booted.reset();
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
    EnterFrontend frontend;
    std::string out;
    std::string err;
    // Declared last because it uses the front end and both output strings, which must exist before
    // it and outlive it.
    std::unique_ptr<machine::Machine> booted;
};

FuzzMachine& fuzz_machine() {
    static FuzzMachine instance;
    return instance;
}

}  // namespace

const fs::path& drive_folder() { return fuzz_machine().folder; }

void write_drive_file(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    const fs::path path = drive_folder() / relative;
    // A name such as "_DAT/SETUP.ENV" needs its folder made first. The file is then truncated, so
    // no tail of a longer earlier input remains.
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) bound_broken("cannot write the input file");
}

machine::RunResult run_program(const std::function<void()>& body) {
    FuzzMachine& fm = fuzz_machine();
    fm.out.clear();
    fm.err.clear();
    fm.frontend.new_run();
    return fm.booted->run_program(
        [&body](int, char**) {
            // State left by the previous body is reset before the library and graphics start, so
            // that each body begins alike.
            platform::reset_program_state();
            config::library_start();
            platform::open_graphics(true);
            body();
            return 0;
        },
        {"C:\\QUOLEX.EXE"});
}

machine::RunResult run_main(const std::vector<std::uint16_t>& keys, const std::vector<std::string>& args) {
    FuzzMachine& fm = fuzz_machine();
    fm.out.clear();
    fm.err.clear();
    fm.frontend.new_run(keys);
    // The program's own main is called directly, with none of the set-up that run_program does
    // around a body.
    return fm.booted->run_program(launcher::program_main, args);
}

}  // namespace fuzz
