/*
 * Runs real processes through HostChild and run_host_command and checks what a caller sees of
 * them: the status, the process group, the folder, the environment and the handling of signals.
 * HostChild is driven step by step (start, then check or hang_up, or simply destruction), while
 * run_host_command does the whole run in one blocking call. Where a script has to reach some point
 * first, the test waits for a file the script writes. Several tests measure elapsed time, because
 * a hang-up that has to fall back on SIGKILL can be told from a prompt one by its length.
 */
#include "machine/host/host_child.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/host_files.h"

namespace {

namespace fs = std::filesystem;
using machine::HostChild;
using machine::HostCommand;
using SteadyClock = std::chrono::steady_clock;

// The list holds the arguments from argv[0] on, so sh gets its own name first and the script as
// the operand of -c. The folder is left empty.
HostCommand shell(const std::string& script) { return HostCommand{"/bin/sh", {"sh", "-c", script}, {}}; }

struct StatusCase {
    const char* script;
    int status;
};

TEST(HostChildTest, StatusIsTheExitStatusOr128PlusTheSignal) {
    // $$ is the shell's own pid, so the last two scripts die by the signal instead of exiting:
    // SIGTERM is 15, which gives 143, and SIGKILL is 9, which gives 137.
    const StatusCase cases[] = {
        {"exit 0", 0},
        {"exit 7", 7},
        {"kill -TERM $$", 128 + SIGTERM},
        {"kill -KILL $$", 128 + SIGKILL},
    };
    for (const StatusCase& c : cases) {
        std::optional<HostChild> child = HostChild::start(shell(c.script));
        ASSERT_TRUE(child.has_value()) << c.script;
        // Nothing else waits for the script here, so true has to make check wait for the end.
        EXPECT_EQ(child->check(true), HostChild::State::ended) << c.script;
        EXPECT_EQ(child->status(), c.status) << c.script;
    }
}

TEST(HostChildTest, AProgramThatCannotBeExecutedEndsWith127) {
    std::optional<HostChild> child = HostChild::start(HostCommand{"/nonexistent/program", {"program"}, {}});
    // The start itself succeeds. That the program cannot be executed shows only in the status,
    // 127, the number a shell gives for a command it cannot find.
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->check(true), HostChild::State::ended);
    EXPECT_EQ(child->status(), 127);
}

