// The configuration's findings at start-up come once for each content of
// the configuration and of what they depend on: a person at a terminal
// reads the same warnings once, not at every start. `quolex --check`
// always tells.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/drive_folder.h"
#include "support/host_files.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"
#include "terminal_stderr_run.h"

namespace {

namespace fs = std::filesystem;

// Line 2's command is found nowhere.
const std::string INI = "[MSDOS]\r\nAlpha=no-such-command-q\r\nBeta=echo b\r\n";
const std::string FINDING = ":2:7: warning: command \"NO-SUCH-COMMAND-Q\" of entry \"Alpha\"";

class FindingsOnceTest : public ::testing::Test {
protected:
    FindingsOnceTest() { drive_.write("QUOLEX.INI", INI); }

    // The menu's start with standard error on a terminal and no keys: the
    // first wait for a key ends it (124), and the findings come then.
    TerminalRun start(const std::vector<std::string>& more = {}, const std::vector<std::string>& environment = {},
                      const fs::path& state = {}) const {
        std::vector<std::string> args{"--drive", drive_.mapping('C'), "--display", "none"};
        args.insert(args.end(), more.begin(), more.end());
        return run_with_terminal_stderr(args, scratch_.path(), state.empty() ? state_.path() : state, environment);
    }
    bool shows_finding(const TerminalRun& run) const {
        return run.err.find((drive_ / "QUOLEX.INI").string() + FINDING) != std::string::npos;
    }
    fs::path record() const { return state_ / "quolex" / "checked-configurations"; }

    test_support::TempFolder scratch_{"quolex-findings"};
    test_support::TempFolder state_{"quolex-state"};
    test_support::DriveFolder drive_{"quolex-findings-drive"};
};

TEST_F(FindingsOnceTest, AFirstStartShowsThemTheNextOnOfTheSameFileDoesNotAnEditDoes) {
    const TerminalRun first = start();
    EXPECT_EQ(first.status, 124);
    EXPECT_TRUE(shows_finding(first)) << first.err;
    EXPECT_NE(first.err.find("0 errors, 1 warning\r\nquolex: said once for the file as it stands; quolex --check says "
                             "it again\r\n"),
              std::string::npos)
        << first.err;
    EXPECT_TRUE(fs::is_regular_file(record()));

    const TerminalRun second = start();
    EXPECT_EQ(second.status, 124);
    EXPECT_EQ(second.err, "");

    // One byte more: a configuration of other content.
    drive_.write("QUOLEX.INI", INI + "Gamma=echo c\r\n");
    const TerminalRun edited = start();
    EXPECT_TRUE(shows_finding(edited)) << edited.err;
    EXPECT_EQ(start().err, "");

    // Back to the first content, whose findings were shown before.
    drive_.write("QUOLEX.INI", INI);
    EXPECT_EQ(start().err, "");
}

// A configuration written well before the start: the findings take the
// bytes the program read, and are the same; edited since, they read the
// file again.
TEST_F(FindingsOnceTest, AFileUnchangedSinceTheProgramReadItIsCheckedFromThoseBytes) {
    const std::string text = INI + "Gamma=no-such-command-r\r\n";
    drive_.write("QUOLEX.INI", text);
    test_support::wait_until_settled(drive_ / "QUOLEX.INI");
    const TerminalRun settled = start();
    EXPECT_TRUE(shows_finding(settled)) << settled.err;
    EXPECT_NE(settled.err.find(":4:7: warning: command \"NO-SUCH-COMMAND-R\" of entry \"Gamma\""), std::string::npos)
        << settled.err;
    EXPECT_NE(settled.err.find("0 errors, 2 warnings"), std::string::npos) << settled.err;
}

struct ChangeCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> environment;
};

