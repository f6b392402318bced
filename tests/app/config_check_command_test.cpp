// `quolex --check` as a user runs it, and the same findings on standard
// error at start-up when a person is at the terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/drive_folder.h"
#include "support/host_files.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"
#include "terminal_stderr_run.h"

namespace {

namespace fs = std::filesystem;
using test_support::write_file;
using test_support::QuolexRun;
using test_support::run_quolex;

// Gives each test its own scratch folder and its own copy of the demo drive as C:. GoogleTest
// builds a new fixture object for every test, so a test may overwrite QUOLEX.INI on the drive
// without disturbing the others.
class CheckCommandTest : public ::testing::Test {
protected:
    // Each call writes the same TEST.INI, so a second call in a test replaces the first one's
    // bytes. Run the check on one file before making the next.
    fs::path file(const std::string& bytes) const {
        fs::path path = scratch_ / "TEST.INI";
        write_file(path, bytes);
        return path;
    }
    // The drive option goes in front because the caller's list may end in "--" and program
    // arguments, after which no option can follow. Tests that need other run options, or no C: at
    // all, call run_quolex themselves.
    QuolexRun check(const std::vector<std::string>& more) const {
        std::vector<std::string> args{"--drive", "C=" + drive_c_.string()};
        args.insert(args.end(), more.begin(), more.end());
        return run_quolex(args);
    }

    test_support::TempFolder scratch_{"quolex-check"};
    test_support::DriveFolder drive_c_ = test_support::DriveFolder::demo_copy();
};

// The status is given for each row and cannot be read off the word in line_start: the [msdos] row
// looks for a warning and still expects 1.
struct DoneCase {
    const char* name;
    std::string bytes;
    const char* line_start;  // the finding's line, after the file name
    int status;
};

TEST_F(CheckCommandTest, EachFindingNamesItsLineAndTheStatusFollows) {
    const std::string menu = "[MSDOS]\r\nA=ls\r\n";
    const std::vector<DoneCase> cases = {
        {"missing sub-menu", menu + "&Tools=*\r\n", ":3:1: error: sub-menu \"&Tools\" has no section [&Tools]", 1},
        {"&Tools with a [Tools]", menu + "&Tools=*\r\n[Tools]\r\nx=ls\r\n", ":3:1: error: sub-menu \"&Tools\"", 1},
        {"a loop closed on line 5", "[MSDOS]\r\n&Sub=*\r\n[&Sub]\r\nx=ls\r\n&Sub=*\r\n",
         ":5:1: error: sub-menu \"&Sub\"", 1},
        {"last line 3 without a line end", menu + "B=ls", ":3:1: warning: the last line has no line end", 0},
        {"a 130-character command on line 3", menu + "B=" + std::string(130, 'c') + "\r\n",
         ":3:120: warning: the line is longer than 119 characters", 0},
        {"a second [MSDOS] on line 3", menu + "[MSDOS]\r\nB=ls\r\n", ":3:1: warning: a second section [MSDOS]", 0},
        {"a second &A entry on line 3", "[MSDOS]\r\n&Apple=ls\r\n&Avocado=ls\r\n",
         ":3:1: warning: hot key \"A\" of \"&Avocado\"", 0},
        {"[options]", "[options]\r\nseparator=|\r\n" + menu, ":1:1: warning: section [options] is not read", 0},
        {"[msdos]", "[msdos]\r\nA=ls\r\n", ":1:1: warning: section [msdos] is not the [MSDOS]", 1},
    };
    for (const DoneCase& c : cases) {
        const fs::path path = file(c.bytes);
        const QuolexRun run = check({"--check", path.string()});
        EXPECT_EQ(run.exit_status, c.status) << c.name << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find(path.string() + c.line_start), std::string::npos) << c.name << "\n" << run.out;
        // The last line is the summary.
        EXPECT_NE(run.out.find("\n" + path.string() + ": "), std::string::npos) << c.name << "\n" << run.out;
        // Findings are the command's result and go to standard output, even when they are errors.
        EXPECT_EQ(run.err, "") << c.name;
    }
}

