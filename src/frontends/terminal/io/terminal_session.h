#pragma once
// The host terminal while a front end draws on it: raw input, the alternate
// screen, and the terminal put back as it was found on every way out (normal
// return, exit(), SIGINT, SIGTERM, SIGHUP, and a crash: SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, where the handler restores with async-signal-safe
// calls and raises the signal again). A stop (SIGTSTP) puts the terminal back
// before the process stops; after SIGCONT the owner takes it again
// (take_continued(), reassert()). On each of these ways out, under the kitty
// keyboard mode, the key events the terminal sent before it saw the mode
// popped are read and dropped, so none reaches the shell. One session at a
// time per process.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace frontends {

struct TerminalSize {
    int columns = 0;
    int rows = 0;
    int width_px = 0;  // 0 when the terminal does not say
    int height_px = 0;
};

// The size a terminal reports; 0 x 0 (or an error) when it reports none.
using TerminalSizeSource = std::function<TerminalSize()>;

// A usable size: the one reported, else $COLUMNS and $LINES, else 80 x 24.
TerminalSize usable_size(TerminalSize reported, const char* columns_variable, const char* lines_variable);

class TerminalSession {
public:
    // Keys come from `input_fd` (a terminal, whose modes are changed) and
    // the picture goes to `output_fd`; the size from `size`, or when that is
    // empty from the input terminal. Nullptr (and `error`) when `input_fd` is
    // not a terminal.
    static std::unique_ptr<TerminalSession> open(int input_fd, int output_fd, TerminalSizeSource size,
                                                 std::string& error);
    static std::unique_ptr<TerminalSession> open(int fd, std::string& error) { return open(fd, fd, {}, error); }
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Raw input (output processing kept, so a newline still starts a line).
    void enter_raw();
    // The alternate screen with the cursor hidden; `extra_reset` is written
    // too when the terminal is put back (such as deleting images).
    // With `out`, the bytes are appended there for the caller to send (with
    // what follows them, in one write).
    void enter_alternate_screen(std::string_view extra_reset = {}, std::string* out = nullptr);
    // Under the kitty keyboard mode (popped on the way) the key events the
    // terminal sent before it saw the pop are read and dropped, so that no
    // release reaches whoever reads the terminal next.
    void leave_alternate_screen();
    // The terminal as it was found: both of the above undone. Input not yet
    // read is dropped on the way out (so that late replies never reach the
    // shell), or kept for whoever reads next.
    enum class PendingInput { discard, keep };
    void restore(PendingInput pending = PendingInput::discard);

    bool raw() const { return raw_; }
    bool alternate() const { return alternate_; }

    bool write_all(std::string_view bytes);
    // Never 0 x 0 (see usable_size).
    TerminalSize size() const;
    int fd() const { return in_fd_; }
    int output_fd() const { return out_fd_; }
    // Readable when a resize or a signal arrived; drain with take_resized().
    int wake_fd() const;
    bool take_resized();
    // True once after the process was continued from a stop.
    bool take_continued();
    // Puts back the modes this session had set (raw input, the alternate
    // screen), after something else had the terminal.
    void reassert();
    // Stops the process as Ctrl-Z does in a cooked terminal: the terminal
    // is put back first; on return (after SIGCONT) take_continued() is true.
    void stop_process();
    // The kitty keyboard protocol: sent when entering the alternate screen
    // (at once when it is shown) and undone on every way out.
    void push_kitty_keyboard();
    // Text for standard error: now, or while the alternate screen is shown
    // (and would hide it) as soon as the terminal's own screen is back.
    void show_notice(std::string_view text);

private:
    TerminalSession(int input_fd, int output_fd, TerminalSizeSource size);
    // Entering the alternate screen, with the input modes the session wants.
    std::string entry_sequence() const;
    int in_fd_ = -1;
    int out_fd_ = -1;
    TerminalSizeSource size_source_;
    bool kitty_keyboard_ = false;
    std::string extra_reset_;
    bool raw_ = false;
    bool alternate_ = false;
    std::string held_notices_;
};

// The bytes that leave the alternate screen and put the modes back.
std::string_view terminal_reset_sequence();

}  // namespace frontends
