#include "frontends/terminal/io/terminal_session.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <utility>

#include "machine/host/signal_pipe.h"
#include "machine/unfinished_files.h"

namespace frontends {
namespace {

constexpr char BASE_RESET[] = "\x1b[?2026;1004l\x1b[m\x1b[?25h\x1b[?2004l\x1b[?1049l";
// Taking the terminal: mouse tracking that a program left on is turned off
// (its reports would come in as keys), pastes come bracketed (and are no
// keys), and focus changes are reported (they end held modifiers).
constexpr char INPUT_MODES[] =
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?2004h\x1b[?1004h";

// What the signal handlers need, prepared before they can run: they may
// only use async-signal-safe calls.
struct RestoreState {
    volatile sig_atomic_t active = 0;  // the saved modes differ from the terminal's
    volatile sig_atomic_t alternate = 0;
    volatile sig_atomic_t keyboard = 0;  // the kitty keyboard mode is pushed: its pop is in the reset
    int fd = -1;                         // the terminal whose modes change
    int out_fd = -1;                     // where the reset goes
    termios saved{};
    char reset[256] = {};
    std::size_t reset_length = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    bool handlers_installed = false;
    struct sigaction previous[8]{};
};

RestoreState g_restore;

constexpr int FATAL_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void write_raw(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Reads and drops what the terminal sends until it answers a device
// attributes query sent now, at most `most_ms`. The terminal answers in
// order: whatever it sent before it saw what was written before the query
// (the key events of the kitty keyboard mode before its pop) comes first.
// Only async-signal-safe calls, so that a signal handler may use it too.
void drop_input_until_answered(int in_fd, int out_fd, int most_ms) {
    write_raw(out_fd, "\x1b[c", 3);
    // ESC [ ? then digits and semicolons, then c.
    int state = 0;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long spent_ms = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (spent_ms >= most_ms) return;
        pollfd fd{in_fd, POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(most_ms - spent_ms));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        char buffer[256];
        const ssize_t n = ::read(in_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\x1b') state = 1;
            else if (state == 1) state = c == '[' ? 2 : 0;
            else if (state == 2) state = c == '?' ? 3 : 0;
            else if (state == 3 && ((c >= '0' && c <= '9') || c == ';')) state = 3;
            else if (state == 3 && c == 'c') return;
            else state = 0;
        }
    }
}

constexpr int MOST_AWAITED_MS = 200;

void restore_now() {
    if (g_restore.fd < 0) return;
    if (g_restore.alternate) {
        write_raw(g_restore.out_fd, g_restore.reset, g_restore.reset_length);
        // No key event sent under the keyboard mode is left for the shell.
        if (g_restore.keyboard && g_restore.active)
            drop_input_until_answered(g_restore.fd, g_restore.out_fd, MOST_AWAITED_MS);
    }
    g_restore.alternate = 0;
    if (g_restore.active) tcsetattr(g_restore.fd, TCSAFLUSH, &g_restore.saved);
    g_restore.active = 0;
}

void on_fatal_signal(int signal_number) {
    const int saved_errno = errno;
    restore_now();
    machine::unfinished_files::remove_all();
    errno = saved_errno;
    // Die of the same signal, as the program would have without us.
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

void on_resize(int) {
    const int saved_errno = errno;
    g_restore.resized = 1;
    machine::wake_signal_pipe();
    errno = saved_errno;
}

void wake() { machine::wake_signal_pipe(); }

void on_stop(int);

void install_stop_handler() {
    struct sigaction stop {};
    sigemptyset(&stop.sa_mask);
    stop.sa_handler = on_stop;
    stop.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &stop, nullptr);
}

// The terminal as it was found, then the stop the user asked for; the
// owner takes the terminal again when the process is continued.
void on_stop(int) {
    const int saved_errno = errno;
    const sig_atomic_t was_active = g_restore.active;
    const sig_atomic_t was_alternate = g_restore.alternate;
    restore_now();
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);
    // Continued.
    install_stop_handler();
    g_restore.active = was_active;
    g_restore.alternate = was_alternate;
    g_restore.continued = 1;
    wake();
    errno = saved_errno;
}

void on_continue(int) {
    const int saved_errno = errno;
    g_restore.continued = 1;
    wake();
    errno = saved_errno;
}

void restore_at_exit() { restore_now(); }

void install_handlers() {
    if (g_restore.handlers_installed) return;
    g_restore.handlers_installed = true;
    machine::signal_pipe_fd();
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_fatal_signal;
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i) {
        sigaction(FATAL_SIGNALS[i], &action, &g_restore.previous[i]);
    }
    struct sigaction winch {};
    sigemptyset(&winch.sa_mask);
    winch.sa_handler = on_resize;
    winch.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &winch, nullptr);
    struct sigaction cont {};
    sigemptyset(&cont.sa_mask);
    cont.sa_handler = on_continue;
    cont.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &cont, nullptr);
    install_stop_handler();
    std::atexit(restore_at_exit);
}

void set_reset(std::string_view extra) {
    std::size_t length = 0;
    auto add = [&](std::string_view part) {
        if (part.empty()) return;
        const std::size_t n = std::min(part.size(), sizeof g_restore.reset - length);
        std::memcpy(g_restore.reset + length, part.data(), n);
        length += n;
    };
    add(extra);
    add(BASE_RESET);
    g_restore.reset_length = length;
}

}  // namespace

