// The launcher as a whole, through the `quolex` command: start-up, the
// drive search, the host modes, the main loop and every way out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/drive_folder.h"
#include "support/pbm_picture.h"
#include "support/run_quolex.h"

namespace {

namespace fs = std::filesystem;
using test_support::QuolexRun;

// Compared in full with the captured output. The tests expect it after a plain DOS run that ends
// with status 0. After a launch, a status 1 or a run under a host they expect an empty output
// instead.
const std::string BANNER =
    "Quolex 0.1 - menu shell for the palmtop\n"
    "Screen toolkit: windows, menus and message boxes\n";

// The folder stands in for drive C for as long as the Fixture lives. Two runs on one Fixture
// therefore share their files: a batch file left by the first run is still there during the
// second.
struct Fixture {
    test_support::DriveFolder drive_c{"launcher_c"};

    void write(const std::string& name, const std::string& text) const { drive_c.write(name, text); }
    std::string read(const std::string& name) const { return drive_c.read(name); }
    bool exists(const std::string& name) const { return drive_c.exists(name); }

    // quolex --once --display none --drive c=<folder> [extra] [-- program args]
    QuolexRun run(const std::vector<std::string>& extra, const std::vector<std::string>& program_args = {},
                  bool with_program_args = false) const {
        // `extra` goes behind these options and in front of the "--". For example, run({"--keys",
        // "Enter"}, {"c", "Start"}) ends in `--keys Enter -- c Start`. Without that order the
        // program arguments would mix with the test options.
        std::vector<std::string> args = {"--once", "--display", "none", "--drive", "c=" + drive_c.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // An empty list and a list holding one empty string differ here: {} adds nothing, while
        // {""} adds "--" and an empty argument. The flag lets a test pass a bare "--".
        if (with_program_args || !program_args.empty()) {
            args.emplace_back("--");
            args.insert(args.end(), program_args.begin(), program_args.end());
        }
        return test_support::run_quolex(args);
    }
};

// The & marks the hot key, so "l" picks List. Enter without any other key picks Edit, the first
// entry, which is why SIMPLE_BATCH holds that command.
const std::string SIMPLE_MENU =
    "[MSDOS]\n"
    "&Edit=edit notes.txt\n"
    "&List=dir\n";

// The command word comes out in capitals while its argument keeps its case, and lines end in CR
// LF. The last three lines belong to the dos and maxdos hosts; under sysmgr the file stops after
// the command.
const std::string SIMPLE_BATCH = "@ECHO OFF\r\nEDIT notes.txt\r\nC:\r\ncd \\\r\nm\r\n";

TEST(WholeProgram, NoArgumentsSkipsTheDriveWithoutADiskAndPicksFromC) {
    Fixture f;
    f.write("QUOLEX.INI", SIMPLE_MENU);
    // No program arguments are passed, so the program falls back on its own drive list. C is the
    // one drive given a folder here, so a launch from the menu shows that the search got as far as
    // C.
    const QuolexRun r = f.run({"--keys", "Enter"});
    EXPECT_EQ(r.exit_status, 51) << r.err;
    EXPECT_EQ(f.read("-1.BAT"), SIMPLE_BATCH);
    EXPECT_EQ(r.out, "");
}

TEST(WholeProgram, HotKeyPicksTheSecondCommand) {
    Fixture f;
    f.write("QUOLEX.INI", SIMPLE_MENU);
    // A lower-case "l" matches the marked L of List, and it launches at once: no Enter follows in
    // the key list.
    const QuolexRun r = f.run({"--keys", "l"});
    EXPECT_EQ(r.exit_status, 51) << r.err;
    EXPECT_EQ(f.read("-1.BAT"), "@ECHO OFF\r\nDIR\r\nC:\r\ncd \\\r\nm\r\n");
}

TEST(WholeProgram, EmptyDriveListEndsWithStatusOne) {
    Fixture f;
    f.write("QUOLEX.INI", SIMPLE_MENU);
    const fs::path shot = f.drive_c / "box.pbm";
    // The {""} passes a drive list that is there but empty, which is not the same as passing none.
    // The keys are played in order: the picture is taken while the box is up, and Enter then
    // closes it.
    const QuolexRun r = f.run({"--keys", "shot:" + shot.string() + " Enter"}, {""});
    EXPECT_EQ(r.exit_status, 1) << r.err;
    EXPECT_FALSE(f.exists("-1.BAT"));
    EXPECT_EQ(r.out, "");
    const auto picture = test_support::read_pbm(shot);
    ASSERT_TRUE(picture.valid());
    // " Error! " / "Unable to find file QUOLEX.INI on drives" (40 characters)
    // and an empty line 2: W = 432, H = 91, the window from (103, 54) to
    // (535, 145); its button's inverted block from (481, 115) to (517, 134).
    EXPECT_EQ(picture.pixel(482, 116), 1);
    // This probe and the one before it sit one pixel inside opposite corners of the block: 481 + 1
    // and 115 + 1, then 517 - 1 and 134 - 1. The right and lower bounds given above are thus the
    // first column and row outside it.
    EXPECT_EQ(picture.pixel(516, 133), 1);
    // The text starts 18 pixels inside the window, at 103 + 18 = 121, and 40 characters of 10
    // columns end at column 520. Any set pixel will do, so the check does not depend on the shape
    // of the letters.
    EXPECT_GT(picture.count_set(121, 74, 520, 84), 0);  // line 1
    // The strip starts at row 20 to stay clear of the title band in rows 0 to 9, and it ends at
    // column 90, short of the window edge at 103. A box placed or sized wrongly to the left would
    // set pixels in it.
    EXPECT_EQ(picture.count_set(0, 20, 90, 199), 0);    // left of the box: untouched
}

TEST(WholeProgram, InvalidDriveLetterBeforeAValidOneIsSkipped) {
    Fixture f;
    f.write("QUOLEX.INI", SIMPLE_MENU);
    // The first program argument is a row of drive letters tried from left to right. Here q must
    // be passed over without ending the search, so that c is still reached.
    const QuolexRun r = f.run({"--keys", "Enter"}, {"qc"});
    EXPECT_EQ(r.exit_status, 51) << r.err;
    EXPECT_EQ(f.read("-1.BAT"), SIMPLE_BATCH);
}

TEST(WholeProgram, DeviceErrorEndsTheSearchCleanly) {
    Fixture f;
    f.write("QUOLEX.INI", SIMPLE_MENU);
    const fs::path shot = f.drive_c / "box.pbm";
    // Drive C holds a usable QUOLEX.INI and comes next in the list. Status 1 and the missing batch
    // file therefore show that the error on B stops the search instead of moving it on to C.
    const QuolexRun r = f.run({"--device-error", "B", "--keys", "shot:" + shot.string() + " Enter"}, {"bc"});
    EXPECT_EQ(r.exit_status, 1) << r.err;
    EXPECT_FALSE(f.exists("-1.BAT"));
    EXPECT_EQ(r.out, "");
    const auto picture = test_support::read_pbm(shot);
    ASSERT_TRUE(picture.valid());
    // " Error! " / "Device error on drive " / "b": W = 252, the window from
    // (193, 54) to (445, 145), the button's inverted block from (391, 115)
    // to (427, 134), line 2 one character at (211, 93).
    EXPECT_EQ(picture.pixel(392, 116), 1);
    EXPECT_GT(picture.count_set(211, 93, 220, 103), 0);
    EXPECT_EQ(picture.count_set(221, 93, 380, 103), 0);
}

TEST(WholeProgram, EmptyFileCountsAsFoundAndShowsNoMenuSection) {
    Fixture f;
    // A file of zero length still ends the drive search. The run therefore closes with status 0
    // and the banner, not with the status 1 and the other box that a missing file gives.
    f.write("QUOLEX.INI", "");
    const fs::path shot = f.drive_c / "box.pbm";
    const QuolexRun r = f.run({"--keys", "shot:" + shot.string() + " Enter"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, BANNER);
    const auto picture = test_support::read_pbm(shot);
    ASSERT_TRUE(picture.valid());
    // The box of " Error! " / "No menu section found for " / "MSDOS":
    // the window from (173, 54) to (465, 145), line 2 at (191, 93), the
    // button's inverted block from (411, 115) to (447, 134).
    EXPECT_EQ(picture.pixel(412, 116), 1);
    EXPECT_EQ(picture.pixel(446, 133), 1);
    // Five characters of 10 columns fill 191 to 240, so the check after this one starts at column
    // 241 to show that the name ends there.
    EXPECT_GT(picture.count_set(191, 93, 240, 103), 0);  // "MSDOS"
    EXPECT_EQ(picture.count_set(241, 93, 400, 103), 0);  // nothing after it
    EXPECT_EQ(picture.count_set(0, 20, 160, 199), 0);    // left of the box
    EXPECT_EQ(picture.pixel(5, 5), 1);                   // the title band
}

// One host and what a launch under it must leave behind. The batch name alone does not tell the
// hosts apart: sysmgr and maxdos both use -2.BAT and differ in status and in the lines after the
// command.
struct HostCase {
    const char* host;
    int status;
    const char* batch_name;
    const char* batch;
};

TEST(WholeProgram, HostPictureChoosesTheBatchFileAndItsLines) {
    const HostCase cases[] = {
        {"dos", 51, "-1.BAT", "@ECHO OFF\r\nEDIT notes.txt\r\nC:\r\ncd \\\r\nm\r\n"},
        {"sysmgr", 52, "-2.BAT", "@ECHO OFF\r\nEDIT notes.txt\r\n"},
        {"maxdos", 53, "-2.BAT", "@ECHO OFF\r\nEDIT notes.txt\r\nC:\r\ncd \\\r\nm\r\n"},
    };
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.host);
        // A new Fixture for each host keeps the -2.BAT of the sysmgr run from being taken for the
        // one the maxdos run must write.
        Fixture f;
        f.write("QUOLEX.INI", SIMPLE_MENU);
        const QuolexRun r = f.run({"--host", c.host, "--keys", "Enter"});
        EXPECT_EQ(r.exit_status, c.status) << r.err;
        EXPECT_EQ(f.read(c.batch_name), c.batch);
        EXPECT_EQ(r.out, "");
    }
}

TEST(WholeProgram, HostModeSectionIsTriedBeforeMsdos) {
    Fixture f;
    // [MSDOS] comes first in the file on purpose: a program that simply took the first section, or
    // tried MSDOS before the host's own, would launch DOSPROG under all three hosts.
    f.write("QUOLEX.INI", "[MSDOS]\nDos=dosprog\n[SysMgr]\nSys=sysprog\n[MaxDos]\nMax=maxprog\n");
    const struct {
        const char* host;
        const char* batch_name;
        const char* command_line;
    } cases[] = {{"dos", "-1.BAT", "DOSPROG\r\n"},
                 {"sysmgr", "-2.BAT", "SYSPROG\r\n"},
                 {"maxdos", "-2.BAT", "MAXPROG\r\n"}};
    // The three runs share one Fixture, so the -2.BAT from sysmgr is still there when maxdos runs.
    // A leftover SYSPROG cannot pass for MAXPROG, because the check looks for the host's own
    // command.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const QuolexRun r = f.run({"--host", c.host, "--keys", "Enter"});
        EXPECT_NE(f.read(c.batch_name).find(c.command_line), std::string::npos) << r.err;
    }
}

