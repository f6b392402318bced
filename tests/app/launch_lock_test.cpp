#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/host_files.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;
using test_support::QuolexRun;
using test_support::run_quolex;

// A is quick, S sleeps long past the lock's wait, B is quick again; each
// marks its start and end in C:\DATA\marks.txt.
constexpr const char* CONFIGURATION =
    "[Options]\r\n"
    "separator=|\r\n"
    "[MSDOS]\r\n"
    "&A=C:\\BIN\\MARK.SH A 0.3|C:\\DATA\r\n"
    "&B=C:\\BIN\\MARK.SH B 0.3|C:\\DATA\r\n"
    "&S=C:\\BIN\\MARK.SH S 5|C:\\DATA\r\n"
    "&D=C:\\BIN\\DAEMON.SH|C:\\DATA\r\n";

// Two quolex on one drive folder, as from two terminals of one user.
class LaunchLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(drive_c_ / "BIN");
        fs::create_directories(drive_c_ / "DATA");
        write_file(drive_c_ / "QUOLEX.INI", CONFIGURATION);
        const fs::path mark = drive_c_ / "BIN" / "MARK.SH";
        write_file(mark, "#!/bin/sh\necho \"start $1\" >> marks.txt\nsleep \"$2\"\necho \"end $1\" >> marks.txt\n");
        chmod(mark.c_str(), 0755);
        const fs::path daemon = drive_c_ / "BIN" / "DAEMON.SH";
        write_file(daemon, "#!/bin/sh\nsetsid sleep 4 </dev/null >/dev/null 2>&1 &\necho daemon >> marks.txt\n");
        chmod(daemon.c_str(), 0755);
    }
    // Picks `key`, then leaves the menu that comes back with Esc.
    QuolexRun pick(const char* key) const {
        return run_quolex(
            {"--drive", "C=" + drive_c_.string(), "--display", "none", "--keys", std::string(key) + " Esc"});
    }
    std::string marks() const { return read_file(drive_c_ / "DATA" / "marks.txt"); }

    test_support::TempFolder scratch_{"quolex-lock"};
    fs::path drive_c_ = scratch_ / "c";
};

TEST_F(LaunchLockTest, TwoInstancesEachRunTheirOwnLaunchFileWhole) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(drive_c_ / "DATA" / "marks.txt");
        QuolexRun a;
        QuolexRun b;
        std::thread first([&] { a = pick("a"); });
        std::thread second([&] { b = pick("b"); });
        first.join();
        second.join();
        EXPECT_EQ(a.exit_status, 0) << a.err;
        EXPECT_EQ(b.exit_status, 0) << b.err;
        // One after the other, each its own entry, never interleaved.
        const std::string text = marks();
        EXPECT_TRUE(text == "start A\nend A\nstart B\nend B\n" || text == "start B\nend B\nstart A\nend A\n") << text;
    }
}

TEST_F(LaunchLockTest, AnInstanceThatWaitsTooLongRefusesNamingTheFolder) {
    QuolexRun slow;
    std::thread first([&] { slow = pick("s"); });
    // Until the slow launch runs: it holds the lock from here to its end.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (marks().find("start S") == std::string::npos && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    QuolexRun refused = pick("b");
    first.join();
    EXPECT_EQ(refused.exit_status, 2) << refused.err;
    const std::string folder = fs::canonical(drive_c_).string();
    EXPECT_NE(refused.err.find("another Quolex kept launching from " + folder), std::string::npos) << refused.err;
    EXPECT_EQ(slow.exit_status, 0) << slow.err;
    EXPECT_EQ(marks(), "start S\nend S\n");
    EXPECT_EQ(read_file(drive_c_ / "-1.BAT").find("MARK.SH B"), std::string::npos) << "B wrote nothing";
}

// The lock is Quolex's own: a program it launched that lives on (here a
// background sleep in a session of its own) does not hold it, so the next launch need not wait.
TEST_F(LaunchLockTest, AProgramLeftRunningDoesNotKeepTheLock) {
    QuolexRun first = pick("d");
    EXPECT_EQ(first.exit_status, 0) << first.err;
    const auto started = std::chrono::steady_clock::now();
    QuolexRun next = pick("a");
    EXPECT_EQ(next.exit_status, 0) << next.err;
    EXPECT_EQ(next.err.find("waiting"), std::string::npos) << next.err;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(marks(), "daemon\nstart A\nend A\n");
}

}  // namespace
