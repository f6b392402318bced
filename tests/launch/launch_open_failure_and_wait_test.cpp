/*
 * Runs launch_command on a simulated DOS machine and checks what it leaves behind: its status, the
 * error box and the batch file -1.BAT. A launch that works gives status 51 and a batch file with
 * the command and the way back; a failed one gives 0 and one error box. Each case builds a fresh
 * machine, sets up keys and held shift states before the run, and calls prepare_launch inside it
 * ahead of the launch. The wait for released keys is measured by how many times the keyboard
 * status was read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "launch/launch_command.h"
#include "launch/launch_state.h"
#include "launch_fixture.h"
#include "platform/dos_services.h"
#include "support/key_codes.h"

namespace {

using launch_test::crlf;
using launch_test::ShownError;

// Follows the command in a finished batch file. It is kept with plain line feeds, so it goes
// through crlf before a comparison.
const std::string BACK = "C:\ncd \\\nm\n";

// A batch file that exists but cannot be opened: every file handle but one
// is taken, and that one holds the launch batch file.
TEST(LaunchBatchFile, FoundButUnopenableBatchFileNamesTheCommandWord) {
    struct Case {
        const char* command;
        const char* fixture;
        char drive;
        const char* detail;
    };
    // The second file is found through PATH in D:\BATS, yet the box names the word as typed, in
    // upper case and without its argument: C:\X\HOLD.BAT.
    const Case cases[] = {
        {"hold.bat", "HOLD.BAT", 'C', "HOLD.BAT"},
        {"c:\\x\\hold.bat a", "BATS/HOLD.BAT", 'D', "C:\\X\\HOLD.BAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        machine::MachineConfig config;
        config.environment = {{"PATH", "D:\\BATS"}};
        launch_test::LaunchMachine lm(config);
        test_support::TestMachine& tm = lm.machine();
        tm.write_file(c.fixture, "echo never\n", c.drive);
        tm.write_file("FILLER", "");
        tm.type_keys({test_keys::ENTER});
        launch_test::watch_errors();
        std::int16_t status = -1;
        int handles_taken = 0;
        tm.run([&] {
            std::vector<platform::FileHandle> taken;
            for (platform::FileHandle h; (h = platform::dos_open_read("C:\\FILLER")) != platform::NO_FILE;) {
                taken.push_back(h);
            }
            handles_taken = static_cast<int>(taken.size());
            platform::dos_close(taken.back());
            launch_test::prepare_launch(c.command, launch::HOST_PLAIN_DOS, "C:\\QUOLEX.EXE", "  ");
            status = launch::launch_command();
            return 0;
        });
        // More than one taken means that some stay open after the single close, so the launch runs
        // short of handles.
        EXPECT_GT(handles_taken, 1);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(launch_test::shown_errors(), (std::vector<ShownError>{{"Unable to open Batch file:", c.detail}}));
        EXPECT_EQ(tm.read_file("-1.BAT"), crlf("@ECHO OFF\n"));
    }
}

TEST(LaunchBatchFile, WaitsWhileCtrlOrAltIsHeld) {
    struct Case {
        const char* held;
        std::uint8_t bits;
        int polls;
        int expected_status_reads;
    };
    // Each held poll costs one read and the release one more: Ctrl for 3 polls makes 4. The shift
    // bits 0x03 do not count, so that case reads once.
    const Case cases[] = {
        {"nothing", 0x00, 0, 1},          {"Ctrl", 0x04, 3, 4}, {"Alt", 0x08, 5, 6}, {"Ctrl and Alt", 0x0C, 2, 3},
        {"a shift key only", 0x03, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        launch_test::LaunchMachine lm;
        test_support::TestMachine& tm = lm.machine();
        if (c.polls > 0) tm.hold_status(c.bits, c.polls);
        launch_test::watch_errors();
        std::int16_t status = -1;
        int reads_before = -1;
        tm.run([&] {
            launch_test::prepare_launch("prog", launch::HOST_PLAIN_DOS, "C:\\QUOLEX.EXE", "  ");
            reads_before = tm.frontend().status_polls();
            status = launch::launch_command();
            return 0;
        });
        EXPECT_EQ(status, 51);
        EXPECT_EQ(tm.frontend().status_polls() - reads_before, c.expected_status_reads);
        EXPECT_EQ(tm.read_file("-1.BAT"), crlf("@ECHO OFF\nPROG\n" + BACK));
        EXPECT_TRUE(launch_test::shown_errors().empty());
    }
}

// A failed launch does not wait for the keys: the menu comes back at once.
TEST(LaunchBatchFile, FailedLaunchDoesNotWaitForCtrl) {
    launch_test::LaunchMachine lm;
    test_support::TestMachine& tm = lm.machine();
    tm.type_keys({test_keys::ENTER});
    // In a launch that works, these three polls of Ctrl would make four reads.
    tm.hold_status(0x04, 3);
    launch_test::watch_errors();
    std::int16_t status = -1;
    int status_reads = -1;
    tm.run([&] {
        launch_test::prepare_launch("missing.bat", launch::HOST_PLAIN_DOS, "C:\\QUOLEX.EXE", "  ");
        const int reads_before = tm.frontend().status_polls();
        status = launch::launch_command();
        status_reads = tm.frontend().status_polls() - reads_before;
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(status_reads, 0);
    EXPECT_EQ(launch_test::shown_errors(), (std::vector<ShownError>{{"Unable to find Batch file:", "MISSING.BAT"}}));
}

}  // namespace
