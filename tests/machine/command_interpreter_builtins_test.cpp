/*
 * Feeds small batch files to the command interpreter and checks the text it writes and the reason
 * it returns for ending. The fixture writes the text to TEST.BAT on a temporary drive C:, runs it
 * by its DOS path and reads the captured standard output. Keys, idle polls and further batch files
 * have to be set up before the run that uses them. The table test shares one machine among its
 * rows, so it puts the drive, directories and output back before each row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/command_interpreter.h"
#include "machine/dos.h"
#include "support/drive_folder.h"
#include "support/key_codes.h"
#include "support/run_quolex.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using machine::BatchEnd;
using machine::CommandInterpreter;


// Drives C: and D: on folders of their own; C: has \BIN and \DATA.
class InterpreterTest : public ::testing::Test {
protected:
    InterpreterTest() : test_machine_(config()) {
        fs::create_directory(c_ / "BIN");
        fs::create_directory(c_ / "DATA");
    }
    // Called while test_machine_ is being built, so c_ and d_ have to be declared above it:
    // members are built in the order of declaration.
    machine::MachineConfig config() const {
        machine::MachineConfig config;
        config.drives = {{'C', c_}, {'D', d_}};
        return config;
    }
    // Overwrites TEST.BAT at each call. The arguments become %1 and up, while %0 is the path
    // passed here.
    BatchEnd run(const std::string& text, const std::vector<std::string>& arguments = {}) {
        test_machine_.write_file("TEST.BAT", text);
        return interpreter_.run_batch("C:\\TEST.BAT", arguments);
    }
    // Text from earlier runs in the same test stays in this until clear_output().
    const std::string& out() const { return test_machine_.program_stdout(); }

    test_support::DriveFolder c_{"quolex-interp-c"};
    test_support::DriveFolder d_{"quolex-interp-d"};
    test_support::TestMachine test_machine_;
    CommandInterpreter interpreter_{test_machine_.machine()};
};

struct LineCase {
    const char* name;
    const char* batch;
    const char* out;
};

TEST_F(InterpreterTest, BuiltInLines) {
    // With echo on, a row expects the prompt, the line as written, then its output. In the row on
    // bare ECHO, "ECHO ON" is not shown because echo is still off when it is read, but the next
    // ECHO is. The Ctrl-Z row splits its literal because "\x1A" directly followed by "EC" would be
    // read as one longer hex escape.
    const LineCase cases[] = {
        {"echo off silences what follows", "@ECHO OFF\r\nECHO hello\r\n", "hello\r\n"},
        {"echo is on at the start", "ECHO hello\r\n", "C:\\>ECHO hello\r\nhello\r\n"},
        {"@ silences its own line only", "@ECHO hi\r\nREM x\r\n", "hi\r\nC:\\>REM x\r\n"},
        {"ECHO OFF itself is echoed", "ECHO OFF\r\nECHO x\r\n", "C:\\>ECHO OFF\r\nx\r\n"},
        {"bare ECHO tells the state", "@ECHO OFF\r\nECHO\r\nECHO ON\r\nECHO\r\n",
         "ECHO is off\r\nC:\\>ECHO\r\nECHO is on\r\n"},
        {"echo on, lower case", "@echo off\r\necho on\r\nrem y\r\n", "C:\\>rem y\r\n"},
        {"ECHO. writes an empty line", "@ECHO OFF\r\nECHO.\r\nECHO.x\r\n", "\r\nx\r\n"},
        {"REM, labels and blank lines do nothing", "@ECHO OFF\r\nREM ECHO no\r\n:label\r\n   \r\n\r\n", ""},
        {"drive line and CD", "@ECHO OFF\r\nD:\r\nCD\r\nC:\r\nCD\r\n", "D:\\\r\nC:\\\r\n"},
        {"prompt follows drive and directory", "D:\r\nCD \\\r\nC:\r\nCD BIN\r\nREM\r\n",
         "C:\\>D:\r\nD:\\>CD \\\r\nD:\\>C:\r\nC:\\>CD BIN\r\nC:\\BIN>REM\r\n"},
        {"CD into a folder, case-insensitive", "@ECHO OFF\r\nCD bin\r\nCD\r\nCHDIR ..\r\nCD\r\nCD\\DATA\r\nCD\r\n",
         "C:\\BIN\r\nC:\\\r\nC:\\DATA\r\n"},
        {"CD to a folder that is not there", "@ECHO OFF\r\nCD \\NOPE\r\nCD\r\n", "Invalid directory\r\nC:\\\r\n"},
        {"CD of another drive", "@ECHO OFF\r\nCD D:\r\nCD C:\\BIN\r\nCD\r\n", "D:\\\r\nC:\\BIN\r\n"},
        {"a drive with no folder", "@ECHO OFF\r\nQ:\r\nA:\r\nCD\r\nCD A:\\\r\n",
         "Invalid drive\r\nInvalid drive\r\nC:\\\r\nInvalid drive\r\n"},
        {"unknown program", "@ECHO OFF\r\nNOSUCHPROGRAMQX one\r\nECHO after\r\n",
         "Bad command or file name\r\nafter\r\n"},
        {"a wildcard never names a program", "@ECHO OFF\r\n*\r\n", "Bad command or file name\r\n"},
        {"parameters and percent signs", "@ECHO OFF\r\nECHO %0 [%1] [%2] 100%% %PATH% %NOSUCH%.\r\n",
         "C:\\TEST.BAT [one] [] 100% C:\\ .\r\n"},
        {"Ctrl-Z ends the file; bare line feeds end lines",
         "@ECHO OFF\nECHO a\n\x1A"
         "ECHO b\r\n",
         "a\r\n"},
        {"last line without a line end", "@ECHO OFF\r\nECHO last", "last\r\n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        test_machine_.clear_output();
        // Drives count from A: as 0, so 2 is C:. Echo needs no reset here: the second row expects
        // it on right after the first turned it off, so a run has to start with echo on.
        test_machine_.machine().dos().select_drive(2);
        test_machine_.machine().dos().change_directory("C:\\");
        test_machine_.machine().dos().change_directory("D:\\");
        EXPECT_EQ(run(c.batch, {"one"}), BatchEnd::finished);
        EXPECT_EQ(out(), c.out);
    }
}

TEST_F(InterpreterTest, CdLeavesTheDirectoryCurrentForLaterRuns) {
    // C: gets its directory and is then left for D:, so the checks see that a drive keeps its
    // directory while another one is current.
    run("@ECHO OFF\r\nD:\r\nC:\r\nCD BIN\r\nD:\r\n");
    machine::Dos& dos = test_machine_.machine().dos();
    EXPECT_EQ(dos.current_drive(), 3);
    EXPECT_EQ(dos.current_directory('C'), "\\BIN");
}

TEST_F(InterpreterTest, PauseWaitsForOneKeyFromTheKeyboard) {
    test_machine_.type_keys({test_keys::SPACE});
    EXPECT_EQ(run("@ECHO OFF\r\nPAUSE\r\nECHO after\r\n"), BatchEnd::finished);
    EXPECT_EQ(out(), "Press any key to continue . . .\r\nafter\r\n");
    // No step left means that PAUSE really took the key.
    EXPECT_EQ(test_machine_.frontend().steps_left(), 0u);
}

TEST_F(InterpreterTest, PauseWithNoMoreInputEndsTheBatch) {
    // Three polls find nothing and the fourth finds the script used up, which makes the 4 polls
    // expected below.
    test_machine_.idle_polls(3);
    EXPECT_EQ(run("@ECHO OFF\r\nPAUSE\r\nECHO after\r\n"), BatchEnd::input_exhausted);
    EXPECT_EQ(out(), "Press any key to continue . . .\r\n");
    EXPECT_EQ(test_machine_.frontend().key_polls(), 4);
}

TEST_F(InterpreterTest, MEndsTheBatchToStartTheProgramAgain) {
    EXPECT_EQ(run("@ECHO OFF\r\nECHO a\r\nm\r\nECHO b\r\n"), BatchEnd::restart_program);
    EXPECT_EQ(out(), "a\r\n");
}

TEST_F(InterpreterTest, NestedBatchFileIsChainedWithItsParameters) {
    // INNER.BAT has no @ of its own, so the expected output also shows that echo off carries over
    // into a chained file. Its M ends the whole run, and %0 is the name as typed.
    test_machine_.write_file("BIN/INNER.BAT", "ECHO %0 got %1 and %2 but not [%3]\r\nM\r\n");
    EXPECT_EQ(run("@ECHO OFF\r\nCD BIN\r\ninner.bat one two\r\nECHO not reached\r\n"), BatchEnd::restart_program);
    EXPECT_EQ(out(), "inner.bat got one and two but not []\r\n");
}

TEST_F(InterpreterTest, CallReturnsToTheCallerAndBatchFilesAreFoundWithoutTheirExtension) {
    test_machine_.write_file("BIN/INNER.BAT", "@ECHO inner %1\r\n");
    test_machine_.write_file("BIN/CALLED.BAT", "@ECHO called %1\r\n");
    // CALL comes back, so "back" is printed; the plain INNER line replaces the running file, so
    // "gone" is not.
    EXPECT_EQ(run("@ECHO OFF\r\nCD \\DATA\r\nCALL C:\\BIN\\CALLED x\r\nECHO back\r\nC:\\BIN\\INNER y\r\nECHO gone\r\n"),
              BatchEnd::finished);
    EXPECT_EQ(out(), "called x\r\nback\r\ninner y\r\n");
}

TEST_F(InterpreterTest, BatchFilesThatChainOrCallThemselvesStillEnd) {
    test_machine_.write_file("LOOP.BAT", "@LOOP\r\n");
    // LOOP.BAT starts itself without CALL, so nothing nests and a limit on the chain has to stop
    // it.
    EXPECT_EQ(run("@LOOP\r\n"), BatchEnd::finished);
    EXPECT_EQ(out(), "Too many chained batch files\r\n");

    test_machine_.clear_output();
    test_machine_.write_file("DEEP.BAT", "@CALL DEEP\r\n");
    EXPECT_EQ(run("@CALL DEEP\r\n@ECHO out\r\n"), BatchEnd::finished);
    EXPECT_NE(out().find("Batch files nested too deeply"), std::string::npos) << out();
    // After the nesting limit is hit the callers go on, down to the last line of the first file.
    EXPECT_NE(out().find("out\r\n"), std::string::npos) << out();
}

TEST_F(InterpreterTest, AMissingBatchFileSaysSo) {
    // Goes past run(), which would write the file first. A missing file still counts as finished.
    EXPECT_EQ(interpreter_.run_batch("C:\\NONE.BAT"), BatchEnd::finished);
    EXPECT_EQ(out(), "Batch file missing\r\n");
}

TEST_F(InterpreterTest, TextGoesThroughTheMachinesStandardOutput) {
    run("@ECHO seen by the front end\r\n");
    EXPECT_EQ(test_machine_.frontend().text_output(), "seen by the front end\r\n");
}

}  // namespace
