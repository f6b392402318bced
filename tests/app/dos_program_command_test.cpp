#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dos_programs.h"
#include "support/drive_folder.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::QuolexRun;
using test_support::run_quolex;

// C: whose first entry runs a batch file that runs a .COM (found on the
// DOS PATH) and an MZ .EXE (which reads D:), both DOSBox's to run.
class DosProgramCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        c_.write("QUOLEX.INI",
                 "[Options]\r\nseparator=|\r\n[MSDOS]\r\n&Both=BOTH.BAT|C:\\DATA\r\n&Other=echo other|C:\\\r\n");
        c_.write("DATA/BOTH.BAT", "ARGS 12 from the menu\r\nC:\\READ\r\n");
        d_.write("INPUT.TXT", "read from D:\r\n");
        if (test_support::dos_programs_unavailable().empty()) {
            fs::create_directories(c_ / "BIN");
            fs::copy_file(test_support::dos_test_program("ARGS.COM"), c_ / "BIN" / "ARGS.COM");
            fs::copy_file(test_support::dos_test_program("READ.EXE"), c_ / "READ.EXE");
        } else {
            c_.write("BIN/ARGS.COM", "");
            c_.write("READ.EXE", "MZ");
        }
    }
    QuolexRun run(std::vector<std::string> args, test_support::QuolexRunOptions options = {}) {
        args.insert(args.begin(), {"--drive", c_.mapping('C'), "--drive", d_.mapping('D'), "--env", "PATH=C:\\;C:\\BIN",
                                   "--display", "none"});
        return run_quolex(args, options);
    }

    test_support::DriveFolder c_{"quolex-dos-c"};
    test_support::DriveFolder d_{"quolex-dos-d"};
};

TEST_F(DosProgramCommandTest, TheMenusDosProgramsRunHeadlessAndTheMenuComesBack) {
    if (std::string why = test_support::dos_programs_unavailable(); !why.empty()) GTEST_SKIP() << why;
    QuolexRun result = run({"--keys", "Enter Esc"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(c_.read("DATA/ARGS.TXT"), " 12 from the menu");
    EXPECT_EQ(c_.read("COPY.TXT"), "read from D:\r\n");
    EXPECT_NE(result.out.find("ARGS: 12 from the menu\r\nREAD:read from D:\r\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");

    // With the script used up in the menu that came back, the run ends as any does.
    QuolexRun ran_out = run({"--keys", "Enter"});
    EXPECT_EQ(ran_out.exit_status, 124) << ran_out.err;
}

TEST_F(DosProgramCommandTest, WithoutDosboxTheLineNamesThePackageAndTheBatchGoesOn) {
    const test_support::TempFolder empty_bin("quolex-no-dosbox");
    test_support::QuolexRunOptions no_dosbox;
    no_dosbox.environment = {{"PATH", empty_bin.string()}};
    for (const auto& [args, options] :
         {std::pair{std::vector<std::string>{"--keys", "Enter Esc"}, no_dosbox},
          std::pair{std::vector<std::string>{"--dosbox", "/nowhere/dosbox", "--keys", "Enter Esc"},
                    test_support::QuolexRunOptions{}}}) {
        QuolexRun result = run(args, options);
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_NE(result.out.find("ARGS is a DOS program: running it needs DOSBox ("), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("C:\\READ is a DOS program: running it needs DOSBox ("), std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find(" is not there; install the package dosbox)\r\n"), std::string::npos) << result.out;
        EXPECT_FALSE(c_.exists("DATA/ARGS.TXT"));
    }
}

}  // namespace
