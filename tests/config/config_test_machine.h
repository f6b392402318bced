#pragma once
// A booted machine with an empty C: drive for the configuration tests, and
// the library started afresh for every test.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "machine/machine.h"
#include "support/drive_folder.h"

namespace config {

struct ProgramRun {
    int status = 0;
    std::string err;
};

class ConfigTest : public ::testing::Test {
protected:
    ConfigTest();
    ~ConfigTest() override;

    // Writes the bytes exactly as given to C:\<name>; returns the DOS path.
    std::string write_c_file(const std::string& name, const std::string& bytes);
    // Runs `body` as the program (a fresh run with `memory_kb` of program
    // memory) and returns its status and what it wrote to standard error.
    ProgramRun run(const std::function<void()>& body, std::uint32_t memory_kb = 512);
    // From now on, reads of any file on C: fail once `after_bytes` of it were read.
    void fail_reads_after(std::uint64_t after_bytes);

    test_support::DriveFolder c_folder_{"config"};

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace config