TEST_F(CheckCommandTest, TheDemoDriveChecksClean) {
    const fs::path demo = fs::path(QUOLEX_SOURCE_DIR) / "demo" / "QUOLEX.INI";
    const QuolexRun run = check({"--check", demo.string()});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // The whole output is compared, so even a new warning that leaves the status at 0 fails here.
    EXPECT_EQ(run.out, demo.string() + ": no problems found\n");
    for (const char* host : {"sysmgr", "maxdos"}) {
        const QuolexRun under_host = check({"--host", host, "--check", demo.string()});
        EXPECT_EQ(under_host.out, demo.string() + ": no problems found\n") << host;
    }
}

TEST_F(CheckCommandTest, WithoutAFileTheOneTheProgramWouldFindIsChecked) {
    // D: is searched first when the program's drive letters say so.
    fs::create_directory(scratch_ / "d");
    // The name is in lower case on purpose: the search must still find it, and the report must
    // give it as the host spells it.
    write_file(scratch_ / "d" / "quolex.ini", "[MSDOS]\r\n&Tools=*\r\n");
    const fs::path found = scratch_ / "d" / "quolex.ini";
    // "dc" asks for D: and then C:. The demo drive on C: has a configuration without faults, so
    // status 1 can come only from the file on D:.
    const QuolexRun on_d = check({"--drive", "D=" + (scratch_ / "d").string(), "--check", "--", "dc"});
    EXPECT_EQ(on_d.exit_status, 1) << on_d.err;
    // rfind with position 0 tests for a prefix, so the error must be the first thing printed.
    EXPECT_EQ(on_d.out.rfind(found.string() + ":2:1: error:", 0), 0u) << on_d.out;

    // Without arguments A: (no disk) and C: are tried: the demo drive.
    const QuolexRun on_c = check({"--check"});
    EXPECT_EQ(on_c.exit_status, 0) << on_c.err;
    EXPECT_EQ(on_c.out, (drive_c_ / "QUOLEX.INI").string() + ": no problems found\n");

    // The start section named on the command line is checked too.
    write_file(drive_c_ / "QUOLEX.INI", "[MSDOS]\r\nA=ls\r\n[Mine]\r\n&Gone=*\r\n");
    EXPECT_EQ(check({"--check"}).exit_status, 0);
    const QuolexRun mine = check({"--check", "--", "ac", "Mine"});
    EXPECT_EQ(mine.exit_status, 1);
    EXPECT_NE(mine.out.find(":4:1: error: sub-menu \"&Gone\""), std::string::npos) << mine.out;
}

// Status 2 means that no check could be made, as against 1 for a file with errors. A named file
// that cannot be read is reported on standard output like a finding, at 1:1, while a search that
// finds no file leaves standard output empty and explains itself on standard error.
TEST_F(CheckCommandTest, NoFileToReadIsStatus2) {
    const QuolexRun missing = check({"--check", (scratch_ / "none.ini").string()});
    EXPECT_EQ(missing.exit_status, 2);
    EXPECT_NE(missing.out.find((scratch_ / "none.ini").string() + ":1:1: error: cannot read the file"),
              std::string::npos)
        << missing.out;

    const QuolexRun folder = check({"--check", scratch_.string()});
    EXPECT_EQ(folder.exit_status, 2) << folder.out;

    // 5 << 20 is 5,242,880 bytes, above the limit of 4 MiB, which is 4,194,304.
    const QuolexRun huge = check({"--check", file(std::string(5u << 20, 'x')).string()});
    EXPECT_EQ(huge.exit_status, 2);
    EXPECT_NE(huge.out.find("larger than 4 MiB"), std::string::npos) << huge.out;

    const QuolexRun nowhere = check({"--check", "--", "b"});
    EXPECT_EQ(nowhere.exit_status, 2);
    EXPECT_EQ(nowhere.out, "");
    EXPECT_NE(nowhere.err.find("QUOLEX.INI is on none of the drives \"b\""), std::string::npos) << nowhere.err;

    const QuolexRun bad_option = check({"--check", "x.ini", "--memory", "lots"});
    EXPECT_EQ(bad_option.exit_status, 2);
}

