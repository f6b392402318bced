// The program's memory budget swept from nothing to ample over the demo
// configuration: every run ends with one of the program's own statuses and
// its message, never a crash or a sanitizer report.

#include <string>
#include <vector>

#include "app/fault_fixture.h"

namespace fault_test {
namespace {

using MemorySweepTest = FaultTest;

std::vector<int> budgets_kb() {
    std::vector<int> kb;
    for (int k = 0; k <= 40; ++k) kb.push_back(k);
    for (int k = 48; k <= 512; k += 32) kb.push_back(k);
    return kb;
}

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST_F(MemorySweepTest, EveryBudgetEndsWithAStatusOfTheProgram) {
    struct Session {
        const char* name;
        const char* keys;
        int ample_status;  // with enough memory
    };
    const Session sessions[] = {
        {"launch from the top menu", "Down Down Enter", 51},
        {"sub-menus opened and left", "Enter Down Down Down Enter Esc Esc Down Enter Esc Esc Esc", 0},
        {"launch from a sub-menu", "Enter Down Enter", 51},
    };
    for (const Session& session : sessions) {
        int last_status = -1;
        for (int kb : budgets_kb()) {
            SCOPED_TRACE(std::string(session.name) + ", --memory " + std::to_string(kb));
            fs::remove(drive_c_ / "-1.BAT");
            const auto result = run({"--memory", std::to_string(kb), "--keys", session.keys});
            ASSERT_FALSE(result.timed_out);
            ASSERT_EQ(result.signal, 0) << result.err;
            EXPECT_FALSE(has(result.err, "Sanitizer") || has(result.err, "runtime error")) << result.err;
            const int status = result.exit_status;
            if (status == 103) {
                EXPECT_TRUE(has(result.err, "Out of Memory")) << result.err;
            } else if (status >= 51 && status <= 53) {
                EXPECT_TRUE(fs::exists(drive_c_ / "-1.BAT"));
            } else {
                EXPECT_TRUE(status == 0 || status == 1) << "status " << status << "\n" << result.err;
            }
            last_status = status;
        }
        // The largest budget runs the session through.
        EXPECT_EQ(last_status, session.ample_status) << session.name;
    }
    const auto none = run({"--memory", "0", "--keys", "Esc"});
    EXPECT_EQ(none.exit_status, 103) << none.err;
}

}  // namespace
}  // namespace fault_test
