/*
 * Runs the launch command over a table of cases and compares the batch file it writes byte for
 * byte, together with its status, the errors shown, the pause mode, the current directory and the
 * argument table. Each case gets a fresh machine whose drives are filled before the run. Inside
 * the run the current directories are set, the launch state is prepared and the command is
 * launched, in that order; most results are checked once the run is over. The defaults of a case
 * describe a plain successful launch, so a row names only what differs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launch/arg_table.h"
#include "launch/launch_command.h"
#include "launch/launch_state.h"
#include "launch_fixture.h"
#include "platform/dos_services.h"
#include "support/key_codes.h"

namespace {

using launch_test::crlf;
using launch_test::ShownError;

// A file to put on a drive before the launch. An empty one such as TOOLS/MARK is there for its
// folder, so that the command has a directory to change to.
struct FixtureFile {
    std::string path;  // host path under the drive's folder
    std::string bytes;
    char drive = 'C';
};

// One launch and what it must leave behind. The rows use designated initializers, which have to
// follow the order of declaration, so moving a member here means reordering the rows that name it.
struct LaunchCase {
    const char* name;
    // The fields are the command, the directory and the pause mode. Separators in a row count as
    // one, so "||prog" still runs PROG and "prog||1" takes 1 as the directory. A field of blanks
    // does hold the place: in "prog| |1" the 1 is the pause mode.
    std::string command;  // '|' stands for the separator byte
    // 51 in plain DOS mode, 52 in SysMgr mode and 53 in MaxDos mode; 0 when the launch fails.
    std::int16_t status = 51;
    // The launch batch file, "\n" for CR LF; nullopt: no file may exist.
    std::optional<std::string> batch = std::nullopt;
    std::vector<FixtureFile> files = {};
    // Set for the rows that must fail, which also decides whether a key is typed ahead for the
    // run.
    std::optional<ShownError> error = std::nullopt;
    launch::HostMode host = launch::HOST_PLAIN_DOS;
    // nullptr picks the overlong path that the test builds itself.
    const char* program = "C:\\QUOLEX.EXE";
    // Two blanks stand for no code. Any other code is added as one more argument after the words,
    // even when there are already ten of them.
    const char* app_key = "  ";
    // Only 1 puts ECHO ON and the two PAUSE lines into the batch file; 2 and -1 are kept as they
    // are but write the same file as 0. Not compared when the launch fails.
    std::int16_t pause = 0;
    const char* where = "C:\\";  // the current drive and directory afterwards
    // The directories searched for a batch file, apart from any directory typed with its name.
    // Empty entries and entries of a drive alone are allowed.
    const char* path_env = "C:\\";
    // Counts the command word and an application-key code as well: "sysmgr" with "-x" makes 2.
    int arg_count = -1;  // -1: not looked at
    // Off where a failed creation leaves no agreed content to compare: a folder has the file's
    // name, or the disk is full.
    bool check_batch = true;
    // Applies to drive C:, where the batch file is written.
    std::optional<std::uint64_t> free_bytes = std::nullopt;
    // Applies to drive D:, so the batch file being written on C: is not affected. 0 makes the very
    // first read fail.
    std::optional<std::uint64_t> read_fault_after = std::nullopt;
    const char* batch_name = nullptr;  // in place of "c:\-1.bat"
};

// Has to stay above CASES: both are built at run time, in the order they are defined in this file,
// and the rows join BACK to their text.
const std::string BACK = "C:\ncd \\\nm\n";  // back to a launcher in C:\ .
// Too long for the launcher's directory piece. The batch file then goes back to the drive but has
// no cd line.
const std::string LONG_DIR = std::string(70, 'D');

const LaunchCase CASES[] = {
    {.name = "only a command", .command = "edit", .batch = "@ECHO OFF\nEDIT\n" + BACK, .arg_count = 1},
    {.name = "lower-case command word", .command = "edit readme.txt", .batch = "@ECHO OFF\nEDIT readme.txt\n" + BACK},
    {.name = "runs of blanks",
     .command = " \t edit   a.txt\t\tb.txt  ",
     .batch = "@ECHO OFF\nEDIT a.txt b.txt\n" + BACK,
     .arg_count = 3},
    {.name = "twelve words: the tenth keeps the rest",
     .command = "w1 w2 w3 w4 w5 w6 w7 w8 w9 w10  w11\tw12 | ",
     .batch = "@ECHO OFF\nW1 w2 w3 w4 w5 w6 w7 w8 w9 w10  w11\tw12 \n" + BACK,
     .arg_count = 10},
    {.name = "ten words and an application-key code",
     .command = "a b c d e f g h i j",
     .batch = "@ECHO OFF\nA b c d e f g h i j -A\n" + BACK,
     .app_key = "-A",
     .arg_count = 11},
    {.name = "application-key code as last word",
     .command = "sysmgr",
     .batch = "@ECHO OFF\nSYSMGR -x\n" + BACK,
     .app_key = "-x",
     .arg_count = 2},
    {.name = "separators before the command", .command = "||prog", .batch = "@ECHO OFF\nPROG\n" + BACK},
    {.name = "whitespace field 2 keeps the directory, field 3 read",
     .command = "prog| |1",
     .batch = "ECHO ON\nPAUSE\nPROG\nPAUSE\n" + BACK,
     .pause = 1},
    {.name = "drive only keeps its directory",
     .command = "prog|d:",
     .batch = "@ECHO OFF\nPROG\n" + BACK,
     .where = "D:\\GAMES"},
    {.name = "drive and directory",
     .command = "prog|  d:\\tools  |",
     .batch = "@ECHO OFF\nPROG\n" + BACK,
     .files = {{"TOOLS/MARK", "", 'D'}},
     .where = "D:\\TOOLS"},
    {.name = "directory on the current drive",
     .command = "prog|\\games\\chess",
     .batch = "@ECHO OFF\nPROG\n" + BACK,
     .files = {{"GAMES/CHESS/MARK", ""}},
     .where = "C:\\GAMES\\CHESS"},
    {.name = "drive number equal to the drive count",
     .command = "prog|F:\\|1",
     .status = 0,
     .error = ShownError{"Illegal Drive Parameter:", "F:\\"}},
    {.name = "unmapped drive below the drive count",
     .command = "prog|e:\\x",
     .status = 0,
     .files = {{"X/MARK", ""}},
     .error = ShownError{"Illegal Drive Parameter:", "e:\\x"}},
    {.name = "drive letter below A",
     .command = "prog| 1:\\dir |",
     .status = 0,
     .error = ShownError{"Illegal Drive Parameter:", "1:\\dir"}},
    {.name = "directory that does not exist",
     .command = "prog|c:\\nowhere",
     .status = 0,
     .error = ShownError{"Unable to change Directory:", "\\nowhere"}},
    {.name = "field 3 of 1", .command = "prog|\\|1", .batch = "ECHO ON\nPAUSE\nPROG\nPAUSE\n" + BACK, .pause = 1},
    {.name = "field 3 of 2", .command = "prog|\\| 2 ", .batch = "@ECHO OFF\nPROG\n" + BACK, .pause = 2},
    {.name = "field 3 not a number", .command = "prog|\\|x1", .batch = "@ECHO OFF\nPROG\n" + BACK},
    {.name = "field 3 keeps the low 16 bits",
     .command = "prog|\\|65537",
     .batch = "ECHO ON\nPAUSE\nPROG\nPAUSE\n" + BACK,
     .pause = 1},
    {.name = "field 3 negative", .command = "prog|\\|-1x", .batch = "@ECHO OFF\nPROG\n" + BACK, .pause = -1},
    {.name = "text after field 3 ignored",
     .command = "prog|\\|+1|2",
     .batch = "ECHO ON\nPAUSE\nPROG\nPAUSE\n" + BACK,
     .pause = 1},
    {.name = "field 3 without field 2 is a directory",
     .command = "prog||1",
     .batch = "@ECHO OFF\nPROG\n" + BACK,
     .files = {{"1/MARK", ""}},
     .where = "C:\\1"},
    {.name = ".BAT alone is a plain command", .command = ".bat x", .batch = "@ECHO OFF\n.BAT x\n" + BACK},
    {.name = "more after .BAT is a plain command",
     .command = "run.batch",
     .batch = "@ECHO OFF\nRUN.BATCH\n" + BACK,
     .files = {{"RUN.BAT", "echo copied\n"}}},
    {.name = "lower-case .bat is expanded",
     .command = "run.bat a",
     .batch = "@ECHO OFF\necho a\n" + BACK,
     .files = {{"RUN.BAT", "echo %1\n"}}},
    {.name = "SysMgr mode ends after the command",
     .command = "prog",
     .status = 52,
     .batch = "@ECHO OFF\nPROG\n",
     .host = launch::HOST_SYSMGR},
    {.name = "SysMgr mode with pauses",
     .command = "prog|\\|1",
     .status = 52,
     .batch = "ECHO ON\nPAUSE\nPROG\nPAUSE\n",
     .host = launch::HOST_SYSMGR,
     .pause = 1},
    {.name = "MaxDos mode",
     .command = "prog",
     .status = 53,
     .batch = "@ECHO OFF\nPROG\n" + BACK,
     .host = launch::HOST_MAXDOS},
    {.name = "deep program path",
     .command = "prog",
     .batch = "@ECHO OFF\nPROG\nD:\ncd \\TOOLS\\MENU\nm\n",
     .program = "D:\\TOOLS\\MENU\\QUOLEX.EXE"},
    {.name = "program path without drive or directory",
     .command = "prog",
     .batch = "@ECHO OFF\nPROG\nm\n",
     .program = "QUOLEX.EXE"},
    {.name = "command line running into the path pieces",
     .command = "prog " + std::string(90, 'a') + " " + std::string(60, 'b'),
     .batch = "@ECHO OFF\nPROG " + std::string(90, 'a') + " " + std::string(60, 'b') + "\nD:\ncd \\TOOLS\\MENU\nm\n",
     .program = "D:\\TOOLS\\MENU\\QUOLEX.EXE"},
    {.name = "batch file found through PATH",
     .command = "c:\\elsewhere\\tool.bat x",
     .batch = "@ECHO OFF\necho tool x\n" + BACK,
     .files = {{"BATS/TOOL.BAT", "echo tool %1\r\n", 'D'}},
     .path_env = "C:\\NOPE;;D:\\BATS"},
    {.name = "PATH entry of a drive only",
     .command = "tool.bat",
     .batch = "@ECHO OFF\nfrom d\n" + BACK,
     .files = {{"GAMES/TOOL.BAT", "from d", 'D'}},
     .path_env = "D:"},
    {.name = "percent rules",
     .command = "rules.bat one",
     .batch = "@ECHO OFF\necho RULES.BAT [one] [] 100%% %a end%\n" + BACK,
     .files = {{"RULES.BAT", "echo %0 [%1] [%2] 100%% %a end%\n"}}},
    {.name = "reference 9 holds the rest",
     .command = "deep.bat a b c d e f g h i  j k",
     .batch = "@ECHO OFF\ni  j k|h\n" + BACK,
     .files = {{"DEEP.BAT", "%9|%8\n"}}},
    {.name = "application-key code after the words",
     .command = "key.bat arg",
     .batch = "@ECHO OFF\n[arg][-B][]\n" + BACK,
     .files = {{"KEY.BAT", "[%1][%2][%3]\n"}},
     .app_key = "-B"},
    {.name = "expansion longer than a batch line",
     .command = "grow.bat " + std::string(70, 'g'),
     .batch = "@ECHO OFF\n" + std::string(70 * 6, 'g') + "!\n" + BACK,
     .files = {{"GROW.BAT", "%1%1%1%1%1%1!\n"}}},
    {.name = "indented and blank lines, last line without LF",
     .command = "lines.bat",
     .batch = "@ECHO OFF\nfirst\nsecond\nlast\n" + BACK,
     .files = {{"LINES.BAT", "  first  \r\n\r\n \t \n\tsecond\nlast"}}},
    {.name = "100-character line comes out as 79 and 21",
     .command = "long.bat",
     .batch = "@ECHO OFF\n" + std::string(79, 'x') + "\n" + std::string(21, 'y') + "\n" + BACK,
     .files = {{"LONG.BAT", std::string(79, 'x') + std::string(21, 'y') + "\n"}}},
    {.name = "empty batch file", .command = "empty.bat", .batch = "@ECHO OFF\n" + BACK, .files = {{"EMPTY.BAT", ""}}},
    {.name = "Ctrl-Z ends the batch file",
     .command = "eof.bat",
     .batch = "@ECHO OFF\none\n" + BACK,
     .files = {{"EOF.BAT", "one\n\x1Atwo\n"}}},
    {.name = "NUL byte ends its line",
     .command = "nul.bat",
     .batch = "@ECHO OFF\nab\nef\n" + BACK,
     .files = {{"NUL.BAT", std::string("ab\0cd\nef\n", 9)}}},
    {.name = "expanded with pauses",
     .command = "run.bat|\\|1",
     .batch = "ECHO ON\nPAUSE\nrun\nPAUSE\n" + BACK,
     .files = {{"RUN.BAT", "run\n"}},
     .pause = 1},
    {.name = "batch file not found",
     .command = "missing.bat|\\|1",
     .status = 0,
     .batch = "ECHO ON\nPAUSE\n",
     .error = ShownError{"Unable to find Batch file:", "MISSING.BAT"},
     .pause = 1},
    {.name = "wildcards are never searched",
     .command = "w*.bat",
     .status = 0,
     .batch = "@ECHO OFF\n",
     .files = {{"WX.BAT", "wx\n"}},
     .error = ShownError{"Unable to find Batch file:", "W*.BAT"}},
    {.name = "batch file that cannot be read",
     .command = "bad.bat",
     .status = 0,
     .batch = "@ECHO OFF\n",
     .files = {{"BAD.BAT", "echo never\n", 'D'}},
     .error = ShownError{"Unable to open Batch file:", "BAD.BAT"},
     .path_env = "D:\\",
     .read_fault_after = 0},
    {.name = "no command", .command = "", .status = 0, .error = ShownError{"Missing Command Parameter", "(none)"}},
    {.name = "blank command",
     .command = "  \t |\\games",
     .status = 0,
     .error = ShownError{"Missing Command Parameter", "(none)"}},
    {.name = "batch file cannot be created",
     .command = "prog",
     .status = 0,
     .error = ShownError{"Unable to create the batch file", "x:\\-1.bat"},
     .batch_name = "x:\\-1.bat"},
    {.name = "a folder in the batch file's place",
     .command = "prog",
     .status = 0,
     .files = {{"-1.BAT/MARK", ""}},
     .error = ShownError{"Unable to create the batch file", "c:\\-1.bat"},
     .check_batch = false},
    {.name = "full disk",
     .command = "prog",
     .status = 0,
     .error = ShownError{"Unable to create the batch file", "c:\\-1.bat"},
     .check_batch = false,
     .free_bytes = 6},
    {.name = "overlong program directory is left out",
     .command = "prog",
     .batch = "@ECHO OFF\nPROG\nC:\nm\n",
     .program = nullptr},
};

// Turns a case into the machine's settings. Drives without an entry keep the machine's defaults.
machine::MachineConfig config_for(const LaunchCase& c) {
    machine::MachineConfig config;
    config.environment = {{"PATH", c.path_env}, {"COMSPEC", "C:\\COMMAND.COM"}};
    // With 6 bytes free not even the first line fits: "@ECHO OFF" with CR LF takes 11.
    if (c.free_bytes) config.drive_space.push_back({'C', *c.free_bytes});
    // Tests whether a value is present, not whether it is nonzero, since 0 is the value the
    // read-fault row uses.
    if (c.read_fault_after) config.read_faults.push_back({'D', *c.read_fault_after});
    return config;
}

TEST(LaunchBatchFile, WritesTheLaunchBatchFileByteForByte) {
    // Lives outside the loop because the program pointer below may point into it while a run is
    // going on.
    const std::string overlong_program = "C:\\" + LONG_DIR + "\\QUOLEX.EXE";
    for (const LaunchCase& c : CASES) {
        SCOPED_TRACE(std::string(c.name) + ": command \"" + c.command + "\"");
        // A new machine for each case, so a batch file left by one row cannot satisfy the next.
        launch_test::LaunchMachine lm(config_for(c));
        test_support::TestMachine& tm = lm.machine();
        // Gives D: the directory that is made current on it below and that the row with only a
        // drive expects to end up in.
        tm.write_file("GAMES/MARK", "", 'D');
        for (const FixtureFile& f : c.files) tm.write_file(f.path, f.bytes, f.drive);
        // The key that dismisses the error message. Rows without an error get none, so an
        // unexpected wait for a key shows up as exhausted input below.
        if (c.error) tm.type_keys({test_keys::ENTER});
        // SysMgr and MaxDos modes write to a different file name than plain DOS mode.
        const std::string batch_file = c.host == launch::HOST_PLAIN_DOS ? "-1.BAT" : "-2.BAT";

        // Starts recording before the run, so that errors shown during the launch are caught.
        launch_test::watch_errors();
        // No row expects -1, so a run that ends before the launch returns fails the comparison.
        std::int16_t status = -1;
        int arg_count = -1;
        const char* program = c.program != nullptr ? c.program : overlong_program.c_str();
        const machine::RunResult run = tm.run([&] {
            // Sets the current directory of D: without making D: the current drive. This is how
            // "prog|d:" ends in D:\GAMES.
            EXPECT_TRUE(platform::dos_change_directory("D:\\GAMES"));
            // Drives A: to E: exist, so F: is the first letter past the count.
            EXPECT_EQ(platform::dos_select_drive(2), 5u);
            launch_test::prepare_launch(c.command, c.host, program, c.app_key);
            if (c.batch_name != nullptr) {
                // Comes after prepare_launch and before the launch, so that this name is the one
                // in force. The size keeps a long name inside the state's buffer.
                std::snprintf(launch::launch_state().batch_file_name, launch::BATCH_FILE_NAME_SIZE, "%s", c.batch_name);
            }
            status = launch::launch_command();
            // Copied right after the launch, while the table still holds this command's words.
            arg_count = launch::arg_table().count;
            // The program's own exit code; the status under test is the one kept above.
            return 0;
        });

        EXPECT_FALSE(run.input_exhausted);
        EXPECT_EQ(status, c.status);
        if (c.error) {
            // Compares the whole list, so a second message fails as well as a wrong one.
            EXPECT_EQ(launch_test::shown_errors(), std::vector<ShownError>{*c.error});
        } else {
            // The message is only evaluated when the check fails, so the first error exists
            // whenever it is read.
            EXPECT_TRUE(launch_test::shown_errors().empty()) << launch_test::shown_errors()[0].message;
        }
        if (c.check_batch) {
            if (c.batch) {
                // The rows write line ends as "\n", so they are turned into CR LF before the bytes
                // are compared.
                EXPECT_EQ(tm.read_file(batch_file), crlf(*c.batch));
            } else {
                // These failures are noticed before the batch file is created, so no file may be
                // left behind.
                EXPECT_FALSE(tm.file_exists(batch_file));
            }
        }
        // A failed launch may stop before it has read the pause mode or changed directory, so both
        // are compared only on success.
        if (c.status != 0) {
            EXPECT_EQ(launch::launch_state().pause_mode, c.pause);
            EXPECT_EQ(lm.current_place(), c.where);
        }
        if (c.arg_count >= 0) {
            EXPECT_EQ(arg_count, c.arg_count);
            // The entry after the last argument must be null, so that a reader can stop there
            // without the count: "edit" fills entry 0 and leaves entry 1 null.
            EXPECT_EQ(launch::arg_table().entries[c.arg_count], nullptr);
        }
    }
}

}  // namespace
