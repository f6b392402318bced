/*
 * Checks that the host mode, the launch status, the batch file and the digit in the program's file
 * name agree with each other.
 */
#include "machine/host/launch_protocol.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(LaunchProtocolTest, EachHostModeHasItsStatusAndTheProgramAndCommandNameOneFile) {
    // Modes 1 and 2 share one batch file, so only the status tells them apart.
    const struct {
        int host_mode;
        int status;
        const char* file;
    } cases[] = {{0, 51, "C:\\-1.BAT"}, {1, 52, "C:\\-2.BAT"}, {2, 53, "C:\\-2.BAT"}};
    for (const auto& c : cases) {
        EXPECT_EQ(machine::launch_status(c.host_mode), c.status);
        EXPECT_TRUE(machine::is_launch_status(c.status));
        EXPECT_EQ(machine::launch_batch_file(c.status), c.file);
        // Only the digit is replaced in the copy. The comparison ignores case, as DOS file names
        // do.
        std::string program_name = machine::PROGRAM_LAUNCH_BATCH_FILE;
        program_name[machine::LAUNCH_BATCH_DIGIT_INDEX] = machine::launch_batch_digit(c.host_mode);
        EXPECT_EQ(upper(program_name), c.file) << c.host_mode;
    }
    // 50 and 54 lie just outside the range 51 to 53.
    for (const int other : {0, 1, 2, 50, 54, 124}) EXPECT_FALSE(machine::is_launch_status(other)) << other;
    EXPECT_EQ(machine::launch_batch_files(), (std::vector<std::string>{"C:\\-1.BAT", "C:\\-2.BAT"}));
}

}  // namespace
