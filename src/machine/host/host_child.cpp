/*
 * Starts a host program in a process group of its own, follows it until it ends, and cleans up the
 * group if the wait is cut short. run_host_command ties the parts together: it installs the wait
 * signals, forks the child, lends it the terminal, then sleeps on the signal pipe and checks the
 * child after each wake. The signal handler and the HostWaitSignals objects share one global
 * state, so nested waits are counted and the outermost one installs the handlers.
 */
#include "machine/host/host_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>

#include "machine/host/signal_pipe.h"

extern char** environ;

namespace machine {

namespace {

using SteadyClock = std::chrono::steady_clock;
// Used twice in hang_up: from SIGHUP to SIGKILL, and again while the killed group disappears.
constexpr auto HANG_UP_GRACE = std::chrono::seconds(1);
constexpr auto REAP_POLL = std::chrono::milliseconds(10);

// The child's environment: Quolex's own with `extra` added or replaced,
// built before fork so that the child only calls what is safe there.
std::vector<std::string> child_environment(const std::vector<std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        std::string text(*entry);
        bool replaced = false;
        for (const std::string& add : extra) {
            const std::size_t name_end = add.find('=');
            // The '=' is part of the comparison, so PATH=x replaces PATH but not PATHEXT.
            if (name_end != std::string::npos && text.compare(0, name_end + 1, add, 0, name_end + 1) == 0)
                replaced = true;
        }
        if (!replaced) entries.push_back(std::move(text));
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

// The pointers lead into the given strings, which must outlive the result unchanged. execve needs
// the closing null.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> result;
    result.reserve(words.size() + 1);
    for (std::string& word : words) result.push_back(word.data());
    result.push_back(nullptr);
    return result;
}

// Ignored signals stay ignored and blocked ones stay blocked across execve, so the child puts both
// back before it.
constexpr int CHILD_DEFAULT_SIGNALS[] = {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGHUP, SIGTERM, SIGPIPE};

// Runs between fork and exec. It leaves by _exit, so the parent's exit handlers and buffers are
// not run a second time; a failed step shows as status 127.
[[noreturn]] void exec_child(const HostCommand& command, const ChildSetup& setup, char** argv, char** envp) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int signal_number : CHILD_DEFAULT_SIGNALS) sigaction(signal_number, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    if (setup.new_session) {
        // setsid makes the new group as well, and must come before TIOCSCTTY, which only a session
        // leader may use.
        if (setsid() < 0) _exit(127);
        if (setup.stdio_fd >= 0 && ioctl(setup.stdio_fd, TIOCSCTTY, 0) < 0) _exit(127);
    } else {
        setpgid(0, 0);
    }
    if (setup.stdio_fd >= 0) {
        for (int target = 0; target <= 2; ++target) {
            if (dup2(setup.stdio_fd, target) < 0) _exit(127);
        }
        // A descriptor of 0 to 2 is itself one of the targets and must stay open.
        if (setup.stdio_fd > 2) close(setup.stdio_fd);
    }
    // Done before execve, so a relative program path is looked up from the new folder.
    if (!command.folder.empty() && chdir(command.folder.c_str()) != 0) _exit(127);
    execve(command.program.c_str(), argv, envp);
    _exit(127);
}

int decode_status(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    // The shell's convention: an end by SIGTERM (15) reads as 143.
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return HOST_NOT_STARTED;
}

// Signal 0 only tests for existence; EPERM means that members exist but may not be signalled.
bool group_alive(pid_t group) { return kill(-group, 0) == 0 || errno == EPERM; }

}  // namespace

HostChild::HostChild(pid_t pid) : pid_(pid) {
#ifdef SYS_pidfd_open
    // Without kernel support the call gives -1, which the destructor takes as nothing to close.
    exit_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (exit_fd_ >= 0) fcntl(exit_fd_, F_SETFD, FD_CLOEXEC);
#endif
}

HostChild::HostChild(HostChild&& other) noexcept
    : pid_(other.pid_), exit_fd_(other.exit_fd_), state_(other.state_), status_(other.status_) {
    // Leaves the moved-from object with no process to hang up and no descriptor to close.
    other.pid_ = -1;
    other.exit_fd_ = -1;
    other.state_ = State::ended;
}

