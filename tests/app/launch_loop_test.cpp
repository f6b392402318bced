#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/drive_folder.h"
#include "support/host_files.h"
#include "support/pbm_picture.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;
using test_support::QuolexRun;
using test_support::run_quolex;

// Rows y0..y1 of a 640 x 200 P4 file, 80 bytes a row; empty when it is not one.
std::string pbm_rows(const fs::path& file, int y0, int y1) {
    const test_support::PbmPicture picture = test_support::read_pbm(file);
    if (picture.width != 640 || picture.height != 200) return {};
    return std::string(picture.bits.begin() + y0 * 80, picture.bits.begin() + (y1 + 1) * 80);
}

// Dark pixels in rows y0..y1.
int dark_pixels(const fs::path& file, int y0, int y1) {
    const test_support::PbmPicture picture = test_support::read_pbm(file);
    return picture.valid() ? picture.count_set(0, y0, 639, y1) : 0;
}

constexpr const char* CONFIGURATION =
    "[Options]\r\n"
    "separator=|\r\n"
    "SysMgr=C:\\BIN\\MARK.SH alarm|C:\\DATA\r\n"
    "DosAlarms=1\r\n"
    "[MSDOS]\r\n"
    "&Sub=*\r\n"
    "&Quick=C:\\BIN\\MARK.SH quick|C:\\DATA\r\n"
    "[&Sub]\r\n"
    "&Mark=C:\\BIN\\MARK.SH one|C:\\DATA\r\n"
    "&Paused=C:\\BIN\\MARK.SH paused|C:\\DATA|1\r\n"
    "[SysMgr]\r\n"
    "&Mark=C:\\BIN\\MARK.SH sysmgr|C:\\DATA\r\n";

// The demo drive with a menu whose commands run C:\BIN\MARK.SH, a host
// script that adds its first argument as a line to marks.txt where it runs.
class LaunchLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(drive_c_ / "QUOLEX.INI", CONFIGURATION);
        fs::create_directory(drive_c_ / "DATA");
        fs::path mark = drive_c_ / "BIN" / "MARK.SH";
        write_file(mark, "#!/bin/sh\necho \"$1\" >> marks.txt\n");
        chmod(mark.c_str(), 0755);
    }
    QuolexRun run(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--drive", "C=" + drive_c_.string(), "--clock", "2024-06-23 13:05:00", "--display", "none"});
        return run_quolex(args);
    }
    std::string shot(const char* name) const { return (scratch_ / name).string(); }
    std::string marks() const { return read_file(drive_c_ / "DATA" / "marks.txt"); }

    test_support::TempFolder scratch_{"quolex-loop"};
    test_support::DriveFolder drive_c_ = test_support::DriveFolder::demo_copy();
};

TEST_F(LaunchLoopTest, TheCommandRunsAndTheMenuComesBackUntilEsc) {
    QuolexRun result = run({"--keys", "shot:" + shot("fresh.pbm") + " s shot:" + shot("sub.pbm") +
                                          " m shot:" + shot("again.pbm") + " Esc"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(marks(), "one\n");

    std::string fresh = pbm_rows(scratch_ / "fresh.pbm", 10, 199);
    std::string sub = pbm_rows(scratch_ / "sub.pbm", 10, 199);
    std::string again = pbm_rows(scratch_ / "again.pbm", 10, 199);
    ASSERT_EQ(again.size(), 190u * 80u);
    // The restarted program shows its top menu as at the first start: the
    // sub-menu that was open when the command was picked is gone.
    EXPECT_EQ(again, fresh);
    EXPECT_NE(again, sub);
    // And its title bar: the top ten rows are a dark band with light text.
    int title = dark_pixels(scratch_ / "again.pbm", 0, 9);
    EXPECT_GT(title, 5000);
    EXPECT_LT(title, 6400);
}

TEST_F(LaunchLoopTest, EveryPickRunsTheCommandAgain) {
    QuolexRun result = run({"--keys", "q q q Esc"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(marks(), "quick\nquick\nquick\n");
}

TEST_F(LaunchLoopTest, PausesOfTheBatchFileTakeKeysFromTheScript) {
    QuolexRun paused = run({"--keys", "s p Space Space Esc"});
    EXPECT_EQ(paused.exit_status, 0) << paused.err;
    EXPECT_EQ(marks(), "paused\n");
    std::string out = paused.out;
    std::size_t first = out.find("Press any key to continue . . .");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("Press any key to continue . . .", first + 1), std::string::npos) << out;
    EXPECT_NE(out.find("C:\\DATA>C:\\BIN\\MARK.SH paused"), std::string::npos) << out;

    QuolexRun ran_out = run({"--keys", "s p Space"});
    EXPECT_EQ(ran_out.exit_status, 124) << ran_out.err;
    EXPECT_EQ(marks(), "paused\npaused\n");
}

TEST_F(LaunchLoopTest, AScriptThatRunsOutInTheRestartedMenuGives124) {
    QuolexRun result = run({"--keys", "q"});
    EXPECT_EQ(result.exit_status, 124) << result.err;
    EXPECT_EQ(marks(), "quick\n");

    QuolexRun no_keys = run({});
    EXPECT_EQ(no_keys.exit_status, 124) << no_keys.err;
}

TEST_F(LaunchLoopTest, ABatchFileWithoutMEndsTheLoopWithStatus0) {
    // Under the System Manager the launch batch file does not start the menu again.
    QuolexRun result = run({"--host", "sysmgr", "--keys", "m Esc"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(marks(), "sysmgr\n");
    EXPECT_EQ(read_file(drive_c_ / "-2.BAT").find("\r\nm\r\n"), std::string::npos);
}

TEST_F(LaunchLoopTest, AStatusThatIsNoLaunchEndsTheLoopWithIt) {
    fs::remove(drive_c_ / "QUOLEX.INI");
    QuolexRun result = run({"--keys", "Enter"});
    EXPECT_EQ(result.exit_status, 1) << result.err;
}

TEST_F(LaunchLoopTest, ARestartThatNeverWaitsForAKeyStillEnds) {
    // A due alarm launches at every start before any key is read.
    QuolexRun result = run({"--alarm", "2024-06-23 13:00"});
    EXPECT_EQ(result.exit_status, 1) << result.err;
    EXPECT_NE(result.err.find("without waiting for a key"), std::string::npos) << result.err;
    std::string lines = marks();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 20) << lines;
}

}  // namespace
