// The launch loop's command interpreter on any two batch files, with any
// keys at its prompts and a break waiting or not. Every run must end by
// itself (a batch file that calls itself stops at the line limit), run no
// more lines than the limit, and write a bounded amount of text.
//
// Input: a control byte (bit 0: a Ctrl-C waits in the keyboard buffer;
// bits 1-3: how many key bytes follow), the key bytes (each picks one of a
// table of keys), then C:\TEST.BAT up to the first NUL byte and C:\A.BAT
// after it. No host program is ever run: the front end only counts them.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_machine.h"
#include "machine/command_interpreter.h"
#include "machine/dos.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t LINE_LIMIT = 300;
constexpr std::uint16_t KEYS[] = {0x1579, 0x316E, 0x1C0D, 0x2E03, 0x0000, 0x2D78, 0x3920, 0x1559};

class KeysFrontend : public machine::Frontend {
public:
    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind kind) override {
        if (kind == machine::PollKind::status_byte) return machine::PollAnswer::go_on;
        if (next_ >= keys_.size()) return machine::PollAnswer::input_exhausted;
        machine.keyboard().push(keys_[next_++]);
        return machine::PollAnswer::go_on;
    }
    bool virtual_time() const override { return true; }
    machine::HostRun run_host_program(machine::Machine&, const machine::HostCommand&) override {
        ++programs_;
        return machine::HostRun{0, false};
    }
    void new_run(std::vector<std::uint16_t> keys) {
        keys_ = std::move(keys);
        next_ = 0;
    }

private:
    std::vector<std::uint16_t> keys_;
    std::size_t next_ = 0;
    unsigned long programs_ = 0;
};

struct InterpreterMachine {
    InterpreterMachine() {
        std::string pattern = (fs::temp_directory_path() / "quolex-fuzz-batch-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        folder = pattern;
        fs::create_directory(folder / "SUB");
        machine::MachineConfig config;
        config.drives.push_back({'C', folder});
        config.batch_line_limit = LINE_LIMIT;
        config.environment = {{"PATH", "C:\\;C:\\SUB"}, {"COMSPEC", "C:\\COMMAND.COM"}, {"X", "CALL A"}};
        booted = std::make_unique<machine::Machine>(config, frontend);
        booted->dos().capture_output(&out, &err);
    }
    ~InterpreterMachine() {
        booted.reset();
        std::error_code error;
        fs::remove_all(folder, error);
    }
    void write(const char* name, const std::uint8_t* data, std::size_t size) const {
        std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file) fuzz::bound_broken("cannot write the input file");
    }

    fs::path folder;
    KeysFrontend frontend;
    std::string out;
    std::string err;
    std::unique_ptr<machine::Machine> booted;
};

InterpreterMachine& interpreter_machine() {
    static InterpreterMachine instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool break_waiting = (data[0] & 1) != 0;
    const std::size_t count = (data[0] >> 1) & 7;
    if (size < 1 + count) return 0;
    std::vector<std::uint16_t> keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back(KEYS[data[1 + i] % std::size(KEYS)]);
    const std::uint8_t* files = data + 1 + count;
    const std::size_t files_size = size - 1 - count;
    std::size_t split = 0;
    while (split < files_size && files[split] != 0) ++split;

    InterpreterMachine& im = interpreter_machine();
    im.write("TEST.BAT", files, split);
    if (split < files_size) im.write("A.BAT", files + split + 1, files_size - split - 1);
    else im.write("A.BAT", files, 0);
    im.out.clear();
    im.frontend.new_run(keys);
    machine::Keyboard& keyboard = im.booted->keyboard();
    keyboard.clear();
    if (break_waiting) keyboard.push(machine::KEY_CTRL_C);

    // Each run starts where DOS would: C:\, echo on.
    im.booted->dos().select_drive(2);
    im.booted->dos().change_directory("C:\\");
    machine::CommandInterpreter interpreter(*im.booted);
    interpreter.run_batch("C:\\TEST.BAT");
    if (interpreter.lines_run() > LINE_LIMIT) fuzz::bound_broken("more batch lines than the limit");
    // A line writes its echo (a prompt of at most a path, and the line) and
    // one message or one ECHO of at most a line; prompts add a few more.
    constexpr std::size_t PER_LINE = 1024;
    if (im.out.size() > (LINE_LIMIT + 8) * PER_LINE) fuzz::bound_broken("unbounded output from a batch file");
    return 0;
}