HostChild::~HostChild() {
    // Destroying an object whose child still runs can therefore block for a second or more.
    if (pid_ > 0 && state_ != State::ended) hang_up();
    if (exit_fd_ >= 0) close(exit_fd_);
}

std::optional<HostChild> HostChild::start(const HostCommand& command, const ChildSetup& setup) {
    std::vector<std::string> argv_words = command.argv;
    if (argv_words.empty()) argv_words.push_back(command.program.string());
    std::vector<std::string> env_words = child_environment(setup.environment);
    std::vector<char*> argv = pointers(argv_words);
    std::vector<char*> envp = pointers(env_words);
    // Text still buffered goes out ahead of anything the child writes.
    std::fflush(nullptr);

    const pid_t pid = fork();
    // Only a failed fork is reported here; a failed exec appears later as a child that ended with
    // 127.
    if (pid < 0) return std::nullopt;
    if (pid == 0) exec_child(command, setup, argv.data(), envp.data());
    // Set from both sides, so the group exists whichever runs first.
    if (!setup.new_session) setpgid(pid, pid);
    return HostChild(pid);
}

HostChild::State HostChild::check(bool block) {
    if (state_ == State::ended || pid_ <= 0) return State::ended;
    int wait_status = 0;
    const pid_t waited = waitpid(pid_, &wait_status, (block ? 0 : WNOHANG) | WUNTRACED);
    // Nothing new to report. A stop is reported once, so state_ has to remember it until
    // continue_group.
    if (waited == 0) return state_;
    if (waited < 0) {
        if (errno == EINTR) return state_;
        // Reaped elsewhere: it has ended, with no status to tell.
        state_ = State::ended;
        return state_;
    }
    if (WIFSTOPPED(wait_status)) {
        state_ = State::stopped;
    } else {
        state_ = State::ended;
        status_ = decode_status(wait_status);
    }
    return state_;
}

void HostChild::continue_group() {
    if (pid_ <= 0 || state_ == State::ended) return;
    kill(-pid_, SIGCONT);
    // Set by hand, as check does not ask waitpid about continued children.
    state_ = State::running;
}

int HostChild::hang_up() {
    if (pid_ <= 0) return status_;
    kill(-pid_, SIGHUP);
    // A stopped process cannot act on SIGHUP until it is continued.
    kill(-pid_, SIGCONT);
    const SteadyClock::time_point deadline = SteadyClock::now() + HANG_UP_GRACE;
    while (SteadyClock::now() < deadline) {
        check(false);
        // The child itself may end before others in its group, so both are awaited.
        if (state_ == State::ended && !group_alive(pid_)) return status_;
        std::this_thread::sleep_for(REAP_POLL);
    }
    kill(-pid_, SIGKILL);
    // Loops because check can also return on an interrupted wait or a stop.
    while (check(true) != State::ended) {
    }
    // A kill is delivered when each member next runs: wait, briefly, until
    // the rest of the group has gone too.
    const SteadyClock::time_point killed_by = SteadyClock::now() + HANG_UP_GRACE;
    while (group_alive(pid_) && SteadyClock::now() < killed_by) std::this_thread::sleep_for(REAP_POLL / 10);
    return status_;
}

// --- signals while a host program runs -------------------------------------

namespace {

constexpr int WAIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGCHLD};

struct WaitSignalState {
    // Written by the handler, hence the type; a later ending signal replaces an earlier one.
    volatile sig_atomic_t ending = 0;
    int depth = 0;
    struct sigaction previous[std::size(WAIT_SIGNALS)]{};
};

WaitSignalState g_wait;

void on_wait_signal(int signal_number) {
    // The pipe write may change errno under the code that was interrupted.
    const int saved_errno = errno;
    if (signal_number != SIGCHLD) g_wait.ending = signal_number;
    wake_signal_pipe();
    errno = saved_errno;
}

void restore_wait_handlers() {
    for (std::size_t i = 0; i < std::size(WAIT_SIGNALS); ++i) sigaction(WAIT_SIGNALS[i], &g_wait.previous[i], nullptr);
}

}  // namespace

