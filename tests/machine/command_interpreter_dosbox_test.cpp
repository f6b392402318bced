/*
 * Checks how the command interpreter runs DOS programs through DOSBox. A test prepares config_ and
 * the drive folders, then calls run(), which builds the machine and interpreter if there are none
 * and writes the batch file. Some tests start the real DOSBox and read the files, output and level
 * a program leaves. Others put a shell script in its place, which records its arguments, its
 * environment and the generated run folder. The machine receives config_ when it is built, so a
 * test that changes it after a run drops machine_ and interpreter_ first.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "machine/command_interpreter.h"
#include "machine/dos.h"
#include "machine/frontend.h"
#include "machine/machine.h"
#include "support/dos_programs.h"
#include "support/drive_folder.h"
#include "support/host_files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using machine::BatchEnd;
using machine::CommandInterpreter;
using test_support::read_file;

// Shows DOS programs where the test says; has no keys to give.
class DosWindowFrontend : public machine::Frontend {
public:
    machine::PollAnswer on_poll(machine::Machine&, machine::PollKind) override {
        return machine::PollAnswer::input_exhausted;
    }
    bool virtual_time() const override { return true; }
    machine::DosWindow dos_window() const override { return window; }
    // Public so that a test can choose another value before boot(). With dummy, DOSBox is expected
    // to get SDL's dummy video and audio drivers in its environment.
    machine::DosWindow window = machine::DosWindow::dummy;
};

void write_file(const fs::path& path, const std::string& text, bool executable = false) {
    test_support::write_file(path, text,
                             executable ? test_support::FileMode::executable : test_support::FileMode::plain);
}

void copy_program(const char* name, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(test_support::dos_test_program(name), to, fs::copy_options::overwrite_existing);
}

// A stand-in for DOSBox that keeps what it was given in $QX_DOSBOX_SEEN:
// its arguments, environment and run folder (links as links), and ends the
// program with level 9.
constexpr const char* RECORDING_DOSBOX =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > \"$QX_DOSBOX_SEEN/argv\"\n"
    "env > \"$QX_DOSBOX_SEEN/env\"\n"
    "for last in \"$@\"; do :; done\n"
    "folder=$(dirname \"$last\")\n"
    "echo \"$folder\" > \"$QX_DOSBOX_SEEN/folder\"\n"
    "cp -R \"$folder\" \"$QX_DOSBOX_SEEN/run\"\n"
    "printf '9\\r\\n' > \"$folder/run/LEVEL.TXT\"\n";

// C: with \BIN (on the DOS PATH) and \DATA; D: in a folder whose name has
// blanks and quotes; E: mapped but without a disk.
class DosboxTest : public ::testing::Test {
protected:
    DosboxTest() {
        // create_directories also makes the missing parents. That matters for d_, which is just a
        // path below d_parent_ until DEEP is made, and INPUT.TXT needs the folder to be there.
        fs::create_directories(c_ / "BIN");
        fs::create_directories(c_ / "DATA");
        fs::create_directories(d_ / "DEEP");
        write_file(d_ / "INPUT.TXT", "first input\r\n");
        config_.drives = {{'C', c_.path()}, {'D', d_}, {'E', e_.path()}};
        // E: is mapped above and also listed here, so the tests can see that a drive without a
        // disk is not mounted even though it has a folder.
        config_.no_disk_drives = "AE";
        // The percent sign in FOO is there to test the escaping in the generated RUN.BAT.
        config_.environment = {{"PATH", "C:\\;C:\\BIN"}, {"COMSPEC", "C:\\COMMAND.COM"}, {"FOO", "bar%baz"}};
    }
    // setenv changes the whole process, so the variable would otherwise stay set for the tests
    // that follow.
    ~DosboxTest() override { unsetenv("QX_DOSBOX_SEEN"); }
    void boot() {
        // Takes config_ and the front end as they are now. Output is captured before the
        // interpreter exists, so none of its text is missed.
        machine_ = std::make_unique<machine::Machine>(config_, frontend_);
        machine_->dos().capture_output(&out_, &err_);
        interpreter_ = std::make_unique<CommandInterpreter>(*machine_);
    }
    BatchEnd run(const std::string& text) {
        // Building this late lets a test change config_ up to its first run. Later runs keep the
        // same machine, with its current drive and directories.
        if (!machine_) boot();
        out_.clear();
        // Echo is turned off and out_ emptied first, so out_ holds just what this one run printed,
        // without prompts or command lines.
        write_file(c_ / "TEST.BAT", "@ECHO OFF\r\n" + text);
        return interpreter_->run_batch("C:\\TEST.BAT");
    }
    // The real DOSBox, on SDL's dummy drivers.
    void need_dosbox() {
        if (std::string why = test_support::dos_programs_unavailable(); !why.empty()) GTEST_SKIP() << why;
        // Both target folders are on the DOS PATH set in the constructor, so the programs can be
        // started from any directory by name alone.
        copy_program("ARGS.COM", c_ / "BIN" / "ARGS.COM");
        copy_program("READ.EXE", c_ / "READ.EXE");
    }
    // The stand-in that records; the DOS program is only a file of the right name.
    fs::path recording_dosbox() {
        fs::path dosbox = tools_ / "dosbox";
        write_file(dosbox, RECORDING_DOSBOX, true);
        // The script finds the run folder as the parent of its last argument, the generated conf.
        // It has to copy that folder to seen_, since the interpreter removes it after the run, and
        // it writes the 9 that comes back as last_status().
        setenv("QX_DOSBOX_SEEN", seen_.string().c_str(), 1);
        config_.dosbox_program = dosbox.string();
        return dosbox;
    }

    test_support::DriveFolder c_{"quolex-dosbox-c"};
    test_support::TempFolder d_parent_{"quolex-dosbox-d"};
    // Built from d_parent_, so it has to be declared after it.
    fs::path d_ = d_parent_ / "my \"dos\" drive";
    test_support::DriveFolder e_{"quolex-dosbox-e"};
    test_support::TempFolder tools_{"quolex-dosbox-tools"};
    test_support::TempFolder seen_{"quolex-dosbox-seen"};
    machine::MachineConfig config_;
    DosWindowFrontend frontend_;
    std::unique_ptr<machine::Machine> machine_;
    std::unique_ptr<CommandInterpreter> interpreter_;
    std::string out_;
    std::string err_;
};

TEST_F(DosboxTest, TheWordsReachTheComProgramAsTheyStandAndItsLevelIsTheLinesStatus) {
    need_dosbox();
    struct Case {
        std::string line;
        std::string tail;  // what ARGS.TXT holds: DOS's command tail
        int level;
    };
    // ARGS writes its command tail, leading blank included, and ends with its first word as the
    // level. In the first row the batch line's "50%%" becomes "50%" before the program gets it,
    // quotes and commas stay, and the level is 42. Without a word the level is 0.
    const Case cases[] = {
        {"ARGS 42 \"q u\" 50%% x,y;z=w", " 42 \"q u\" 50% x,y;z=w", 42},
        {"ARGS 255", " 255", 255},
        {"ARGS 1 two", " 1 two", 1},
        {"ARGS", "", 0},
    };
    for (const Case& c : cases) {
        // Removed first, so that a file left by the row before cannot pass for this one's.
        fs::remove(c_ / "DATA" / "ARGS.TXT");
        EXPECT_EQ(run("CD \\DATA\r\n" + c.line + "\r\n"), BatchEnd::finished) << c.line;
        EXPECT_EQ(read_file(c_ / "DATA" / "ARGS.TXT"), c.tail) << c.line;
        // The last row expects an empty tail, which alone would not prove that the file was
        // written.
        EXPECT_TRUE(fs::exists(c_ / "DATA" / "ARGS.TXT")) << c.line;
        EXPECT_EQ(interpreter_->last_status(), c.level) << c.line;
        // Headless, what it prints comes out where the batch file's own text does.
        EXPECT_EQ(out_, "ARGS:" + c.tail + "\r\n") << c.line;
    }
}

TEST_F(DosboxTest, TheExeReadsTheSecondDriveFreshAtEveryRun) {
    need_dosbox();
    // The three runs start the same program as READ, READ.EXE and C:\READ on one machine, so the
    // changes on D: have to be seen without a new boot.
    run("READ\r\n");
    EXPECT_EQ(interpreter_->last_status(), 0) << out_;
    EXPECT_EQ(read_file(c_ / "COPY.TXT"), "first input\r\n");
    EXPECT_EQ(out_, "READ:first input\r\n");
    // Changed between two runs on the host: the next run reads what is there now.
    write_file(d_ / "INPUT.TXT", "second\r\n");
    run("READ.EXE\r\n");
    EXPECT_EQ(read_file(c_ / "COPY.TXT"), "second\r\n");
    fs::remove(d_ / "INPUT.TXT");
    run("C:\\READ\r\n");
    EXPECT_EQ(interpreter_->last_status(), 2) << "no input to read";
}

TEST_F(DosboxTest, DosSearchFindsTheProgramAndItRunsInTheCurrentDirectory) {
    need_dosbox();
    copy_program("ARGS.COM", c_ / "SUB" / "TOOLS" / "ARGS.COM");
    struct Case {
        std::string lines;
        fs::path written;
        int level;
    };
    // ARGS.TXT is written to the DOS current directory, not beside the program, so its place shows
    // which drive and directory DOSBox was given. The levels differ from row to row, so a status
    // left from an earlier row would be noticed.
    const Case cases[] = {
        {"CD \\SUB\\TOOLS\r\nARGS 3 here\r\n", c_ / "SUB" / "TOOLS" / "ARGS.TXT", 3},  // the current directory first
        {"CD \\DATA\r\nargs 7\r\n", c_ / "DATA" / "ARGS.TXT", 7},                      // then the PATH
        {"CD \\DATA\r\nC:\\BIN\\ARGS 8\r\n", c_ / "DATA" / "ARGS.TXT", 8},
        {"D:\r\nCD \\DEEP\r\nC:\\BIN\\ARGS.COM 9\r\n", d_ / "DEEP" / "ARGS.TXT", 9},  // on another drive
    };
    for (const Case& c : cases) {
        fs::remove(c.written);
        run(c.lines);
        EXPECT_TRUE(fs::exists(c.written)) << c.lines;
        EXPECT_EQ(interpreter_->last_status(), c.level) << c.lines;
    }
    // Found on the host by a name DOSBox shortens: it says so rather than report a level of 0.
    copy_program("ARGS.COM", c_ / "DATA" / "LONGPROGRAM.COM");
    // The last row left D: current, so this goes back to C: first. LONGPROGRAM has eleven letters
    // where a DOS name has room for eight.
    run("C:\r\nCD \\DATA\r\nLONGPROGRAM 4\r\n");
    EXPECT_EQ(out_, "DOSBox did not run LONGPROGRAM: it finds no program of that name (DOS names are 8.3)\r\n");
    EXPECT_EQ(interpreter_->last_status(), machine::HOST_NOT_STARTED);
}

TEST_F(DosboxTest, DosboxIsGivenTheDrivesTheDirectoriesAndTheEnvironment) {
    recording_dosbox();
    write_file(c_ / "BIN" / "TOOL.COM", "");
    const fs::path user_conf = tools_ / "mine.conf";
    write_file(user_conf, "[cpu]\ncycles=max\n");
    config_.dosbox_conf = user_conf;
    // Both drives get a directory of their own and C: is chosen last, so RUN.BAT has to restore
    // both and end on C:.
    run("D:\r\nCD \\DEEP\r\nC:\r\nCD \\DATA\r\nTOOL one \"two three\" 5%%\r\n");
    EXPECT_EQ(interpreter_->last_status(), 9) << out_;
    EXPECT_EQ(out_, "");

    // The script wrote the folder with echo, so the line end is cut off.
    const std::string folder = read_file(seen_ / "folder").substr(0, read_file(seen_ / "folder").size() - 1);
    // The user's conf has to come before the generated one.
    EXPECT_EQ(read_file(seen_ / "argv"), "-conf\n" + user_conf.string() + "\n-conf\n" + folder + "/quolex.conf\n");
    EXPECT_FALSE(fs::exists(folder)) << "the run's folder is removed";
    const std::string env = read_file(seen_ / "env");
    EXPECT_NE(env.find("SDL_VIDEODRIVER=dummy\n"), std::string::npos);
    EXPECT_NE(env.find("SDL_AUDIODRIVER=dummy\n"), std::string::npos);

    // Each drive is a link to its folder: DOSBox reads only names it can.
    const fs::path run = seen_ / "run";
    // The expected side is made canonical because the temporary folder's own path may go through
    // links.
    EXPECT_EQ(fs::read_symlink(run / "C"), fs::canonical(c_.path()));
    EXPECT_EQ(fs::read_symlink(run / "D"), fs::canonical(d_));
    EXPECT_FALSE(fs::exists(run / "E")) << "a drive without a disk is left out";
    // Y: is the run folder inside DOSBox, where RUN.BAT starts and where the output and level are
    // left for the host. "MOUNT -u Y" is expected here, where the user has a conf; the percent
    // sign test has none and expects the plain MOUNT.
    EXPECT_EQ(read_file(run / "quolex.conf"),
              "[autoexec]\n@ECHO OFF\nMOUNT -u Y >NUL\nMOUNT Y \"" + folder + "/run\" >NUL\nY:\\RUN.BAT\n");
    const std::string batch = read_file(run / "run" / "RUN.BAT");
    // The order matters: drives are mounted before their directories are entered, and the
    // environment is set before the program starts. The EXIT after IF NOT EXIST comes before the
    // line that writes LEVEL.TXT, so a program DOSBox cannot find leaves no level. The argument
    // "5%%" had become "5%" and is doubled again for this second batch file.
    const std::string expected_start =
        "@ECHO OFF\r\n"
        "MOUNT -u C >NUL\r\nMOUNT C \"" +
        folder +
        "/C\" >NUL\r\n"
        "MOUNT -u D >NUL\r\nMOUNT D \"" +
        folder +
        "/D\" >NUL\r\n"
        "D:\r\nCD \\DEEP\r\n"
        "C:\r\nCD \\DATA\r\n"
        "SET PATH=C:\\;C:\\BIN\r\nSET COMSPEC=C:\\COMMAND.COM\r\nSET FOO=bar%%%%baz\r\n"
        "IF NOT EXIST C:\\BIN\\TOOL.COM EXIT\r\n"
        "C:\\BIN\\TOOL.COM one \"two three\" 5%% >Y:\\OUTPUT.TXT\r\n";
    EXPECT_EQ(batch.substr(0, expected_start.size()), expected_start);
    // IF ERRORLEVEL holds for its number and for higher levels, so at level 255 the tests for
    // lower numbers are true as well. The one for 255 has to come last for its SET to win.
    EXPECT_TRUE(batch.ends_with("IF ERRORLEVEL 255 SET QXLEVEL=255\r\nECHO %QXLEVEL%>Y:\\LEVEL.TXT\r\nEXIT\r\n"));
}

// DOSBox's batch files take "%" as the start of a variable, in its
// [autoexec] too: a temporary folder named with one is written "%%".
TEST_F(DosboxTest, ATemporaryFolderWithAPercentSignIsMountedAsItIsNamed) {
    const char* old = std::getenv("TMPDIR");
    // Copied at once, since a later setenv may invalidate the pointer that getenv returned.
    const std::string old_tmpdir = old != nullptr ? old : "";
    test_support::TempFolder parent("quolex-dosbox-tmp");
    const fs::path tmpdir = parent / "50%x";
    fs::create_directory(tmpdir);
    setenv("TMPDIR", tmpdir.c_str(), 1);
    // Restores TMPDIR when the test is left, also when the ASSERT below returns early. An unset
    // variable is told from an empty one, and as this object is declared after parent, it acts
    // before that folder is removed.
    struct PutBack {
        std::string value;
        bool was_set;
        ~PutBack() { was_set ? setenv("TMPDIR", value.c_str(), 1) : unsetenv("TMPDIR"); }
    } put_back{old_tmpdir, old != nullptr};

    recording_dosbox();
    write_file(c_ / "BIN" / "TOOL.COM", "");
    run("TOOL\r\n");
    const std::string folder = read_file(seen_ / "folder").substr(0, read_file(seen_ / "folder").size() - 1);
    ASSERT_TRUE(folder.starts_with(tmpdir.string())) << folder;
    // The last two characters of tmpdir, "%x", are replaced by "%%x" and the rest of the run
    // folder's path follows, so ".../50%x/name" becomes ".../50%%x/name".
    const std::string written =
        folder.substr(0, tmpdir.string().size() - 2) + "%%x" + folder.substr(tmpdir.string().size());
    EXPECT_EQ(read_file(seen_ / "run" / "quolex.conf"),
              "[autoexec]\n@ECHO OFF\nMOUNT Y \"" + written + "/run\" >NUL\nY:\\RUN.BAT\n");
    const std::string batch = read_file(seen_ / "run" / "run" / "RUN.BAT");
    EXPECT_NE(batch.find("MOUNT C \"" + written + "/C\" >NUL\r\n"), std::string::npos) << batch;

    // The real DOSBox, which waits at its prompt for ever where the mount fails.
    need_dosbox();
    const fs::path bounded = tools_ / "bounded-dosbox";
    write_file(bounded, "#!/bin/sh\nexec timeout 60 dosbox \"$@\"\n", true);
    config_.dosbox_program = bounded.string();
    machine_.reset();
    interpreter_.reset();
    run("ARGS 12\r\n");
    EXPECT_EQ(interpreter_->last_status(), 12) << out_;
    EXPECT_TRUE(fs::is_empty(tmpdir));
}

TEST_F(DosboxTest, WhatCannotRunSaysWhyAndTheLineFails) {
    const fs::path dosbox = recording_dosbox();
    write_file(c_ / "BIN" / "TOOL.COM", "");
    // Text without an EXE header does not count as a program, so these rows expect "Bad command".
    // The empty TOOL.COM does count, as a .COM file has no header to check.
    write_file(c_ / "BIN" / "PLAIN.EXE", "no header\r\n");
    struct Case {
        std::string line;
        machine::DosWindow window;
        std::string program;
        std::string said;
    };
    const Case cases[] = {
        {"PLAIN", machine::DosWindow::dummy, dosbox.string(), "Bad command or file name\r\n"},
        {"PLAIN.EXE x", machine::DosWindow::dummy, dosbox.string(), "Bad command or file name\r\n"},
        {"TOOL a>b", machine::DosWindow::dummy, dosbox.string(),
         "TOOL: DOSBox cannot be given the argument \"a>b\": it holds \">\", which DOSBox takes as a redirection\r\n"},
        {"TOOL x|y", machine::DosWindow::dummy, dosbox.string(),
         "TOOL: DOSBox cannot be given the argument \"x|y\": it holds \"|\", which DOSBox takes as a redirection\r\n"},
        {"TOOL", machine::DosWindow::dummy, "qx-no-such-dosbox",
         "TOOL is a DOS program: it needs DOSBox, and qx-no-such-dosbox is not there (install the package "
         "dosbox)\r\n"},
        {"TOOL", machine::DosWindow::dummy, "/nowhere/dosbox",
         "TOOL is a DOS program: it needs DOSBox, and /nowhere/dosbox is not there (install the package dosbox)\r\n"},
        {"TOOL", machine::DosWindow::none, dosbox.string(),
         "TOOL is a DOS program: it needs a desktop display ($DISPLAY) for DOSBox\r\n"},
    };
    for (const Case& c : cases) {
        config_.dosbox_program = c.program;
        frontend_.window = c.window;
        // Program and window differ from row to row, so each needs a new machine.
        machine_.reset();
        interpreter_.reset();
        boot();
        write_file(c_ / "BIN" / "OK.SH", "#!/bin/sh\nexit 0\n", true);
        // OK.SH runs first and sets the status to 0. "Bad command" leaves that 0 alone, while a
        // DOS program that could not be started has to replace it with HOST_NOT_STARTED.
        run("OK.SH\r\n" + c.line + "\r\n");
        EXPECT_EQ(out_, c.said) << c.line;
        if (c.said.starts_with("Bad")) EXPECT_EQ(interpreter_->last_status(), 0) << c.line;
        else EXPECT_EQ(interpreter_->last_status(), machine::HOST_NOT_STARTED) << c.line;
        EXPECT_FALSE(fs::exists(seen_ / "argv")) << c.line << ": DOSBox was started";
    }
}

}  // namespace