TEST_F(CheckCommandTest, MenusTooBigForTheMemoryAreFound) {
    std::string big = "[MSDOS]\r\n";
    // Makes about 31,000 bytes of menu, nearly twice the 16 KB given below. Each line stays under
    // 80 characters, so the warning about long lines does not come into it.
    for (int i = 0; i < 400; ++i) big += "Entry " + std::to_string(i) + "=ls -l " + std::string(60, 'x') + "\r\n";
    const fs::path path = file(big);
    // The finding is a warning, so the status stays 0: the file itself is sound and just needs
    // more memory. It stands at 1:1 because it concerns the file as a whole.
    const QuolexRun small = check({"--memory", "16", "--check", path.string()});
    EXPECT_EQ(small.exit_status, 0) << small.err;
    EXPECT_NE(small.out.find(":1:1: warning: the menus do not fit in the 16 KB"), std::string::npos) << small.out;
    EXPECT_EQ(small.err, "");

    // The same file with more memory must lose the warning, which ties it to --memory and not to
    // the menus alone.
    const QuolexRun enough = check({"--memory", "512", "--check", path.string()});
    EXPECT_EQ(enough.out.find("do not fit"), std::string::npos) << enough.out;
}

TEST_F(CheckCommandTest, CheckingWritesNothing) {
    // The demo watches the alarm in plain DOS: a due one would launch at once.
    const QuolexRun run = check({"--clock", "2024-06-23 13:05:00", "--alarm", "2024-06-23 12:00", "--check"});
    EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
    // A launch leaves -1.BAT on C:, so its absence shows that the overdue alarm (12:00, with the
    // clock at 13:05) started no program.
    EXPECT_FALSE(fs::exists(drive_c_ / "-1.BAT"));
    EXPECT_FALSE(fs::exists(drive_c_ / "QUOLEX.REM"));
}

