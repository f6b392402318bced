#pragma once
// The host terminal while a front end draws on it: raw input, the alternate
// screen, and the terminal put back as it was found on every way out (normal
// return, exit(), SIGINT, SIGTERM, SIGHUP, and a crash: SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, where the handler restores with async-signal-safe
// calls and raises the signal again). One session at a time per process.

#include <cstddef>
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

class TerminalSession {
public:
    // Nullptr (and `error`) when `fd` is not a terminal.
    static std::unique_ptr<TerminalSession> open(int fd, std::string& error);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Raw input (output processing kept, so a newline still starts a line).
    void enter_raw();
    // The alternate screen with the cursor hidden; `extra_reset` is written
    // too when the terminal is put back (such as deleting images).
    void enter_alternate_screen(std::string_view extra_reset = {});
    void leave_alternate_screen();
    // The terminal as it was found: both of the above undone.
    void restore();

    bool raw() const { return raw_; }
    bool alternate() const { return alternate_; }

    bool write_all(std::string_view bytes);
    TerminalSize size() const;
    int fd() const { return fd_; }
    // Readable when a resize or a signal arrived; drain with take_resized().
    int wake_fd() const;
    bool take_resized();

private:
    explicit TerminalSession(int fd);
    int fd_ = -1;
    bool raw_ = false;
    bool alternate_ = false;
};

// The bytes that leave the alternate screen and put the modes back.
std::string_view terminal_reset_sequence();

}  // namespace frontends
