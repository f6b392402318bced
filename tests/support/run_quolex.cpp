/*
 * Starts the command with its standard streams on pipes, feeds its input and collects its output
 * in one poll loop, then reaps it and reports how it ended. Argument and environment strings are
 * built before the fork, leaving the child only descriptors, process group and folder to set
 * before execve. The loop ends when both output pipes are closed or the time limit passes; in the
 * second case the child is killed before the wait.
 */
#include "support/run_quolex.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "support/temp_folder.h"

extern char** environ;

namespace test_support {
namespace {

struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

Pipe make_pipe() {
    int fds[2] = {-1, -1};
    // Close-on-exec keeps the original pipe ends out of the new program. The copies made by dup2
    // do not carry the flag, so descriptors 0, 1 and 2 survive execve.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    return Pipe{fds[0], fds[1]};
}

// Leaves -1 in the caller's variable, which the poll loop reads as closed and which makes a second
// call do nothing.
void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Inherited entries with an overridden name are dropped before the overrides are appended, so an
// old value never stands beside its replacement.
std::vector<std::string> child_environment(const QuolexRunOptions& options, const std::filesystem::path& data_home,
                                           const std::filesystem::path& state_home) {
    std::vector<std::pair<std::string, std::string>> overrides = options.environment;
    auto add_unless_given = [&](const std::string& variable, const std::filesystem::path& folder) {
        for (const auto& [name, value] : overrides) {
            if (name == variable) return;
        }
        overrides.emplace_back(variable, folder.string());
    };
    add_unless_given("XDG_DATA_HOME", data_home);
    add_unless_given("XDG_STATE_HOME", state_home);

    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [override_name, value] : overrides) replaced = replaced || override_name == name;
        if (!replaced) result.push_back(text);
    }
    for (const auto& [name, value] : overrides) result.push_back(name + "=" + value);
    return result;
}

// Whole milliseconds, cut off and never negative: with 0.6 ms left the result is 0, which the loop
// takes as time up.
long remaining_ms(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<long>(left.count());
}

}  // namespace

std::filesystem::path quolex_binary() { return QUOLEX_BINARY; }

QuolexRun run_quolex(const std::vector<std::string>& args, const QuolexRunOptions& options) {
    // Both folders live until this function returns, which is after the child has been waited for.
    const TempFolder data_home("quolex-data-home");
    const TempFolder state_home("quolex-state-home");
    std::vector<std::string> environment = child_environment(options, data_home, state_home);
    std::string binary = quolex_binary().string();

    // The pointers go into `binary` and `arg_copies`, so those strings must stay unchanged until
    // execve. The path itself is argv[0]; callers pass only what follows it.
    std::vector<char*> argv;
    argv.push_back(binary.data());
    std::vector<std::string> arg_copies = args;
    for (std::string& arg : arg_copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    Pipe in = make_pipe();
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    std::string working_directory = options.working_directory.string();

    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(in.read_end, 0);
        dup2(out.write_end, 1);
        dup2(err.write_end, 2);
        // A process group of its own lets the time limit reach processes the child has started as
        // well.
        setpgid(0, 0);
        // _exit skips the exit handlers and stream buffers copied from the test process. A folder
        // that cannot be entered shows up as status 126, a failed execve as 127.
        if (!working_directory.empty() && chdir(working_directory.c_str()) != 0) _exit(126);
        execve(binary.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent must give up its copies of the child's ends: with a write end still open here,
    // reading would never reach end of file.
    close_fd(in.read_end);
    close_fd(out.write_end);
    close_fd(err.write_end);

    QuolexRun run;
    std::size_t stdin_written = 0;
    // Non-blocking writes keep a long input from stalling the loop while the child waits for its
    // output to be read.
    if (options.stdin_text.empty()) close_fd(in.write_end);
    else fcntl(in.write_end, F_SETFL, O_NONBLOCK);
    // Writing to a child that has closed its input then fails with -1 instead of ending the test
    // process.
    signal(SIGPIPE, SIG_IGN);

    auto deadline = std::chrono::steady_clock::now() + options.timeout;
    while (out.read_end >= 0 || err.read_end >= 0) {
        pollfd fds[3];
        nfds_t count = 0;
        // Ties each poll slot to the variable holding its descriptor, since slots shift as streams
        // close.
        int* owners[3] = {nullptr, nullptr, nullptr};
        if (out.read_end >= 0) {
            fds[count] = {out.read_end, POLLIN, 0};
            owners[count++] = &out.read_end;
        }
        if (err.read_end >= 0) {
            fds[count] = {err.read_end, POLLIN, 0};
            owners[count++] = &err.read_end;
        }
        if (in.write_end >= 0) {
            fds[count] = {in.write_end, POLLOUT, 0};
            owners[count++] = &in.write_end;
        }
        long wait_ms = remaining_ms(deadline);
        if (wait_ms == 0) {
            run.timed_out = true;
            kill(-child, SIGKILL);
            // Reaches the child even if it has not yet entered its own group.
            kill(child, SIGKILL);
            break;
        }
        int ready = poll(fds, count, static_cast<int>(wait_ms));
        if (ready < 0 && errno == EINTR) continue;
        for (nfds_t i = 0; i < count; ++i) {
            if (fds[i].revents == 0) continue;
            int& fd = *owners[i];
            if (&fd == &in.write_end) {
                ssize_t n =
                    write(fd, options.stdin_text.data() + stdin_written, options.stdin_text.size() - stdin_written);
                if (n > 0) stdin_written += static_cast<std::size_t>(n);
                // Closing after the last byte is what gives the child its end of input.
                if (n < 0 || stdin_written == options.stdin_text.size()) close_fd(fd);
                continue;
            }
            char buffer[4096];
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                close_fd(fd);
                continue;
            }
            (&fd == &out.read_end ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
        }
    }
    close_fd(in.write_end);
    close_fd(out.read_end);
    close_fd(err.read_end);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

}  // namespace test_support
