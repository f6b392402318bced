/*
 * Checks how disk and device errors travel through interrupt 24h. Drive A is set up without a disk
 * and drive E with a device error, so a file call on either raises a critical error. The installed
 * handler, or DOS's own prompt if there is none, then decides whether the call fails, is retried
 * or ends the program. The last test covers which vectors are put back when a program ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/program_end.h"
#include "platform/dos_memory.h"
#include "platform/dos_services.h"
#include "support/key_codes.h"
#include "support/test_machine.h"

namespace {

using namespace platform;
using test_support::TestMachine;

struct Seen {
    std::vector<std::uint16_t> ax;
    std::uint8_t answer = CRITICAL_FAIL;
};
// Global because the handler is a plain function with no object to reach; the fixture's
// constructor clears it for each test.
Seen seen;

std::uint8_t recording_handler(std::uint16_t ax) {
    seen.ax.push_back(ax);
    return seen.answer;
}

class CriticalErrorTest : public ::testing::Test {
protected:
    CriticalErrorTest() : tm(config()) { seen = Seen{}; }
    static machine::MachineConfig config() {
        machine::MachineConfig c;
        c.no_disk_drives = "A";
        c.device_error_drives = "E";
        return c;
    }
    TestMachine tm;
};

TEST_F(CriticalErrorTest, NoDiskReachesTheHandlerAsADiskAndFails) {
    dos_set_vector(0x24, handler_address(recording_handler));
    EXPECT_EQ(dos_open_read("A:\\QUOLEX.INI"), NO_FILE);
    ASSERT_EQ(seen.ax.size(), 1u);
    EXPECT_EQ(seen.ax[0] & 0x8000, 0);  // a disk
    EXPECT_EQ(seen.ax[0] & 0x00FF, 0);  // drive A
    // The lower-case drive letter must lead to drive A as well.
    EXPECT_EQ(dos_create("a:\\X.TXT"), NO_FILE);
    EXPECT_FALSE(dos_change_directory("A:\\"));
    EXPECT_FALSE(dos_file_exists("A:\\X.TXT"));
    // One call each for the open, the create, the directory change and the existence check.
    EXPECT_EQ(seen.ax.size(), 4u);
    EXPECT_NE(seen.ax[1] & 0x0100, 0);  // the create writes
    EXPECT_EQ(dos_select_drive(0), 5);  // selecting touches no disk
    EXPECT_EQ(seen.ax.size(), 4u);
}

TEST_F(CriticalErrorTest, DeviceErrorHasBit15Set) {
    dos_set_vector(0x24, handler_address(recording_handler));
    EXPECT_EQ(dos_open_read("E:\\QUOLEX.INI"), NO_FILE);
    ASSERT_EQ(seen.ax.size(), 1u);
    EXPECT_NE(seen.ax[0] & 0x8000, 0);
}

TEST_F(CriticalErrorTest, RetryIsBoundedThenFails) {
    // The handler asks for a retry each time, so without a limit the open would not return.
    // Between two and five calls are accepted.
    seen.answer = CRITICAL_RETRY;
    dos_set_vector(0x24, handler_address(recording_handler));
    EXPECT_EQ(dos_open_read("A:\\QUOLEX.INI"), NO_FILE);
    EXPECT_GT(seen.ax.size(), 1u);
    EXPECT_LE(seen.ax.size(), 5u);
}

TEST_F(CriticalErrorTest, AbortEndsTheProgram) {
    seen.answer = CRITICAL_ABORT;
    // Stays false only if the abort leaves the program from inside dos_open_read.
    bool went_on = false;
    machine::RunResult result = tm.run([&] {
        dos_set_vector(0x24, handler_address(recording_handler));
        dos_open_read("E:\\QUOLEX.INI");
        went_on = true;
        return 0;
    });
    EXPECT_FALSE(went_on);
    EXPECT_EQ(result.status, machine::CRITICAL_ABORT_STATUS);
    EXPECT_FALSE(result.input_exhausted);
}

TEST_F(CriticalErrorTest, DosOwnHandlerAsksOnTheConsole) {
    // The low byte is the character. The r repeats the failed open and brings a second prompt, the
    // x is passed over there, and the f makes the open return NO_FILE.
    tm.type_keys({0x1372 /* r */, 0x1E78 /* x, ignored */, 0x2166 /* f */});
    FileHandle file = 0;
    machine::RunResult result = tm.run([&] {
        file = dos_open_read("A:\\QUOLEX.INI");
        return 7;
    });
    // A failed call does not end the program, so the status is the lambda's own 7.
    EXPECT_EQ(result.status, 7);
    EXPECT_EQ(file, NO_FILE);
    const std::string& err = tm.program_stderr();
    std::size_t first = err.find("Abort, Retry, Fail?");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_NE(err.find("Abort, Retry, Fail?", first + 1), std::string::npos) << err;  // asked again after r
    EXPECT_NE(err.find("drive A"), std::string::npos) << err;
}

TEST_F(CriticalErrorTest, DosOwnHandlerAbortsOnAAndEndsWhenKeysRunOut) {
    tm.type_keys({test_keys::LOWER_A});
    // A status of 1 or 2 would mean that the open had returned to the program.
    EXPECT_EQ(tm.run([] { return dos_open_read("A:\\X") == NO_FILE ? 1 : 2; }).status, machine::CRITICAL_ABORT_STATUS);
    machine::RunResult out_of_keys = tm.run([] { return dos_open_read("A:\\X") == NO_FILE ? 1 : 2; });
    EXPECT_EQ(out_of_keys.status, 124);
    EXPECT_TRUE(out_of_keys.input_exhausted);
}

// A second handler gives the timer vector an address different from the one used for 23h and 24h.
std::uint8_t tick_handler(std::uint16_t) { return 0; }

TEST_F(CriticalErrorTest, VectorsOfTerminateBreakAndCriticalErrorComeBackButNotTheTimer) {
    FarPtr before24 = dos_get_vector(0x24);
    FarPtr before23 = dos_get_vector(0x23);
    FarPtr before1c = dos_get_vector(0x1C);
    FarPtr mine = handler_address(recording_handler);
    FarPtr tick = handler_address(tick_handler);
    tm.run([&] {
        dos_set_vector(0x24, mine);
        dos_set_vector(0x23, mine);
        dos_set_vector(0x1C, tick);
        return 0;
    });
    EXPECT_EQ(dos_get_vector(0x24), before24);
    EXPECT_EQ(dos_get_vector(0x23), before23);
    EXPECT_EQ(dos_get_vector(0x1C), tick);
    // Makes sure the vector really changed, or the check above would prove nothing.
    EXPECT_NE(dos_get_vector(0x1C), before1c);
}

}  // namespace
