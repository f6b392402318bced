/*
 * Checks how the command interpreter finds and starts executables of the host, on a DOS drive or
 * on the host's PATH. Most of the programs are shell scripts that write a tag and their arguments
 * to a file in the folder they run in, so the file shows which one ran, where and with which
 * words. The fixture changes the process's PATH for its lifetime, and its front end notes when the
 * terminal is handed over. The last test calls the host path search directly.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "machine/command_interpreter.h"
#include "machine/dos.h"
#include "machine/frontend.h"
#include "machine/host_process.h"
#include "machine/machine.h"
#include "support/drive_folder.h"
#include "support/host_files.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using machine::BatchEnd;
using machine::CommandInterpreter;

// Records the terminal hand-overs; has no keys to give.
class HandOverFrontend : public machine::Frontend {
public:
    machine::PollAnswer on_poll(machine::Machine&, machine::PollKind) override {
        return machine::PollAnswer::input_exhausted;
    }
    bool virtual_time() const override { return true; }
    // One letter for each call, in order: "sr" is a single hand-over that was taken back, and an
    // empty string means that no program got the terminal.
    void suspend() override { events += "s"; }
    void resume() override { events += "r"; }
    std::string events;
};

void write_file(const fs::path& path, const std::string& text, bool executable) {
    test_support::write_file(path, text,
                             executable ? test_support::FileMode::executable : test_support::FileMode::plain);
}

// Writes its arguments, each followed by "|", to FILE in the folder it runs in.
std::string argument_writer(const std::string& file, const std::string& tag = "") {
    // The first printf empties the file and writes the tag, the second appends. Tag "here:" with
    // argument a gives "here:a|". Without arguments printf still uses its format once, so a lone
    // "|" follows the tag. The tag stands in single quotes and must not contain one.
    return "#!/bin/sh\nprintf '%s' '" + tag + "' > " + file + "\nprintf '%s|' \"$@\" >> " + file + "\n";
}

// Drive C: with \BIN and \DATA, DOS PATH C:\BIN, and a host folder put in
// front of the host's PATH for the test.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        fs::create_directories(c_ / "BIN");
        fs::create_directories(c_ / "DATA");
        const char* path = std::getenv("PATH");
        old_path_ = path != nullptr ? path : "";
        // The test's folder goes in front so that its scripts are found first, and the old value
        // stays behind it because the scripts need the usual tools.
        setenv("PATH", (host_bin_.string() + ":" + old_path_).c_str(), 1);
        machine::MachineConfig config;
        config.drives = {{'C', c_}};
        config.environment = {{"PATH", "C:\\BIN"}};
        machine_ = std::make_unique<machine::Machine>(config, frontend_);
        machine_->dos().capture_output(&out_, &err_);
        interpreter_ = std::make_unique<CommandInterpreter>(*machine_);
    }
    ~ProgramTest() override {
        // The interpreter refers to the machine, so it goes first.
        interpreter_.reset();
        machine_.reset();
        setenv("PATH", old_path_.c_str(), 1);
    }
    // Unlike a run with echo turned off for it, the text is used as it is, and out_ is not emptied
    // between runs.
    BatchEnd run(const std::string& text) {
        write_file(c_ / "TEST.BAT", text, false);
        return interpreter_->run_batch("C:\\TEST.BAT");
    }

    test_support::DriveFolder c_{"quolex-prog-c"};
    test_support::TempFolder host_bin_{"quolex-prog-bin"};
    std::string old_path_;
    HandOverFrontend frontend_;
    std::unique_ptr<machine::Machine> machine_;
    std::unique_ptr<CommandInterpreter> interpreter_;
    std::string out_;
    std::string err_;
};

TEST_F(ProgramTest, AProgramOnTheDriveRunsInTheCurrentDosDirectoryWithItsArguments) {
    write_file(c_ / "BIN" / "MARK.SH", argument_writer("mark.txt"), true);
    EXPECT_EQ(run("@ECHO OFF\r\nCD \\DATA\r\nC:\\BIN\\MARK.SH one  two\r\n"), BatchEnd::finished);
    EXPECT_EQ(read_file(c_ / "DATA" / "mark.txt"), "one|two|");
    EXPECT_EQ(frontend_.events, "sr") << "the terminal is handed over and taken back";
    EXPECT_EQ(out_, "");
}

TEST_F(ProgramTest, ArgumentsReachTheProgramWithoutAShell) {
    write_file(c_ / "BIN" / "MARK.SH", argument_writer("mark.txt"), true);
    // Words are split at blanks and nothing else: "a b" in quotes arrives as two words that keep
    // their quotes, and >x and |y arrive as plain text. A shell would have made the files looked
    // for below.
    run("@ECHO OFF\r\nCD \\DATA\r\n\\BIN\\MARK.SH $(touch made) ; touch made2 `touch made3` * \"a b\" >x |y $HOME\r\n");
    EXPECT_EQ(read_file(c_ / "DATA" / "mark.txt"), "$(touch|made)|;|touch|made2|`touch|made3`|*|\"a|b\"|>x||y|$HOME|");
    for (const char* made : {"made", "made2", "made3", "x"}) {
        EXPECT_FALSE(fs::exists(c_ / "DATA" / made)) << made;
        EXPECT_FALSE(fs::exists(fs::current_path() / made)) << made;
    }
}

TEST_F(ProgramTest, DosSearchTriesTheCurrentDirectoryThenThePathWithExtensions) {
    write_file(c_ / "BIN" / "TOOL.COM", argument_writer("tool.txt", "path:"), true);
    write_file(c_ / "DATA" / "TOOL.EXE", argument_writer("tool.txt", "here:"), true);
    // TOOL.EXE in the current directory wins over TOOL.COM on the PATH: the folder decides before
    // the extension does. From the root, which has neither, the PATH is used.
    run("@ECHO OFF\r\nCD \\DATA\r\ntool a\r\n");
    EXPECT_EQ(read_file(c_ / "DATA" / "tool.txt"), "here:a|");
    run("@ECHO OFF\r\nCD \\\r\nTOOL b\r\n");
    EXPECT_EQ(read_file(c_ / "tool.txt"), "path:b|");
}

TEST_F(ProgramTest, AHostProgramIsFoundOnTheHostPathIgnoringCase) {
    write_file(host_bin_ / "qxhosttool", argument_writer("host.txt", "host:"), true);
    run("@ECHO OFF\r\nCD \\DATA\r\nQXHOSTTOOL a b\r\n");
    EXPECT_EQ(read_file(c_ / "DATA" / "host.txt"), "host:a|b|");
}

TEST_F(ProgramTest, TheDriveComesBeforeTheHostPath) {
    write_file(host_bin_ / "qxhosttool", argument_writer("which.txt", "host"), true);
    write_file(c_ / "BIN" / "QXHOSTTOOL", argument_writer("which.txt", "drive"), true);
    // Not executable: no program for the host, so the search goes on.
    write_file(c_ / "DATA" / "QXHOSTTOOL", "not a program\n", false);
    run("@ECHO OFF\r\nCD \\DATA\r\nqxhosttool\r\n");
    EXPECT_EQ(read_file(c_ / "DATA" / "which.txt"), "drive|");

    fs::remove(c_ / "BIN" / "QXHOSTTOOL");
    // There is no CD here because \DATA is still current from the first run.
    run("@ECHO OFF\r\nqxhosttool\r\n");
    EXPECT_EQ(read_file(c_ / "DATA" / "which.txt"), "host|");
}

TEST_F(ProgramTest, ANameWithADriveOrFolderIsNotLookedForOnTheHostPath) {
    write_file(host_bin_ / "qxhosttool", argument_writer("host.txt"), true);
    // The second name has a drive but no folder, and that is enough to keep the search off the
    // host's PATH.
    EXPECT_EQ(run("@ECHO OFF\r\n\\QXHOSTTOOL\r\nC:QXHOSTTOOL\r\n"), BatchEnd::finished);
    EXPECT_EQ(out_, "Bad command or file name\r\nBad command or file name\r\n");
    EXPECT_FALSE(fs::exists(c_ / "host.txt"));
    EXPECT_EQ(frontend_.events, "");
}

TEST_F(ProgramTest, EchoOnShowsThePromptBeforeTheProgramRuns) {
    write_file(c_ / "BIN" / "QUIET.SH", "#!/bin/sh\nexit 3\n", true);
    run("CD BIN\r\nQUIET.SH x\r\n");
    EXPECT_EQ(out_, "C:\\>CD BIN\r\nC:\\BIN>QUIET.SH x\r\n");
    // The script's exit code becomes the status.
    EXPECT_EQ(interpreter_->last_status(), 3);
}

TEST(HostPath, FindsExecutablesIgnoringCaseAndSkipsRelativeFolders) {
    const test_support::TempFolder bin("quolex-host-path");
    write_file(bin / "MixedCase", "#!/bin/sh\n", true);
    write_file(bin / "plain", "text\n", false);
    // Three entries: a relative folder, an empty one between the two colons, and the real one,
    // which has to be reached past the others.
    std::string search = "relative/bin::" + bin.string();
    EXPECT_EQ(machine::find_on_host_path("MIXEDCASE", search), bin / "MixedCase");
    EXPECT_EQ(machine::find_on_host_path("mixedcase", search), bin / "MixedCase");
    EXPECT_FALSE(machine::find_on_host_path("PLAIN", search));
    EXPECT_FALSE(machine::find_on_host_path("..", search));
    EXPECT_FALSE(machine::find_on_host_path("x/MixedCase", search));

    fs::path here = fs::current_path();
    // Now "." and the empty entry both mean a folder that does hold MixedCase, so finding nothing
    // shows that they are skipped and not just empty.
    fs::current_path(bin);
    EXPECT_FALSE(machine::find_on_host_path("MixedCase", ".:"));
    // Put back before bin is removed, and for the tests that run later in this process.
    fs::current_path(here);
}

}  // namespace