TEST_F(FindingsOnceTest, WhatTheFindingsDependOnShowsThemAgainWhenItChanges) {
    const test_support::TempFolder other_folder("quolex-findings-other");
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
    const std::vector<ChangeCase> cases = {
        {"another drive mapped", {"--drive", "D=" + other_folder.string()}, {}},
        {"another DOS PATH", {"--env", "PATH=C:\\;D:\\"}, {}},
        {"another host PATH", {}, {"PATH=" + other_folder.string() + ":" + path}},
        {"another start section", {"--", "c", "MSDOS"}, {}},
    };
    ASSERT_TRUE(shows_finding(start()));
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TerminalRun changed = start(c.options, c.environment);
        EXPECT_EQ(changed.status, 124);
        EXPECT_TRUE(shows_finding(changed)) << changed.err;
        EXPECT_EQ(start(c.options, c.environment).err, "") << "the same again";
    }
    // A command installed in a folder of the host's PATH.
    const std::vector<std::string> with_folder{"PATH=" + other_folder.string() + ":" + path};
    test_support::write_file(other_folder / "just-installed", "#!/bin/sh\n");
    fs::permissions(other_folder / "just-installed", fs::perms::owner_all);
    EXPECT_TRUE(shows_finding(start({}, with_folder)));
}

TEST_F(FindingsOnceTest, CheckAlwaysChecksAndPrintsAndRecordsNothing) {
    ASSERT_TRUE(shows_finding(start()));
    const std::string before = test_support::read_file(record());
    test_support::QuolexRunOptions options;
    options.environment = {{"XDG_STATE_HOME", state_.string()}};
    for (int i = 0; i < 2; ++i) {
        const test_support::QuolexRun check =
            test_support::run_quolex({"--drive", drive_.mapping('C'), "--check"}, options);
        EXPECT_EQ(check.exit_status, 0) << check.err;
        EXPECT_NE(check.out.find((drive_ / "QUOLEX.INI").string() + FINDING), std::string::npos) << check.out;
    }
    EXPECT_EQ(test_support::read_file(record()), before);
}

TEST_F(FindingsOnceTest, AStateFolderThatCannotBeWrittenChangesNothingElse) {
    // A file where the state folder would be: nothing can be made there.
    const fs::path in_the_way = scratch_ / "state-file";
    test_support::write_file(in_the_way, "not a folder\n");
    for (int i = 0; i < 2; ++i) {
        const TerminalRun run = start({}, {}, in_the_way);
        EXPECT_EQ(run.status, 124);
        EXPECT_TRUE(shows_finding(run)) << "shown at every start: " << run.err;
        EXPECT_EQ(run.err.find("quolex: " + in_the_way.string()), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("state"), std::string::npos) << run.err;
    }
    EXPECT_EQ(test_support::read_file(in_the_way), "not a folder\n");
}

TEST_F(FindingsOnceTest, ALinkInTheRecordsPlaceIsReplacedNeverFollowed) {
    const fs::path target = scratch_ / "elsewhere";
    test_support::write_file(target, "someone else's file\n");
    fs::create_directories(record().parent_path());
    fs::create_symlink(target, record());

    EXPECT_TRUE(shows_finding(start()));
    EXPECT_EQ(test_support::read_file(target), "someone else's file\n");
    EXPECT_FALSE(fs::is_symlink(record()));
    EXPECT_EQ(start().err, "");
    // No temporary file is left beside the record.
    EXPECT_EQ(std::distance(fs::directory_iterator(record().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(FindingsOnceTest, TheRecordKeepsTheNewestKeysOnly) {
    // Far more configurations than the record keeps: it stays small, and the
    // newest are still known.
    for (int i = 0; i < 70; ++i) {
        drive_.write("QUOLEX.INI", INI + "Entry " + std::to_string(i) + "=echo e\r\n");
        ASSERT_TRUE(shows_finding(start())) << i;
    }
    EXPECT_LT(fs::file_size(record()), 2048u);
    EXPECT_EQ(start().err, "");
    drive_.write("QUOLEX.INI", INI + "Entry 0=echo e\r\n");
    EXPECT_TRUE(shows_finding(start())) << "the oldest was let go";
}

TEST_F(FindingsOnceTest, WithoutXdgStateHomeTheRecordIsUnderHome) {
    const fs::path home = scratch_ / "home";
    fs::create_directories(home);
    // A relative XDG_STATE_HOME counts as none.
    const std::vector<std::string> environment{"HOME=" + home.string(), "XDG_STATE_HOME=relative/state"};
    EXPECT_TRUE(shows_finding(start({}, environment)));
    EXPECT_TRUE(fs::is_regular_file(home / ".local" / "state" / "quolex" / "checked-configurations"));
    EXPECT_EQ(start({}, environment).err, "");
}

}  // namespace
