// Machine options that change how a drive fails, seen through the program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_quolex.h"

namespace {

using test_support::run_quolex;

// A: has no disk by default; asked for a device error, it must raise that
// instead: the search for the configuration then stops at A: with an error
// box (dismissed by Esc, status 1), where a missing disk would let it go
// on to the demo configuration on C: and Esc would leave its menu with status 0.
TEST(AppOptions, DeviceErrorOnDriveAReplacesItsDefaultMissingDisk) {
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--once", "--display", "none", "--keys", "Esc", "--", "ac"}, 0},
        {{"--once", "--display", "none", "--device-error", "A", "--keys", "Esc", "--", "ac"}, 1},
        {{"--once", "--display", "none", "--device-error", "a", "--no-disk", "B", "--keys", "Esc", "--", "ac"}, 1},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += "[" + arg + "] ";
        const test_support::QuolexRun run = run_quolex(c.args);
        EXPECT_EQ(run.exit_status, c.status) << shown << run.err;
    }
}

}  // namespace