HostWaitSignals::HostWaitSignals() {
    // A nested wait must not install again, or it would save on_wait_signal as the previous
    // handler.
    if (g_wait.depth++ > 0) return;
    signal_pipe_fd();
    // Old wake-ups and signals are cleared before the handlers go in, so that none arriving
    // afterwards is lost.
    drain();
    g_wait.ending = 0;
    struct sigaction action {};
    action.sa_handler = on_wait_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_NOCLDSTOP: a stopped child is news too
    for (std::size_t i = 0; i < std::size(WAIT_SIGNALS); ++i) sigaction(WAIT_SIGNALS[i], &action, &g_wait.previous[i]);
}

HostWaitSignals::~HostWaitSignals() {
    if (g_wait.depth == 0) return;  // redeliver() has put them back already
    if (--g_wait.depth > 0) return;
    restore_wait_handlers();
}

int HostWaitSignals::fd() const { return signal_pipe_fd(); }

void HostWaitSignals::drain() const { drain_signal_pipe(); }

int HostWaitSignals::ending_signal() const { return g_wait.ending; }

void HostWaitSignals::redeliver() {
    const int signal_number = g_wait.ending;
    g_wait.ending = 0;
    if (g_wait.depth > 0) {
        // Zero makes the destructors of any waits still open do nothing. The old handlers must be
        // back before raise, or the signal would only be recorded again.
        g_wait.depth = 0;
        restore_wait_handlers();
    }
    if (signal_number != 0) raise(signal_number);
}

// --- the default way to run one ---------------------------------------------

namespace {

// Terminal hand-over as a shell does it; SIGTTOU is held off, since taking
// the terminal back happens while Quolex is not its foreground group.
void set_foreground(int tty, pid_t group) {
    sigset_t block;
    sigset_t old;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    sigprocmask(SIG_BLOCK, &block, &old);
    tcsetpgrp(tty, group);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Stops Quolex as Ctrl-Z would have; returns once it is continued.
void stop_self() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    struct sigaction previous {};
    // SIGTSTP stops the process only with its default action and while unblocked, so both are
    // arranged first and undone afterwards.
    sigaction(SIGTSTP, &standard, &previous);
    sigset_t tstp;
    sigset_t old;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &old);
    kill(getpid(), SIGTSTP);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    sigaction(SIGTSTP, &previous, nullptr);
}

}  // namespace

HostRun run_host_command(const HostCommand& command, const ChildSetup& setup, bool hold_signal) {
    // Declared before the child and so destroyed after it: the handlers stay in place while the
    // child's destructor may still be hanging it up.
    HostWaitSignals signals;
    std::optional<HostChild> child = HostChild::start(command, setup);
    if (!child) return HostRun{};

    // With -1 both hand-overs do nothing: the child has its own stdio, or there is no terminal.
    const int tty = setup.stdio_fd < 0 && isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
    bool handed_over = false;
    auto hand_over = [&] {
        // From a background group the terminal belongs to someone else and is left alone.
        if (tty >= 0 && tcgetpgrp(tty) == getpgrp()) {
            set_foreground(tty, child->pid());
            handed_over = true;
        }
    };
    auto take_back = [&] {
        if (handed_over) set_foreground(tty, getpgrp());
        handed_over = false;
    };

    hand_over();
    while (true) {
        if (signals.ending_signal() != 0) {
            take_back();
            const int status = child->hang_up();
            // The caller gets the signal to deal with; it is not raised here.
            if (hold_signal) return HostRun{status, true, signals.ending_signal()};
            // Under the default action the process ends in this call; the return below is reached
            // if a handler returns or the signal is ignored.
            signals.redeliver();
            return HostRun{status, true};
        }
        const HostChild::State state = child->check(false);
        if (state == HostChild::State::ended) break;
        if (state == HostChild::State::stopped) {
            take_back();
            stop_self();
            // The terminal goes over before the child continues, or its next read could stop it
            // again.
            hand_over();
            child->continue_group();
            continue;
        }
        pollfd wake{signals.fd(), POLLIN, 0};
        // The wake-up pipe answers every signal; the timeout only covers a
        // machine where the pipe could not be made.
        poll(&wake, 1, signals.fd() >= 0 ? -1 : 50);
        // Emptied before the checks at the top of the loop, so a signal whose wake-up is swallowed
        // here is still seen there.
        signals.drain();
    }
    take_back();
    return HostRun{child->status(), false};
}

}  // namespace machine