std::string_view terminal_reset_sequence() { return {BASE_RESET, sizeof BASE_RESET - 1}; }

TerminalSize usable_size(TerminalSize reported, const char* columns_variable, const char* lines_variable) {
    if (reported.columns > 0 && reported.rows > 0) return reported;
    const auto number = [](const char* text) {
        if (text == nullptr) return 0;
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        return end != text && *end == '\0' && value > 0 && value <= 10000 ? static_cast<int>(value) : 0;
    };
    const int columns = number(columns_variable);
    const int rows = number(lines_variable);
    if (columns > 0 && rows > 0) return {columns, rows, 0, 0};
    return {80, 24, 0, 0};
}

std::unique_ptr<TerminalSession> TerminalSession::open(int input_fd, int output_fd, TerminalSizeSource size,
                                                       std::string& error) {
    // What isatty() would ask the kernel, asked once: its modes can be read
    // only from a terminal.
    if (tcgetattr(input_fd, &g_restore.saved) != 0) {
        error = "standard input is not a terminal";
        return nullptr;
    }
    g_restore.fd = input_fd;
    g_restore.out_fd = output_fd;
    install_handlers();
    return std::unique_ptr<TerminalSession>(new TerminalSession(input_fd, output_fd, std::move(size)));
}

TerminalSession::TerminalSession(int input_fd, int output_fd, TerminalSizeSource size)
    : in_fd_(input_fd), out_fd_(output_fd), size_source_(std::move(size)) {}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::enter_raw() {
    if (raw_) return;
    termios mode = g_restore.saved;
    mode.c_iflag &= static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    mode.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
    mode.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB));
    mode.c_cflag |= CS8;
    mode.c_oflag |= OPOST | ONLCR;
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    g_restore.active = 1;
    tcsetattr(in_fd_, TCSANOW, &mode);
    raw_ = true;
}

void TerminalSession::enter_alternate_screen(std::string_view extra_reset, std::string* out) {
    // The keyboard mode belongs to the alternate screen: popped before leaving it.
    extra_reset_ = extra_reset;
    set_reset(kitty_keyboard_ ? extra_reset_ + "\x1b[<u" : extra_reset_);
    if (alternate_) return;
    g_restore.alternate = 1;
    const std::string entry = entry_sequence();
    if (out != nullptr) {
        *out += entry;
    } else {
        write_all(entry + "\x1b[2J");
    }
    alternate_ = true;
}

std::string TerminalSession::entry_sequence() const {
    std::string entry = "\x1b[?1049h\x1b[?25l";
    entry += INPUT_MODES;
    if (kitty_keyboard_) entry += "\x1b[>11u";
    return entry;
}

void TerminalSession::reassert() {
    const bool was_raw = raw_;
    const bool was_alternate = alternate_;
    raw_ = false;
    alternate_ = false;
    if (was_raw) enter_raw();
    if (was_alternate) {
        g_restore.alternate = 1;
        write_all(entry_sequence() + "\x1b[2J");
        alternate_ = true;
    }
}

void TerminalSession::stop_process() { ::raise(SIGTSTP); }

bool TerminalSession::take_continued() {
    const bool continued = g_restore.continued != 0;
    g_restore.continued = 0;
    return continued;
}

void TerminalSession::leave_alternate_screen() {
    if (!alternate_) return;
    write_all({g_restore.reset, g_restore.reset_length});
    g_restore.alternate = 0;
    alternate_ = false;
    if (kitty_keyboard_ && raw_) drop_input_until_answered(in_fd_, out_fd_, MOST_AWAITED_MS);
    show_notice(std::exchange(held_notices_, {}));
}

void TerminalSession::push_kitty_keyboard() {
    if (kitty_keyboard_) return;
    kitty_keyboard_ = true;
    g_restore.keyboard = 1;
    if (!alternate_) return;
    write_all("\x1b[>11u");
    set_reset(extra_reset_ + "\x1b[<u");
}

void TerminalSession::show_notice(std::string_view text) {
    if (alternate_) {
        held_notices_ += text;
        return;
    }
    write_raw(STDERR_FILENO, text.data(), text.size());
}

void TerminalSession::restore(PendingInput pending) {
    leave_alternate_screen();
    if (raw_) {
        tcsetattr(in_fd_, pending == PendingInput::keep ? TCSADRAIN : TCSAFLUSH, &g_restore.saved);
        g_restore.active = 0;
        raw_ = false;
    }
}

bool TerminalSession::write_all(std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(out_fd_, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) continue;
        if (n <= 0) return false;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

TerminalSize TerminalSession::size() const {
    TerminalSize reported;
    if (size_source_) {
        reported = size_source_();
    } else {
        winsize ws{};
        if (ioctl(in_fd_, TIOCGWINSZ, &ws) == 0) reported = {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
    }
    return usable_size(reported, std::getenv("COLUMNS"), std::getenv("LINES"));
}

int TerminalSession::wake_fd() const { return machine::signal_pipe_fd(); }

bool TerminalSession::take_resized() {
    machine::drain_signal_pipe();
    const bool resized = g_restore.resized != 0;
    g_restore.resized = 0;
    return resized;
}

}  // namespace frontends