// A check reads: without --drive C= it makes no copy of the demo drive
// (nor anything else in the data folder), and checks the drive that the
// program would copy.
TEST_F(CheckCommandTest, CheckingMakesNoDefaultDrive) {
    const test_support::TempFolder data_home("quolex-check-home");
    test_support::QuolexRunOptions homes;
    // Both variables point into the watched folder, because a program that finds no XDG_DATA_HOME
    // falls back by convention to a folder under HOME.
    homes.environment = {{"XDG_DATA_HOME", data_home.string()}, {"HOME", data_home.string()}};
    // The expected path is worked out from the binary's own place, two levels up and then into
    // share, and not from the source tree as in the demo test above.
    const fs::path bundled = test_support::quolex_binary().parent_path().parent_path() / "share" / "quolex" / "demo";
    struct MakesNothingCase {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    const fs::path named = file("[MSDOS]\r\nA=ls\r\n");
    const std::vector<MakesNothingCase> cases = {
        {"a file named", {"--check", named.string()}, named.string() + ": no problems found\n"},
        {"the file the program would find", {"--check"}, (bundled / "QUOLEX.INI").string() + ": no problems found\n"},
    };
    for (const MakesNothingCase& c : cases) {
        // Calls run_quolex directly, since check() would add --drive C= and so avoid the default
        // drive that this test is about.
        const QuolexRun run = run_quolex(c.args, homes);
        EXPECT_EQ(run.exit_status, 0) << c.name << "\n" << run.out << run.err;
        EXPECT_EQ(run.out, c.out) << c.name;
        // The folder must be quite empty: even a quolex directory without files in it would fail.
        EXPECT_TRUE(fs::is_empty(data_home.path())) << c.name;
    }
    // Once the copy is made, it is the one checked.
    const fs::path copy = data_home / "quolex" / "drive-c";
    fs::create_directories(copy);
    write_file(copy / "QUOLEX.INI", "[MSDOS]\r\n&Gone=*\r\n");
    const QuolexRun on_copy = run_quolex({"--check"}, homes);
    EXPECT_EQ(on_copy.exit_status, 1) << on_copy.out << on_copy.err;
    EXPECT_EQ(on_copy.out.rfind((copy / "QUOLEX.INI").string() + ":2:1: error:", 0), 0u) << on_copy.out;
}

// Files made to be slow: the walk and the search for near names stay
// linear in the file (bench/config_check_bench.cpp measures them); here a
// generous bound catches a hang or a crash.
TEST_F(CheckCommandTest, HugeMenuTreesAreCheckedWithinBounds) {
    std::string chain = "[MSDOS]\r\nS0=*\r\n";
    // Section S0 opens S1, S1 opens S2 and so on up to S20000, which is added after the loop. No
    // sub-menu is missing, so the depth of the tree is the one difficulty and the status stays 0.
    for (int k = 0; k < 20000; ++k) chain += "[S" + std::to_string(k) + "]\r\nS" + std::to_string(k + 1) + "=*\r\n";
    chain += "[S20000]\r\nx=ls\r\n";
    std::string wide = "[MSDOS]\r\n";
    for (int k = 0; k < 10000; ++k) wide += "M" + std::to_string(k) + "=*\r\n";
    // The O sections are opened by no entry. They are there as candidates, so that each of the
    // 10,000 missing names has 10,000 others to be compared with.
    for (int k = 0; k < 10000; ++k) wide += "[O" + std::to_string(k) + "]\r\nx=ls\r\n";
    std::string commands = "[MSDOS]\r\n";
    for (int k = 0; k < 10000; ++k) commands += "E" + std::to_string(k) + "=nosuch" + std::to_string(k) + "\r\n";
    struct HugeCase {
        const char* name;
        std::string bytes;
        int status;
        std::string finding;  // a line of the report, after the file's name
    };
    const std::vector<HugeCase> cases = {
        {"20 000 sections each opening the next", chain, 0,
         ":1:1: note: give it more with --memory, or make the menus smaller"},
        {"10 000 missing sub-menus", wide, 1,
         ":1002:1: error: and 9000 more like the one on line 1001, up to line 10001"},
        {"10 000 commands found nowhere", commands, 0,
         ":1002:7: warning: and 9000 more like the one on line 1001, up to line 10001"},
    };
    test_support::QuolexRunOptions bounded;
    bounded.timeout = std::chrono::seconds(20);
    for (const HugeCase& c : cases) {
        const fs::path path = file(c.bytes);
        const QuolexRun run = run_quolex({"--drive", "C=" + drive_c_.string(), "--check", path.string()}, bounded);
        // An assertion, since after a timeout the checks below would fail too and say nothing new.
        ASSERT_FALSE(run.timed_out) << c.name;
        EXPECT_EQ(run.signal, 0) << c.name;
        EXPECT_EQ(run.exit_status, c.status) << c.name << "\n" << run.err;
        // The line ends on both sides make the finding match as a whole line. A report can run to
        // a thousand lines and more, so a failure prints just its first 3000 characters.
        EXPECT_NE(run.out.find("\n" + path.string() + c.finding + "\n"), std::string::npos) << c.name << "\n"
                                                                                            << run.out.substr(0, 3000);
    }
}


// The report needs three things at once: standard error on a terminal, no --quiet and no key
// script. The first run meets them all, and each later one takes a single condition away and
// expects silence.
TEST_F(CheckCommandTest, AtStartUpTheFindingsReachATerminalOnly) {
    write_file(drive_c_ / "QUOLEX.INI", "[MSDOS]\r\nA=ls\r\n&Tools=*\r\n[Tools]\r\nx=ls\r\n");
    const std::vector<std::string> base{"--drive", "C=" + drive_c_.string(), "--display", "none"};
    const fs::path ini = drive_c_ / "QUOLEX.INI";

    const TerminalRun shown = run_with_terminal_stderr(base, scratch_);
    // No key script: the program's first wait for a key ends the run.
    EXPECT_EQ(shown.status, 124);
    EXPECT_NE(shown.err.find(ini.string() + ":3:1: error: sub-menu \"&Tools\""), std::string::npos) << shown.err;
    // The summary starts with "quolex: " here, unlike the one --check prints, because it shares
    // standard error with the command's other messages.
    EXPECT_NE(shown.err.find("quolex: " + ini.string() + ": 1 error, 0 warnings"), std::string::npos) << shown.err;

    std::vector<std::string> quiet = base;
    quiet.push_back("--quiet");
    EXPECT_EQ(run_with_terminal_stderr(quiet, scratch_).err, "");

    std::vector<std::string> scripted = base;
    scripted.insert(scripted.end(), {"--keys", "Enter Esc"});
    EXPECT_EQ(run_with_terminal_stderr(scripted, scratch_).err, "");

    // Captured standard error stays as it was.
    const QuolexRun captured = run_quolex(base);
    // The status equals that of the terminal run, so the report changes what is printed and not
    // how the run ends.
    EXPECT_EQ(captured.exit_status, 124);
    EXPECT_EQ(captured.err, "");
}

// The start-up report starts no trial of the program (the --check command
// does): the run itself is one, and says when its menus do not fit.
TEST_F(CheckCommandTest, AtStartUpMenusTooBigForTheMemoryAreTheRunsOwnToReport) {
    std::string big = "[MSDOS]\r\n";
    for (int i = 0; i < 400; ++i) big += "Entry " + std::to_string(i) + "=ls -l " + std::string(60, 'x') + "\r\n";
    write_file(drive_c_ / "QUOLEX.INI", big);
    // Standard error is a terminal and there is no --quiet or key script, so the start-up report
    // is active and its silence about the memory means something.
    const TerminalRun run = run_with_terminal_stderr(
        {"--drive", "C=" + drive_c_.string(), "--display", "none", "--memory", "16"}, scratch_);
    EXPECT_EQ(run.status, 103);
    // "do not fit" is the wording of the --check command, and "Out of Memory" is what the run
    // itself says as it ends with 103. Looking for both tells which of the two spoke.
    EXPECT_EQ(run.err.find("do not fit"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Out of Memory"), std::string::npos) << run.err;
}

}  // namespace

namespace {

TEST_F(CheckCommandTest, CalendarsReportTheirNextAlarmAndWhatCouldNotBeRead) {
    const fs::path calendars = fs::path(QUOLEX_SOURCE_DIR) / "tests" / "app" / "calendars";
    // This file is never created, so that one --calendar argument fails to open.
    const fs::path missing = scratch_ / "missing.ics";
    test_support::QuolexRunOptions options;
    // A fixed time zone keeps the expected local times the same on every machine.
    options.environment = {{"TZ", "Europe/Berlin"}};
    const QuolexRun r =
        run_quolex({"--drive", "C=" + drive_c_.string(), "--check", file("[MSDOS]\r\nA=ls\r\n").string(), "--clock",
                    "2027-01-05 09:00:00", "--calendar", (calendars / "folder").string(), "--calendar",
                    (calendars / "weekly.ics").string(), "--calendar", (calendars / "malformed.ics").string(),
                    "--calendar", missing.string(), "--calendar", (calendars / "relative.ics").string()},
                   options);
    // A calendar that is missing or malformed costs a warning but leaves the status at 0.
    EXPECT_EQ(r.exit_status, 0) << r.err;
    // The folder is reported file by file, and the calendar lines keep the order of the arguments.
    // A malformed file still gets a line there, "not read", but a missing one gets none. The
    // warnings follow all of these lines, with the missing file ahead of the malformed one
    // although it was named after it.
    const std::string expected = "calendar " + (calendars / "folder" / "a.ics").string() +
                                 ": next alarm 2027-01-10 09:45\n"
                                 "calendar " +
                                 (calendars / "folder" / "b.ics").string() +
                                 ": next alarm 2027-01-08 09:45\n"
                                 "calendar " +
                                 (calendars / "weekly.ics").string() +
                                 ": next alarm 2027-01-18 13:30\n"
                                 "calendar " +
                                 (calendars / "malformed.ics").string() +
                                 ": not read\n"
                                 "calendar " +
                                 (calendars / "relative.ics").string() +
                                 ": next alarm 2027-01-05 09:45\n"
                                 "warning: " +
                                 missing.string() +
                                 ": No such file or directory\n"
                                 "warning: " +
                                 (calendars / "malformed.ics").string() +
                                 ": libical found no complete calendar (BEGIN:VCALENDAR ... END:VCALENDAR)\n";
    // Guards the subtraction below: the sizes are unsigned, so a shorter output would wrap round
    // to a huge position and substr would throw.
    ASSERT_GE(r.out.size(), expected.size()) << r.out;
    // Compares the tail alone, because the findings about the menu file are printed before the
    // calendars.
    EXPECT_EQ(r.out.substr(r.out.size() - expected.size()), expected);
}

}  // namespace
