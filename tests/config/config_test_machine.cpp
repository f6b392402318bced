/*
 * Keeps one booted machine per test on top of a C: folder that outlives it. Running a body or
 * arming a read fault throws the machine away and boots another on the same folder, so files
 * written earlier are still there. The old machine is always reset before the next boot, since two
 * must not exist together.
 */
#include "config_test_machine.h"

#include <optional>

#include "config/library.h"
#include "platform/program_state.h"
#include "support/run_quolex.h"
#include "support/test_machine.h"

namespace config {

struct ConfigTest::Parts {
    std::unique_ptr<test_support::TestMachine> machine;
};

namespace {

std::unique_ptr<test_support::TestMachine> boot(const std::filesystem::path& c_folder, std::uint32_t memory_kb,
                                                std::optional<std::uint64_t> read_fault = std::nullopt) {
    machine::MachineConfig config;
    if (read_fault) config.read_faults.push_back(machine::ReadFault{'C', *read_fault});
    config.drives.push_back(machine::DriveMapping{'C', c_folder});
    config.memory_kb = memory_kb;
    return std::make_unique<test_support::TestMachine>(config);
}

}  // namespace

ConfigTest::ConfigTest() : parts_(std::make_unique<Parts>()) {
    parts_->machine = boot(c_folder_, 512);
    platform::reset_program_state();
    library_start();
}

ConfigTest::~ConfigTest() { parts_->machine.reset(); }

std::string ConfigTest::write_c_file(const std::string& name, const std::string& bytes) {
    c_folder_.write(name, bytes);
    return "C:\\" + name;
}

// The body starts with fresh program state and a fresh library. Both boots in here pass no read
// fault, so one armed by fail_reads_after no longer applies during the run or after it.
ProgramRun ConfigTest::run(const std::function<void()>& body, std::uint32_t memory_kb) {
    // One machine at a time: each makes itself the current one.
    parts_->machine.reset();
    parts_->machine = boot(c_folder_, memory_kb);
    ProgramRun result;
    result.status = parts_->machine
                        ->run([&] {
                            platform::reset_program_state();
                            library_start();
                            body();
                            return 0;
                        })
                        .status;
    // The text is taken from the machine that ran the body, so it has to be read before that
    // machine is reset.
    result.err = parts_->machine->program_stderr();
    parts_->machine.reset();
    parts_->machine = boot(c_folder_, 512);
    return result;
}

}  // namespace config

namespace config {

void ConfigTest::fail_reads_after(std::uint64_t after_bytes) {
    parts_->machine.reset();
    parts_->machine = boot(c_folder_, 512, after_bytes);
}

}  // namespace config
