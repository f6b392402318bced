// Quolex ended by a signal while a launched host program runs: the program,
// and what it started, end with it, and its recording leaves no half-written
// file behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/host_files.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using test_support::write_file;
using SteadyClock = std::chrono::steady_clock;

// The status of `pid` once it ends, or -1 after `limit` (it is then killed).
int wait_at_most(pid_t pid, std::chrono::seconds limit, SteadyClock::duration& took) {
    const auto started = SteadyClock::now();
    int status = 0;
    while (SteadyClock::now() - started < limit) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            took = SteadyClock::now() - started;
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

class HostChildrenTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        fs::create_directories(scratch_ / "c" / "BIN");
        write_file(scratch_ / "c" / "QUOLEX.INI",
                   "[Options]\r\nseparator=|\r\n[MSDOS]\r\n&Nap=C:\\BIN\\NAP.SH|C:\\\r\n");
        // The program starts a sleep of its own and waits for it, so that
        // both the program and its child must be ended.
        const fs::path nap = scratch_ / "c" / "BIN" / "NAP.SH";
        write_file(nap, "#!/bin/sh\nsleep 41 &\necho $! > sleep.pid\nwait\n");
        chmod(nap.c_str(), 0755);
    }
    test_support::TempFolder scratch_{"quolex-children"};
};

TEST_P(HostChildrenTest, AnEndingSignalToQuolexEndsItsProgramToo) {
    const int signal_number = GetParam();
    const std::string binary = test_support::quolex_binary().string();
    const std::string drive = "C=" + (scratch_ / "c").string();
    const std::string gif = (scratch_ / "run.gif").string();
    std::vector<std::string> words{binary, "--drive", drive, "--display", "none", "--keys", "Enter", "--record", gif};
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string data_home = "XDG_DATA_HOME=" + scratch_.string();
    std::vector<char*> envp{data_home.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t quolex = 0;
    ASSERT_EQ(posix_spawn(&quolex, binary.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    const pid_t sleeper = test_support::wait_for_pid_file(scratch_ / "c" / "sleep.pid", std::chrono::seconds(10));
    ASSERT_GT(sleeper, 0) << "the launched program never ran";
    ASSERT_TRUE(test_support::process_runs(sleeper));
    kill(quolex, signal_number);

    SteadyClock::duration took{};
    const int status = wait_at_most(quolex, std::chrono::seconds(4), took);
    ASSERT_NE(status, -1) << "quolex did not end within 4 s";
    // It ends as the signal would have ended it, once its program is gone.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_FALSE(test_support::process_runs(sleeper)) << "the program's sleep outlived quolex";
    if (test_support::process_runs(sleeper)) kill(sleeper, SIGKILL);
    for (const auto& entry : fs::directory_iterator(scratch_.path())) {
        EXPECT_NE(entry.path().filename().string().rfind(".run.gif", 0), 0U) << entry.path() << " was left";
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, HostChildrenTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(sigabbrev_np(param.param));
                         });

}  // namespace
