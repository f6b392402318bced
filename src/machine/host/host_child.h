#pragma once
// A host program that a batch line runs, in a process group of its own, so
// that Quolex can hand it a terminal as a shell hands one to a foreground
// job, and can hang up the program and everything it started when Quolex
// ends for any reason.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace machine {

struct HostCommand {
    std::filesystem::path program;  // the executable to run
    std::vector<std::string> argv;  // argv[0] included
    std::filesystem::path folder;   // where it runs (empty: Quolex's own)
};

// Exit status, 128 + the signal that ended it, or this when it never ran.
inline constexpr int HOST_NOT_STARTED = -1;

struct ChildSetup {
    // A terminal (or a pseudo-terminal's slave) that becomes the child's
    // standard input, output and error; -1 keeps Quolex's own.
    int stdio_fd = -1;
    // Start a new session with `stdio_fd` as its controlling terminal (a
    // pseudo-terminal of its own) rather than only a new process group.
    bool new_session = false;
    // "NAME=VALUE" entries added to (or replacing in) the child's environment.
    std::vector<std::string> environment;
};

class HostChild {
public:
    enum class State { running, stopped, ended };

    // Starts `command` in a new process group (or session). Nothing when it
    // cannot be forked; a program that cannot be executed ends with 127.
    static std::optional<HostChild> start(const HostCommand& command, const ChildSetup& setup = {});

    HostChild(HostChild&& other) noexcept;
    HostChild& operator=(HostChild&& other) = delete;
    HostChild(const HostChild&) = delete;
    HostChild& operator=(const HostChild&) = delete;
    // A child still running is hung up: nothing outlives the object.
    ~HostChild();

    pid_t pid() const { return pid_; }
    // Readable once the child has ended (a pidfd); -1 where the kernel has
    // none, and then callers poll with a timeout.
    int exit_fd() const { return exit_fd_; }

    // Looks without waiting (`block` false) or waits (`block` true) for the
    // child to end or stop; EINTR ends a blocking wait early, answering
    // `running`. `status()` holds the status once it has ended.
    State check(bool block);
    int status() const { return status_; }
    bool ended() const { return state_ == State::ended; }

    // Continues a stopped child's process group.
    void continue_group();

    // SIGHUP and SIGCONT to the whole group, SIGKILL a second later to
    // whatever is left of it, and the child reaped. Returns its status.
    int hang_up();

private:
    explicit HostChild(pid_t pid);

    pid_t pid_ = -1;
    int exit_fd_ = -1;
    State state_ = State::running;
    int status_ = HOST_NOT_STARTED;
};

// The signals that end Quolex (SIGTERM, SIGINT, SIGHUP) and SIGCHLD, caught
// while a host program runs: each wakes `fd()`, and the ending ones are
// remembered. The previous handlers come back when it goes.
class HostWaitSignals {
public:
    HostWaitSignals();
    ~HostWaitSignals();
    HostWaitSignals(const HostWaitSignals&) = delete;
    HostWaitSignals& operator=(const HostWaitSignals&) = delete;

    int fd() const;
    // Empties the wake-up pipe.
    void drain() const;
    // The ending signal that arrived, or 0.
    int ending_signal() const;
    // Puts the previous handlers back and delivers the ending signal to
    // Quolex through them, as if it had come just now.
    void redeliver();
};

struct HostRun {
    int status = HOST_NOT_STARTED;
    bool quit = false;  // Quolex was told to end while the program ran
    // The signal that told it, held back (see run_host_command) for the
    // caller to deliver once it has tidied up; 0 when none is.
    int held_signal = 0;
};

// Runs `command` as a shell runs a foreground job: in a process group of
// its own that gets the terminal on standard input while it runs (when
// Quolex's group has it, and `setup` gives it no other), waited for with
// stops seen, so that a program stopped with Ctrl-Z stops Quolex too and
// `fg` continues both. A signal that ends Quolex meanwhile hangs the
// program up first and then reaches Quolex as it would have, at once or,
// with `hold_signal`, when the caller raises HostRun::held_signal.
HostRun run_host_command(const HostCommand& command, const ChildSetup& setup = {}, bool hold_signal = false);

}  // namespace machine
