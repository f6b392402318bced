/*
 * Starts quolex as a child process whose standard error is the slave end of a pseudo-terminal, and
 * gathers in the parent what arrives at the master end. Argument and environment strings are built
 * before the fork, and the child uses its own copies of them up to execv. The parent reads until
 * the child's side closes or twenty seconds have passed, then reaps the child and turns its wait
 * status into the result.
 */
#include "terminal_stderr_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

TerminalRun run_with_terminal_stderr(const std::vector<std::string>& args, const fs::path& data_home,
                                     const fs::path& state_home, const std::vector<std::string>& environment) {
    const test_support::TempFolder fresh_state("quolex-state-home");
    int master = -1;
    int slave = -1;
    TerminalRun result;
    // Without a pseudo-terminal the caller gets the defaults: status -1 and no text.
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;
    std::vector<std::string> all{test_support::quolex_binary().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string home = "XDG_DATA_HOME=" + data_home.string();
    const std::string state = "XDG_STATE_HOME=" + (state_home.empty() ? fresh_state.path() : state_home).string();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        close(master);
        putenv(const_cast<char*>(home.c_str()));
        putenv(const_cast<char*>(state.c_str()));
        // Set last, so an entry naming XDG_DATA_HOME or XDG_STATE_HOME replaces the value put in
        // just above.
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        execv(argv[0], argv.data());
        // Reached when execv fails; _exit skips the exit handlers and stdio buffers copied from
        // the test process.
        _exit(127);
    }
    // While the parent held this end open, the read below would not fail after the child's exit.
    close(slave);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A child killed here did not exit by itself, so WIFEXITED is false and the status becomes
        // -1.
        if (left.count() <= 0) {
            kill(child, SIGKILL);
            break;
        }
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO once the child has closed its side
        result.err.append(buffer, static_cast<std::size_t>(n));
    }
    close(master);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
