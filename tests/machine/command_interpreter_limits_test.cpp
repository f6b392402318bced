/*
 * Holds the interpreter to its limits: the length of a command line, the number of lines in a run,
 * breaks from the keyboard and drives that cannot be read. Most tests write a batch file to C:,
 * run it and check both the way it ended and what it printed. A break already waits in the
 * keyboard buffer when the run starts, while answers are scripted through the front end and are
 * taken only when the interpreter asks for a key.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "machine/clock.h"
#include "machine/command_interpreter.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace {

using machine::BatchEnd;
using machine::CommandInterpreter;

// The low byte of each code is the character itself, 0x79 for "y", which is also what is printed
// after the question.
constexpr std::uint16_t KEY_Y = 0x1579;
constexpr std::uint16_t KEY_N = 0x316E;
constexpr std::uint16_t KEY_X = 0x2D78;

// Batch files on a C: of their own, with a line limit where a test needs
// a batch that calls itself to end.
class InterpreterLimitsTest : public ::testing::Test {
protected:
    // The default of 0 sets no limit that the batches of this class run into; those that call
    // themselves need a real one.
    explicit InterpreterLimitsTest(std::uint64_t line_limit = 0) : test_machine_(config(line_limit)) {}
    static machine::MachineConfig config(std::uint64_t line_limit) {
        machine::MachineConfig config;
        config.batch_line_limit = line_limit;
        return config;
    }
    BatchEnd run(const std::string& text) {
        test_machine_.write_file("TEST.BAT", text);
        return interpreter_.run_batch("C:\\TEST.BAT");
    }
    const std::string& out() const { return test_machine_.program_stdout(); }

    test_support::TestMachine test_machine_;
    CommandInterpreter interpreter_{test_machine_.machine()};
};

class SelfCallingBatchTest : public InterpreterLimitsTest {
protected:
    // Small enough to end a run quickly, and the exact number that lines_run() must report when
    // the limit stops it.
    static constexpr std::uint64_t LIMIT = 500;
    SelfCallingBatchTest() : InterpreterLimitsTest(LIMIT) {
        // Three calls per level make the work grow by powers of three, 59 049 lines at the tenth
        // level alone, so a limit on nesting depth would not end it in reasonable time. The line
        // limit does.
        test_machine_.write_file("A.BAT", "@CALL A\r\n@CALL A\r\n@CALL A\r\n");
    }
};

TEST_F(InterpreterLimitsTest, ALineKeepsDosLengthAndTheRestIsIgnored) {
    const std::string word(200, 'x');
    EXPECT_EQ(run("@ECHO " + word + "\r\n@ECHO next\r\n"), BatchEnd::finished);
    // "@ECHO " is 6 of the 127 characters.
    EXPECT_EQ(out(), std::string(121, 'x') + "\r\nnext\r\n");

    // What substitution makes is cut at the same length.
    test_machine_.clear_output();
    test_machine_.write_file("P.BAT", "@ECHO %1%1%1%1%1%1%1%1%1%1%1%1%1%1%1%1%1%1%1%1\r\n");
    // This line is only 8 + 60 = 68 characters and passes uncut. Each %1 then brings in 60 more,
    // so the third already goes beyond the 121 that fit after "@ECHO ".
    EXPECT_EQ(run("@CALL P " + std::string(60, 'y') + "\r\n"), BatchEnd::finished);
    EXPECT_EQ(out(), std::string(121, 'y') + "\r\n");
}

TEST_F(InterpreterLimitsTest, RunawayPrefixesEndQuickly) {
    // Twenty thousand CALLs, or 300 000 "@": both are cut to one command line.
    std::string calls;
    for (int i = 0; i < 20000; ++i) calls += "CALL ";
    // "@" and 25 times "CALL " fill 126 of the 127 characters, so the ECHO far behind them is cut
    // off and the next line of the file runs normally.
    EXPECT_EQ(run("@" + calls + "ECHO never\r\n@ECHO after\r\n"), BatchEnd::finished);
    EXPECT_EQ(out().find("never"), std::string::npos) << out().substr(0, 200);
    EXPECT_NE(out().find("after\r\n"), std::string::npos);

    test_machine_.clear_output();
    // Here only prefixes are left after the cut. A line with nothing behind its prefixes does
    // nothing and prints nothing, so the output can be compared whole.
    EXPECT_EQ(run(std::string(300000, '@') + "ECHO never\r\n@ECHO after\r\n"), BatchEnd::finished);
    EXPECT_EQ(out(), "after\r\n");
}

TEST_F(InterpreterLimitsTest, PrefixesAreTakenTogether) {
    // Blanks and tabs may stand between the prefixes, CALL counts in either case, and a CALL with
    // no command after it is skipped silently.
    EXPECT_EQ(run("@ @@\t@ CALL call  ECHO one\r\n@CALL\r\n@ECHO two\r\n"), BatchEnd::finished);
    EXPECT_EQ(out(), "one\r\ntwo\r\n");
}

TEST_F(SelfCallingBatchTest, WithoutABreakItRunsToTheLineLimitTakingNoKeyAndNoTime) {
    // Looking for a break between lines must not use up ordinary input, so this key has to be
    // still unread after 500 lines, with no poll of the front end and no tick of the clock.
    test_machine_.type_keys({KEY_X});
    const std::uint64_t ticks = test_machine_.machine().clock().elapsed_ticks();
    EXPECT_EQ(run("@CALL A\r\n"), BatchEnd::line_limit);
    EXPECT_EQ(interpreter_.lines_run(), LIMIT);
    EXPECT_EQ(test_machine_.frontend().steps_left(), 1u) << "the scripted key is still to come";
    EXPECT_EQ(test_machine_.frontend().key_polls(), 0);
    EXPECT_EQ(test_machine_.frontend().status_polls(), 0);
    EXPECT_EQ(test_machine_.machine().clock().elapsed_ticks(), ticks);
    EXPECT_EQ(out().find("Terminate"), std::string::npos);
}

// `lines` is the count of lines run by the end, and `said` is only the start of the output, since
// a run that goes on may print more.
struct BreakCase {
    const char* name;
    std::uint16_t break_key;
    std::uint16_t answer;
    BatchEnd end;
    std::uint64_t lines;
    const char* said;
};

TEST_F(SelfCallingBatchTest, ABreakBetweenLinesAsksWhetherToTerminate) {
    const BreakCase cases[] = {
        {"Ctrl-C, yes", machine::KEY_CTRL_C, KEY_Y, BatchEnd::restart_program, 0,
         "^C\r\nTerminate batch job (Y/N)? y\r\n"},
        {"Ctrl-Break, yes", machine::KEY_CTRL_BREAK, KEY_Y, BatchEnd::restart_program, 0,
         "^C\r\nTerminate batch job (Y/N)? y\r\n"},
        {"Ctrl-C, no", machine::KEY_CTRL_C, KEY_N, BatchEnd::line_limit, LIMIT,
         "^C\r\nTerminate batch job (Y/N)? n\r\n"},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        test_machine_.clear_output();
        // Placed in the buffer before the run, so the break is seen ahead of the first line.
        // Answering yes therefore ends the run with 0 lines run, and answering no lets it go on to
        // the limit.
        ASSERT_TRUE(test_machine_.machine().keyboard().push(c.break_key));
        test_machine_.type_keys({c.answer});
        EXPECT_EQ(run("@CALL A\r\n"), c.end);
        EXPECT_EQ(interpreter_.lines_run(), c.lines);
        EXPECT_EQ(out().substr(0, std::string(c.said).size()), c.said);
        EXPECT_EQ(out().rfind("Terminate"), out().find("Terminate")) << "asked once";
        // Both the break and its answer must be used up; a key left here would also disturb the
        // next case.
        EXPECT_TRUE(test_machine_.machine().keyboard().empty());
    }
}

TEST_F(SelfCallingBatchTest, OtherKeysAtTheQuestionAskAgainAndNoInputEndsTheRun) {
    ASSERT_TRUE(test_machine_.machine().keyboard().push(machine::KEY_CTRL_C));
    // X is neither answer, so the question is put a second time. By then the script has run out,
    // and the run ends instead of waiting for ever.
    test_machine_.type_keys({KEY_X});
    EXPECT_EQ(run("@CALL A\r\n"), BatchEnd::input_exhausted);
    EXPECT_EQ(out(), "^C\r\nTerminate batch job (Y/N)? \r\nTerminate batch job (Y/N)? \r\n");
}

TEST_F(InterpreterLimitsTest, AKeyOtherThanABreakIsLeftForTheNextReader) {
    ASSERT_TRUE(test_machine_.machine().keyboard().push(KEY_X));
    EXPECT_EQ(run("@ECHO a\r\n@ECHO b\r\n"), BatchEnd::finished);
    EXPECT_EQ(out(), "a\r\nb\r\n");
    // The check between lines only looks at the key. It has to stay in the buffer for whatever
    // program reads the keyboard next.
    EXPECT_EQ(test_machine_.machine().keyboard().peek(), KEY_X);
}

// The launch loop's own reads of batch files meet the drive faults that the
// program's reads meet.
class BatchReadFaultTest : public ::testing::Test {
protected:
    static machine::MachineConfig faulty() {
        machine::MachineConfig config;
        config.read_faults = {{'C', 20}};
        return config;
    }
    test_support::TestMachine test_machine_{faulty()};
    CommandInterpreter interpreter_{test_machine_.machine()};
};

TEST_F(BatchReadFaultTest, AReadFaultStopsTheBatchAndSaysSo) {
    test_machine_.write_file("TEST.BAT", "@ECHO one\r\n@ECHO two\r\n@ECHO three\r\n");
    EXPECT_EQ(interpreter_.run_batch("C:\\TEST.BAT"), BatchEnd::read_failed);
    // The line read whole before the fault still runs. Nothing after it does, and the message
    // names the drive.
    EXPECT_EQ(test_machine_.program_stdout(), "one\r\nRead fault error reading drive C\r\n");
}

TEST(BatchNoDiskTest, ABatchFileOnADriveWithoutADiskIsNotRead) {
    const test_support::TempFolder c_folder("quolex-nodisk-c");
    const test_support::TempFolder d_folder("quolex-nodisk-d");
    machine::MachineConfig config;
    config.drives = {{'C', c_folder.path()}, {'D', d_folder.path()}};
    // D: has a folder with X.BAT in it, so only this setting makes the read fail; the file must
    // not be reached through the folder.
    config.no_disk_drives = "AD";
    test_support::TestMachine test_machine(config);
    test_machine.write_file("X.BAT", "@ECHO from d\r\n", 'D');
    test_machine.write_file("TEST.BAT", "@ECHO before\r\n@CALL D:\\X.BAT\r\n@ECHO after\r\n");
    CommandInterpreter interpreter(test_machine.machine());
    // A drive that is not ready ends the whole run, callers included: "after" is never printed,
    // although the batch file was started with CALL.
    EXPECT_EQ(interpreter.run_batch("C:\\TEST.BAT"), BatchEnd::read_failed);
    EXPECT_EQ(test_machine.program_stdout(), "before\r\nNot ready error reading drive D\r\n");
}

}  // namespace