TEST(HostChildTest, RunsInAProcessGroupOfItsOwnInItsFolderWithTheAddedEnvironment) {
    const fs::path folder = fs::temp_directory_path() / ("quolex-child-" + std::to_string(getpid()));
    fs::create_directories(folder);
    machine::ChildSetup setup;
    // HOME is normally inherited as well, so this also checks that an added variable wins over the
    // inherited one.
    setup.environment = {"QUOLEX_CHILD_TEST=added", "HOME=/replaced"};
    std::optional<HostChild> child = HostChild::start(
        HostCommand{"/bin/sh", {"sh", "-c", "pwd > where; echo $QUOLEX_CHILD_TEST $HOME > env; sleep 5"}, folder},
        setup);
    ASSERT_TRUE(child.has_value());
    // A group whose id is the child's pid is led by the child, and a signal sent to it does not
    // reach the test's own group.
    EXPECT_EQ(getpgid(child->pid()), child->pid());
    EXPECT_NE(getpgid(child->pid()), getpgrp());
    const auto give_up = SteadyClock::now() + std::chrono::seconds(5);
    while (!fs::exists(folder / "env") && SteadyClock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates env when it opens it for the redirection, before echo has written to it,
    // so its existence alone is not enough. The file where is complete by then, since the commands
    // run in turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    child->hang_up();
    std::string where;
    std::string env;
    std::getline(std::ifstream(folder / "where"), where);
    std::getline(std::ifstream(folder / "env"), env);
    // The temporary folder may be reached through a symbolic link, so the path is resolved before
    // it is compared with what pwd printed.
    EXPECT_EQ(fs::path(where), fs::canonical(folder));
    EXPECT_EQ(env, "added /replaced");
    fs::remove_all(folder);
}

TEST(HostChildTest, HangUpEndsTheWholeGroupEvenAMemberThatIgnoresTheHangUp) {
    const fs::path pid_file = fs::temp_directory_path() / ("quolex-hangup-" + std::to_string(getpid()));
    // A file left by an earlier process with the same pid would be taken for this sleeper's.
    fs::remove(pid_file);
    // The shell and its sleep both ignore SIGHUP: only the SIGKILL a second
    // later ends them.
    std::optional<HostChild> child =
        HostChild::start(shell("trap '' HUP; sleep 30 & echo $! > " + pid_file.string() + "; wait"));
    ASSERT_TRUE(child.has_value());
    // The trap is the script's first command, so once the pid is in the file the shell already
    // ignores SIGHUP. A hang-up before that would end it at once and spoil the timing below.
    const pid_t sleeper = test_support::wait_for_pid_file(pid_file, std::chrono::seconds(5));
    ASSERT_GT(sleeper, 0);
    const auto started = SteadyClock::now();
    EXPECT_EQ(child->hang_up(), 128 + SIGKILL);
    const auto took = SteadyClock::now() - started;
    // A little under the full second, to leave room for timer differences.
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_FALSE(test_support::process_runs(sleeper));
    fs::remove(pid_file);
}

TEST(HostChildTest, HangUpOfAProgramThatEndsOnTheHangUpTakesNoSecond) {
    // exec puts sleep in the shell's place under the same pid, so the hang-up meets a single
    // process with the default action for SIGHUP.
    std::optional<HostChild> child = HostChild::start(shell("exec sleep 30"));
    ASSERT_TRUE(child.has_value());
    const auto started = SteadyClock::now();
    EXPECT_EQ(child->hang_up(), 128 + SIGHUP);
    EXPECT_LT(SteadyClock::now() - started, std::chrono::milliseconds(800));
}

TEST(HostChildTest, DestroyingARunningChildHangsItUp) {
    pid_t pid = 0;
    {
        std::optional<HostChild> child = HostChild::start(shell("exec sleep 30"));
        ASSERT_TRUE(child.has_value());
        // Kept outside the block, because the child object is gone when the pid is looked up.
        pid = child->pid();
    }
    EXPECT_FALSE(test_support::process_runs(pid));
}

volatile std::sig_atomic_t g_terms_seen = 0;
void count_term(int) { g_terms_seen = g_terms_seen + 1; }

TEST(HostChildTest, AnEndingSignalWhileAProgramRunsHangsItUpAndThenReachesQuolex) {
    struct sigaction counting {};
    // Without a handler of its own the test process would be ended by the SIGTERM it sends itself.
    counting.sa_handler = count_term;
    sigemptyset(&counting.sa_mask);
    struct sigaction previous {};
    sigaction(SIGTERM, &counting, &previous);
    g_terms_seen = 0;

    // run_host_command blocks this thread, so the signal has to come from another one. The delay
    // gives the program time to start.
    std::thread sender([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(getpid(), SIGTERM);
    });
    const auto started = SteadyClock::now();
    machine::HostRun run = machine::run_host_command(shell("exec sleep 30"));
    sender.join();
    EXPECT_TRUE(run.quit);
    // The program ends by SIGHUP (129), not by the SIGTERM that arrived (143): it is hung up, and
    // the signal is not passed on to it.
    EXPECT_EQ(run.status, 128 + SIGHUP);
    EXPECT_LT(SteadyClock::now() - started, std::chrono::seconds(3));
    // Delivered once, through the handler that was there before the run.
    EXPECT_EQ(g_terms_seen, 1);
    sigaction(SIGTERM, &previous, nullptr);
}

TEST(HostChildTest, RunReturnsTheStatusAndPutsTheHandlersBack) {
    struct sigaction before {};
    // With a null action sigaction only reads the current handler.
    sigaction(SIGCHLD, nullptr, &before);
    machine::HostRun run = machine::run_host_command(shell("exit 5"));
    EXPECT_FALSE(run.quit);
    EXPECT_EQ(run.status, 5);
    struct sigaction after {};
    sigaction(SIGCHLD, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(HostChildTest, AStoppedProgramStopsQuolexAndContinuingQuolexContinuesIt) {
    // Quolex is played by a forked process, so that its stop can be seen.
    const pid_t quolex = fork();
    ASSERT_GE(quolex, 0);
    if (quolex == 0) {
        // A group of its own whose parent is outside it: not orphaned, so a
        // stop signal stops it (one in an orphaned group is discarded).
        setpgid(0, 0);
        machine::HostRun run = machine::run_host_command(shell("kill -STOP $$; exit 3"));
        // 99 keeps a run that was quit apart from the script's own 3. _exit leaves out the exit
        // handlers and the buffered output that the fork copied from the test runner.
        _exit(run.quit ? 99 : run.status);
    }
    int status = 0;
    // WUNTRACED makes waitpid return for a stop too, not only for an end.
    ASSERT_EQ(waitpid(quolex, &status, WUNTRACED), quolex);
    ASSERT_TRUE(WIFSTOPPED(status)) << "quolex did not stop with its program";
    // Only the forked process is continued here. The script gets to its exit 3 only if that
    // process continues it in turn.
    kill(quolex, SIGCONT);
    ASSERT_EQ(waitpid(quolex, &status, 0), quolex);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

}  // namespace