// What a case says of the launch files on C:.
enum class LaunchFile {
    written,  // `batch_name` holds `batch`
    none,     // neither -1.BAT nor -2.BAT
    unread,   // a launch that failed part way; the launch writer's own tests cover what it leaves
};

// An alarm from the command line: what the program does with it, by host
// mode and [Options].
struct AlarmCase {
    const char* name;
    std::string ini;
    // Clock and waits work together. From 09:59:50, wait:30 brings the clock to 10:00:20 and so
    // past an alarm at 10:00 while a menu is open. From 10:00:00, wait:70 crosses the next minute
    // change.
    std::vector<std::string> args;
    int status;
    std::string out;
    LaunchFile launch_file;
    // Null in the rows that expect no file or leave it unread. It may be null because the test
    // turns it into a string only when launch_file is `written`.
    const char* batch_name;
    // The exact text tells the two kinds of alarm launch apart: an alarm already due at start-up
    // gives a plain APPMAN, while one that falls due in an open menu gives "APPMAN t " with its
    // trailing space.
    std::string batch;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AlarmCase. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const AlarmCase& c, std::ostream* out) { *out << c.name; }

class Alarms : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(Alarms, LaunchOrMenuAsTheHostModeAndOptionsSay) {
    const AlarmCase& c = GetParam();
    Fixture f;
    f.write("QUOLEX.INI", c.ini);
    const QuolexRun r = f.run(c.args);
    EXPECT_EQ(r.exit_status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    // A case marked `unread` takes neither branch: its status and output are still checked, its
    // batch files are not.
    if (c.launch_file == LaunchFile::written) {
        EXPECT_EQ(f.read(c.batch_name), c.batch);
    } else if (c.launch_file == LaunchFile::none) {
        EXPECT_FALSE(f.exists("-1.BAT"));
        EXPECT_FALSE(f.exists("-2.BAT"));
    }
}

const std::string SYSMGR_DOS_ALARMS = "[Options]\nSysMgr=appman\nDosAlarms=1\n";
// Used under two hosts with opposite results: plain DOS does not look at this key and opens the
// menu, while MaxDos obeys it and leaves with 0 and no batch file. Both option texts end after a
// full line, so a menu section can be appended directly.
const std::string SYSMGR_MAXDOS_ALARMS = "[Options]\nSysMgr=appman\nMaxDosAlarms=1\n";

// The alarm is due at start-up in the first three cases; only the host
// mode's own key watches it.
INSTANTIATE_TEST_SUITE_P(
    WholeProgram, Alarms,
    ::testing::Values(
        AlarmCase{
            "SysMgr reads neither key, so the menu opens",
            "[Options]\nSysMgr=appman\nDosAlarms=1\nMaxDosAlarms=1\n" + SIMPLE_MENU,
            {"--clock", "2024-03-05 10:00:00", "--alarm", "2024-03-05 09:30", "--host", "sysmgr", "--keys", "Enter"},
            52,
            "",
            LaunchFile::written,
            "-2.BAT",
            "@ECHO OFF\r\nEDIT notes.txt\r\n"},
        AlarmCase{"plain DOS ignores MaxDosAlarms",
                  SYSMGR_MAXDOS_ALARMS + SIMPLE_MENU,
                  {"--clock", "2024-03-05 10:00:00", "--alarm", "2024-03-05 09:30", "--keys", "Enter"},
                  51,
                  "",
                  LaunchFile::written,
                  "-1.BAT",
                  SIMPLE_BATCH},
        AlarmCase{"due at start-up in plain DOS launches SysMgr without a code",
                  SYSMGR_DOS_ALARMS + SIMPLE_MENU,
                  {"--clock", "2024-03-05 10:00:00", "--alarm", "2024-03-05 10:00"},
                  51,
                  "",
                  LaunchFile::written,
                  "-1.BAT",
                  "@ECHO OFF\r\nAPPMAN\r\nC:\r\ncd \\\r\nm\r\n"},
        AlarmCase{"due at start-up under MaxDos leaves with 0",
                  SYSMGR_MAXDOS_ALARMS + SIMPLE_MENU,
                  {"--host", "maxdos", "--clock", "2024-03-05 10:00:00", "--alarm", "2024-03-05 09:59"},
                  0,
                  "",
                  LaunchFile::none,
                  nullptr,
                  ""},
        AlarmCase{"falling due in a sub-menu launches with the alarm code",
                  SYSMGR_DOS_ALARMS + "[MSDOS]\nMore=*\n[More]\nInner=inner\n",
                  {"--clock", "2024-03-05 09:59:50", "--alarm", "2024-03-05 10:00", "--keys", "Enter wait:30"},
                  51,
                  "",
                  LaunchFile::written,
                  "-1.BAT",
                  "@ECHO OFF\r\nAPPMAN t \r\nC:\r\ncd \\\r\nm\r\n"},
        AlarmCase{"none with watching off",
                  "[Options]\nSysMgr=appman\n" + SIMPLE_MENU,
                  {"--clock", "2024-03-05 09:59:50", "--alarm", "2024-03-05 10:00", "--keys", "wait:30 Esc"},
                  0,
                  BANNER,
                  LaunchFile::none,
                  nullptr,
                  ""},
        // The SysMgr command names a batch file that does not exist: one
        // box (dismissed by Enter), then the menu, which stays open past the
        // next minute change and is left with Esc.
        AlarmCase{"a failing launch shows its error once",
                  "[Options]\nSysMgr=missing.bat\nDosAlarms=1\n" + SIMPLE_MENU,
                  {"--clock", "2024-03-05 10:00:00", "--alarm", "2024-03-05 09:00", "--keys", "Enter wait:70 Esc"},
                  0,
                  BANNER,
                  LaunchFile::unread,
                  nullptr,
                  ""},
        AlarmCase{"due without a SysMgr command opens the menu",
                  "[Options]\nDosAlarms=1\n" + SIMPLE_MENU,
                  {"--clock", "2024-03-05 10:00:00", "--alarm", "2024-03-05 09:00", "--keys", "wait:70 Enter"},
                  51,
                  "",
                  LaunchFile::written,
                  "-1.BAT",
                  SIMPLE_BATCH}),
    test_support::PrintedName());

// The field separator between a command and its directory: 9Ch unless
// [Options] names another.
struct SeparatorCase {
    const char* name;
    // In a C++ literal \x9C also swallows hex digits that come right after it. A 9Ch followed by
    // the digit 2 must therefore be written as two adjacent literals, whereas a backslash after it
    // needs no split.
    std::string ini;
    std::string batch;
};

// Needed next to SeparatorCase for the same lookup as the PrintTo of AlarmCase.
void PrintTo(const SeparatorCase& c, std::ostream* out) { *out << c.name; }

class Separators : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(Separators, SplitTheDirectoryFieldFromTheCommand) {
    const SeparatorCase& c = GetParam();
    Fixture f;
    // Both menus name \work as the directory field, so the folder is made before the run. The
    // expected batch files do not mention it: what follows the separator must be cut off the
    // command line.
    fs::create_directory(f.drive_c / "WORK");
    f.write("QUOLEX.INI", c.ini);
    const QuolexRun r = f.run({"--keys", "Enter"});
    EXPECT_EQ(r.exit_status, 51) << r.err;
    EXPECT_EQ(f.read("-1.BAT"), c.batch);
}

INSTANTIATE_TEST_SUITE_P(WholeProgram, Separators,
                         ::testing::Values(SeparatorCase{"the pound sign by default",
                                                         "[MSDOS]\nEd=edit a.txt\x9C\\work\x9C"
                                                         "2\n",
                                                         "@ECHO OFF\r\nEDIT a.txt\r\nC:\r\ncd \\\r\nm\r\n"},
                                           SeparatorCase{"one of its own from the options",
                                                         "[Options]\nseparator=|\n[MSDOS]\nEd=edit|\\work\n",
                                                         "@ECHO OFF\r\nEDIT\r\nC:\r\ncd \\\r\nm\r\n"}),
                         test_support::PrintedName());

TEST(WholeProgram, PendingAppointmentIsShownInTheTitle) {
    Fixture f;
    f.write("QUOLEX.INI", SIMPLE_MENU);
    const fs::path with = f.drive_c / "with.pbm";
    const fs::path without = f.drive_c / "without.pbm";
    // The two runs differ in the --alarm option alone, with the clock fixed at 08:00, so a
    // difference in the band comes from the appointment. At 10:30 it is still ahead and does not
    // fall due during the run.
    f.run(
        {"--clock", "2024-03-05 08:00:00", "--alarm", "2024-03-05 10:30", "--keys", "shot:" + with.string() + " Esc"});
    f.run({"--clock", "2024-03-05 08:00:00", "--keys", "shot:" + without.string() + " Esc"});
    const auto a = test_support::read_pbm(with);
    const auto b = test_support::read_pbm(without);
    ASSERT_TRUE(a.valid() && b.valid());
    // "Appt: ..." starts at (1, 1) as clear text on the band; without an
    // appointment the band there is solid.
    EXPECT_EQ(b.count_set(1, 1, 48, 8), 48 * 8);
    // The corners of count_set are inclusive, so columns 1 to 48 and rows 1 to 8 make 48 * 8 = 384
    // pixels. Fewer than that means text was cut out of the band, whatever its letters look like.
    EXPECT_LT(a.count_set(1, 1, 48, 8), 48 * 8);
}

TEST(WholeProgram, TooLittleMemoryAbortsWithTheLibraryStatus) {
    Fixture f;
    std::string big = "[MSDOS]\n";
    // The 400 entries add up to about 11,000 characters of menu text, enough to run out of memory
    // under the limit set below. A short menu might fit and end the run normally.
    for (int i = 0; i < 400; ++i) big += "Entry" + std::to_string(i) + "=command number " + std::to_string(i) + "\n";
    f.write("QUOLEX.INI", big);
    const QuolexRun r = f.run({"--memory", "4", "--keys", "Esc"});
    EXPECT_EQ(r.exit_status, 103);
    // The error output is itself under test here and must match in full, including the line break
    // in front. Status 103 keeps this abort apart from the 0, 1 and 51 to 53 of the other ways
    // out.
    EXPECT_EQ(r.err, "\nError:  Out of Memory\nProgram Aborted\n");
    EXPECT_EQ(r.out, "");
}

TEST(WholeProgram, EscInTheTopMenuLeavesWithTheBanner) {
    Fixture f;
    f.write("QUOLEX.INI", SIMPLE_MENU);
    const QuolexRun r = f.run({"--keys", "Esc"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, BANNER);
    EXPECT_FALSE(f.exists("-1.BAT"));
}

TEST(WholeProgram, EscUnderAHostPrintsNothing) {
    Fixture f;
    f.write("QUOLEX.INI", SIMPLE_MENU);
    // The same key and menu as in the test above, under a host: the status stays 0, but the banner
    // must not appear.
    const QuolexRun r = f.run({"--host", "sysmgr", "--keys", "Esc"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(WholeProgram, ApplicationKeysAddTheirCode) {
    // Keys given by number, each with the line it must produce. The spacing is part of the check:
    // "q " keeps a trailing space, "+x" and "-s" have none. The codes stay in lower case although
    // the command is put in capitals.
    const struct {
        const char* key;
        const char* line;
    } cases[] = {{"0xC600", "APPMAN +x\r\n"}, {"0xA400", "APPMAN q \r\n"}, {"0xAF00", "APPMAN -s\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Fixture f;
        f.write("QUOLEX.INI", "[Options]\nSysMgr=appman\n" + SIMPLE_MENU);
        const QuolexRun r = f.run({"--keys", c.key});
        EXPECT_EQ(r.exit_status, 51) << r.err;
        // The first piece is made a std::string because c.line is a plain pointer, and two
        // character pointers cannot be joined with +.
        EXPECT_EQ(f.read("-1.BAT"), std::string("@ECHO OFF\r\n") + c.line + "C:\r\ncd \\\r\nm\r\n");
    }
}

TEST(WholeProgram, ApplicationKeyIsIgnoredWithoutSysMgrOrUnderAHost) {
    {
        SCOPED_TRACE("no SysMgr command");
        Fixture f;
        f.write("QUOLEX.INI", SIMPLE_MENU);
        // An ignored key leaves the menu open, so Esc is still read and ends the run with 0. Had
        // the key launched something, the status would be 51.
        const QuolexRun r = f.run({"--keys", "0xC600 Esc"});
        EXPECT_EQ(r.exit_status, 0) << r.err;
        EXPECT_EQ(r.out, BANNER);
    }
    {
        SCOPED_TRACE("under MaxDos");
        Fixture f;
        f.write("QUOLEX.INI", "[Options]\nSysMgr=appman\n" + SIMPLE_MENU);
        const QuolexRun r = f.run({"--host", "maxdos", "--keys", "0xC600 Enter"});
        EXPECT_EQ(r.exit_status, 53) << r.err;
        // Status 53 would fit any launch under MaxDos. It is the EDIT line in the batch file that
        // shows Enter picked the menu entry and the application key did nothing.
        EXPECT_EQ(f.read("-2.BAT"), SIMPLE_BATCH);
    }
}

TEST(WholeProgram, CtrlCAtDepthLeavesEveryLevel) {
    Fixture f;
    // An entry with the value * opens the section of the same name. Two Enters thus lead from
    // MSDOS through One into Two, and CtrlC arrives three menus deep; Esc is not needed to close
    // the outer ones.
    f.write("QUOLEX.INI", "[MSDOS]\nOne=*\n[One]\nTwo=*\n[Two]\nThree=three\n");
    const QuolexRun r = f.run({"--keys", "Enter Enter CtrlC"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, BANNER);
    EXPECT_FALSE(f.exists("-1.BAT"));
}

TEST(WholeProgram, MissingSubMenuEndsWithZeroWithoutTryingModeSections) {
    Fixture f;
    f.write("QUOLEX.INI", "[Start]\nGone=*\n[MSDOS]\nDos=dosprog\n");
    // The second program argument names the section to start with. Its entry Gone points to a
    // section the file does not have, while [MSDOS] is present, so a fallback for sub-menus would
    // have had something to show.
    const QuolexRun r = f.run({"--keys", "Enter"}, {"c", "Start"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, BANNER);
}

TEST(WholeProgram, UnknownStartSectionFallsBackSilently) {
    Fixture f;
    f.write("QUOLEX.INI", SIMPLE_MENU);
    // Here the unknown name is the start section itself, and MSDOS takes its place. The single
    // Enter already launches Edit, so no message box can have come first: it would have used up
    // that key.
    const QuolexRun r = f.run({"--keys", "Enter"}, {"c", "Nowhere"});
    EXPECT_EQ(r.exit_status, 51) << r.err;
    EXPECT_EQ(f.read("-1.BAT"), SIMPLE_BATCH);
}

TEST(WholeProgram, FailedLaunchShowsTheMenuAgain) {
    Fixture f;
    f.write("QUOLEX.INI", "[MSDOS]\nBad=missing.bat\nGood=good\n");
    // Enter on the failing entry, Enter dismisses the box, Down, Enter.
    const QuolexRun r = f.run({"--keys", "Enter Enter Down Enter"});
    EXPECT_EQ(r.exit_status, 51) << r.err;
    EXPECT_EQ(f.read("-1.BAT"), "@ECHO OFF\r\nGOOD\r\nC:\r\ncd \\\r\nm\r\n");
}

TEST(WholeProgram, FailedLaunchKeepsTheHighlightedEntry) {
    Fixture f;
    // Three entries are needed to tell the positions apart. If the menu came back on the first
    // entry, Down and Enter would pick Bad again and no OTHER would be written.
    f.write("QUOLEX.INI", "[MSDOS]\nGood=good\nBad=missing.bat\nOther=other\n");
    // Down, Enter on the failing second entry, Enter dismisses the box; the
    // menu comes back on the second entry, so Down reaches the third.
    const QuolexRun r = f.run({"--keys", "Down Enter Enter Down Enter"});
    EXPECT_EQ(r.exit_status, 51) << r.err;
    EXPECT_EQ(f.read("-1.BAT"), "@ECHO OFF\r\nOTHER\r\nC:\r\ncd \\\r\nm\r\n");
}

// The title band (rows 0 to 9) of a run that shows `section` first.
test_support::PbmPicture title_of(const std::string& section) {
    // Each call has its own drive folder. The clock is fixed because the bands of separate runs
    // are compared pixel by pixel, and the picture is read before the Fixture goes out of scope.
    Fixture f;
    f.write("QUOLEX.INI", "[Tools]\nA=a\n[&Tools]\nB=b\n[&&Tools]\nC=c\n");
    const fs::path shot = f.drive_c / "title.pbm";
    const QuolexRun r =
        f.run({"--clock", "2024-03-05 10:00:00", "--keys", "shot:" + shot.string() + " Esc"}, {"c", section});
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a picture. The caller checks valid() instead.
    EXPECT_EQ(r.exit_status, 0) << r.err;
    return test_support::read_pbm(shot);
}

// Compares rows 0 to 9 and columns 0 to 454. What the band shows further to the right has no
// influence on the result.
bool same_band(const test_support::PbmPicture& a, const test_support::PbmPicture& b) {
    for (int y = 0; y <= 9; ++y) {
        for (int x = 0; x < 455; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
        }
    }
    return true;
}

TEST(WholeProgram, TitleShowsTheSectionWithoutItsHotKeyMarks) {
    const auto plain = title_of("Tools");
    const auto marked = title_of("&Tools");
    // A doubled mark leaves one & to be shown, so this title has 6 characters of 8 columns and is
    // centred from (639 - 48) / 2 = 295, rounded down. Both the extra sign and the shift change
    // the band.
    const auto doubled = title_of("&&Tools");
    ASSERT_TRUE(plain.valid() && marked.valid() && doubled.valid());
    EXPECT_TRUE(same_band(plain, marked));
    // "&Tools" shown: one character more, so the band differs.
    EXPECT_FALSE(same_band(plain, doubled));
    // The name is centred at x = (639 - 40) / 2 = 299: the band is solid
    // left of it and the text shows as clear pixels within its 40 columns.
    EXPECT_EQ(plain.count_set(100, 0, 298, 9), 199 * 10);
    // Five letters of 8 columns and 8 rows make 320 pixels. A count below that shows that the name
    // is cut out of the band at the computed place.
    EXPECT_LT(plain.count_set(299, 1, 338, 8), 40 * 8);
}

}  // namespace
