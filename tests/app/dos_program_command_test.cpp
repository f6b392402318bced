/*
 * Runs the built quolex against temporary C: and D: drives to check how a menu entry whose command
 * is a DOS program reaches DOSBox, and what happens when DOSBox is missing. The fixture fills both
 * drives before each test and adds the shared drive, PATH and display options to the arguments a
 * test passes. Two tests need the real DOS programs and skip themselves without them; the other
 * two choose what DOSBox is, through PATH or --dosbox, so they run anywhere. The last test spawns
 * quolex itself, because it has to signal the process while a program is still running.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/dos_programs.h"
#include "support/drive_folder.h"
#include "support/host_files.h"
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
        // The first entry starts in C:\DATA, so a file the .COM writes to its current directory is
        // looked for there, not in the root.
        c_.write("QUOLEX.INI",
                 "[Options]\r\nseparator=|\r\n[MSDOS]\r\n&Both=BOTH.BAT|C:\\DATA\r\n&Other=echo other|C:\\\r\n");
        // ARGS has no path and lies in BIN, so it must be found through PATH; C:\READ has a path
        // but no extension, so READ.EXE must be found from the bare name.
        c_.write("DATA/BOTH.BAT", "ARGS 12 from the menu\r\nC:\\READ\r\n");
        d_.write("INPUT.TXT", "read from D:\r\n");
        // An empty string means the DOS programs can be used; otherwise it holds the reason, which
        // the skipping tests print.
        if (test_support::dos_programs_unavailable().empty()) {
            fs::create_directories(c_ / "BIN");
            fs::copy_file(test_support::dos_test_program("ARGS.COM"), c_ / "BIN" / "ARGS.COM");
            fs::copy_file(test_support::dos_test_program("READ.EXE"), c_ / "READ.EXE");
        } else {
            // These files are enough for tests that never execute them: a .COM has no header,
            // while an .EXE needs the MZ signature to be recognised.
            c_.write("BIN/ARGS.COM", "");
            c_.write("READ.EXE", "MZ");
        }
    }
    QuolexRun run(std::vector<std::string> args, const test_support::QuolexRunOptions& options = {}) {
        // The shared options go in front, so what a test passes comes last on the command line.
        args.insert(args.begin(), {"--drive", c_.mapping('C'), "--drive", d_.mapping('D'), "--env", "PATH=C:\\;C:\\BIN",
                                   "--display", "none"});
        return run_quolex(args, options);
    }

    // GoogleTest builds a new fixture for each test, so output files such as DATA/ARGS.TXT cannot
    // carry over from one test to the next.
    test_support::DriveFolder c_{"quolex-dos-c"};
    test_support::DriveFolder d_{"quolex-dos-d"};
};

TEST_F(DosProgramCommandTest, TheMenusDosProgramsRunHeadlessAndTheMenuComesBack) {
    if (std::string why = test_support::dos_programs_unavailable(); !why.empty()) GTEST_SKIP() << why;
    // Enter runs the first entry; Esc can leave with status 0 only if the menu is back to receive
    // it.
    QuolexRun result = run({"--keys", "Enter Esc"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // The leading space belongs to the expected text: a DOS command tail starts right after the
    // program name.
    EXPECT_EQ(c_.read("DATA/ARGS.TXT"), " 12 from the menu");
    EXPECT_EQ(c_.read("COPY.TXT"), "read from D:\r\n");
    // One search string spans both outputs, which proves their order and that nothing is printed
    // between them.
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
    // Two ways of having no DOSBox: a PATH that leads to an empty folder, and an explicit --dosbox
    // path that does not exist. Only the second adds the path to the message.
    for (const auto& [args, options] :
         {std::pair{std::vector<std::string>{"--keys", "Enter Esc"}, no_dosbox},
          std::pair{std::vector<std::string>{"--dosbox", "/nowhere/dosbox", "--keys", "Enter Esc"},
                    test_support::QuolexRunOptions{}}}) {
        QuolexRun result = run(args, options);
        EXPECT_EQ(result.exit_status, 0) << result.err;
        const std::string missing = args[0] == "--dosbox" ? ", and /nowhere/dosbox is not there" : "";
        EXPECT_NE(
            result.out.find("ARGS is a DOS program: it needs DOSBox" + missing + " (install the package dosbox)\r\n"),
            std::string::npos)
            << result.out;
        // This second message shows that the batch went on after ARGS failed. Each message names
        // the command as the batch file spells it, here with its path and without .EXE.
        EXPECT_NE(result.out.find("C:\\READ is a DOS program: it needs DOSBox" + missing +
                                  " (install the package dosbox)\r\n"),
                  std::string::npos)
            << result.out;
        EXPECT_FALSE(c_.exists("DATA/ARGS.TXT"));
    }
}

TEST_F(DosProgramCommandTest, TheCheckFindsDosProgramsAndSaysWhenDosboxIsMissing) {
    c_.write("QUOLEX.INI", "[MSDOS]\r\n&Args=ARGS\r\n&Read=READ.EXE\r\n&Plain=PLAIN\r\n");
    // Without the MZ signature PLAIN.EXE does not count as a program, so its entry is reported
    // whether DOSBox is there or not.
    c_.write("BIN/PLAIN.EXE", "no header");
    const std::string ini = (c_ / "QUOLEX.INI").string();
    const std::string bad = ini + ":4:8: warning: command \"PLAIN\" of entry \"&Plain\" is found neither";
    const std::string missing = " is a DOS program, and DOSBox, which runs it, is not installed";

    // --check runs no entry, so an existing executable is enough for DOSBox to count as installed.
    const QuolexRun found = run({"--dosbox", "/bin/true", "--check"});
    EXPECT_EQ(found.exit_status, 0) << found.err;
    EXPECT_NE(found.out.find(bad), std::string::npos) << found.out;
    // The name must not appear anywhere in the output, so any finding about this entry fails the
    // test.
    EXPECT_EQ(found.out.find("ARGS"), std::string::npos) << found.out;
    EXPECT_EQ(found.out.find("READ"), std::string::npos) << found.out;

    const QuolexRun without = run({"--dosbox", "/nowhere/dosbox", "--check"});
    EXPECT_EQ(without.exit_status, 0) << without.err;
    EXPECT_NE(without.out.find(ini + ":2:7: warning: command \"ARGS\" of entry \"&Args\"" + missing), std::string::npos)
        << without.out;
    EXPECT_NE(without.out.find(ini + ":3:7: warning: command \"READ.EXE\" of entry \"&Read\"" + missing),
              std::string::npos)
        << without.out;
    EXPECT_NE(without.out.find(bad), std::string::npos) << without.out;
}

// The first child of `pid` (from /proc), 0 when it has none.
pid_t first_child(pid_t pid) {
    // The kernel lists here the children started by the main thread, separated by spaces. If the
    // file cannot be opened or is empty, the extraction leaves the 0 in place.
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    children >> child;
    return child;
}

TEST_F(DosProgramCommandTest, AnEndingSignalHangsDosboxUpAndLeavesNoFolderBehind) {
    if (std::string why = test_support::dos_programs_unavailable(); !why.empty()) GTEST_SKIP() << why;
    // WAIT.COM waits for a key that nobody can type into DOSBox headless.
    fs::copy_file(test_support::dos_test_program("WAIT.COM"), c_ / "BIN" / "WAIT.COM");
    // Replaces the batch file of the first entry, so the Enter below ends up in a program that
    // does not finish by itself.
    c_.write("DATA/BOTH.BAT", "WAIT\r\n");
    const test_support::TempFolder tmpdir("quolex-dos-tmp");
    std::vector<std::string> words{test_support::quolex_binary().string(),
                                   "--drive",
                                   c_.mapping('C'),
                                   "--env",
                                   "PATH=C:\\BIN",
                                   "--display",
                                   "none",
                                   "--keys",
                                   "Enter"};
    // A private TMPDIR makes anything left behind visible at the end, and PATH is passed on so
    // that DOSBox can be found.
    std::vector<std::string> environment{"TMPDIR=" + tmpdir.string(), "XDG_DATA_HOME=" + tmpdir.string() + "/xdg",
                                         std::string("PATH=") + std::getenv("PATH")};
    // The pointers refer to the strings' own storage, so words and environment must stay unchanged
    // until posix_spawn has returned. Both arrays end with a null pointer, as it requires.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t quolex = 0;
    ASSERT_EQ(posix_spawn(&quolex, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // While the program runs, DOSBox is Quolex's only child.
    pid_t dosbox = 0;
    // Polls every 10 ms for up to 5 s and stops at the first child seen.
    for (int i = 0; i < 500 && dosbox == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        dosbox = first_child(quolex);
    }
    ASSERT_GT(dosbox, 0) << "DOSBox never started";
    // Still running after this pause, the child is really waiting in the program and not just
    // starting up or failing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(test_support::process_runs(dosbox));
    // Without this check, finding the folder empty at the end would prove nothing.
    EXPECT_FALSE(fs::is_empty(tmpdir.path()));
    // The signal goes to quolex alone, so ending DOSBox is left to quolex.
    kill(quolex, SIGTERM);

    int status = 0;
    // waitpid gives 0 while quolex runs and its pid once it has ended, which also fills status.
    // After 400 rounds of 10 ms the process is killed and reaped, so a hang fails the test without
    // leaving quolex running.
    for (int i = 0; i < 400 && waitpid(quolex, &status, WNOHANG) != quolex; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (i == 399) {
            kill(quolex, SIGKILL);
            waitpid(quolex, &status, 0);
            FAIL() << "quolex did not end within 4 s";
        }
    }
    // Ended as SIGTERM ends it, and only once DOSBox and the run's folder were gone.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    // Checked straight after quolex is reaped, with no grace period: DOSBox must be gone before
    // quolex ends.
    EXPECT_FALSE(test_support::process_runs(dosbox));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(tmpdir.path())) left.push_back(entry.path().filename().string());
    // XDG_DATA_HOME points into the same folder, so its directory may remain and is not counted as
    // a leftover.
    std::erase(left, "xdg");
    // The message is evaluated only on failure, when left has at least one element, so front() is
    // valid there.
    EXPECT_TRUE(left.empty()) << left.front();
}

}  // namespace
