// The window runs a host program on its console: a pseudo-terminal of its
// own (its own session, TERM=xterm-256color, 80 x 25), read and drawn while
// the window keeps handling its events, in one poll over the terminal, the
// display connection, the signals that end Quolex and the child's exit.
// A program with a window of its own (DOSBox) is waited for the same way,
// without the terminal.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "frontends/window/console_keys.h"
#include "frontends/window/pseudo_terminal.h"
#include "frontends/window/window_event_fd.h"
#include "frontends/window/window_frontend.h"
#include "machine/host/host_child.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace frontends {

namespace {

// Where the display's connection can be polled, the wait still ends this
// often (a title-bar note to take down); where it cannot (SDL's dummy
// driver), SDL's events are looked at this often.
constexpr int POLL_BOUND_MS = 100;
constexpr int EVENT_LOOK_MS = 10;
// Output is read and taken by the console a chunk at a time until a
// round's work is done: some sequences cost libvterm a whole screen's
// cells a few bytes (ESC # 8), so the bound is of time as well as of bytes,
// and the window's events and the signals that end Quolex are looked at
// between rounds whatever a program writes.
constexpr std::size_t READ_CHUNK = 4096;
constexpr std::size_t MAX_READ_PER_ROUND = 256 * 1024;
constexpr auto MAX_WORK_PER_ROUND = std::chrono::milliseconds(20);

enum class ReadEnd : std::uint8_t { more_later, closed };

// Everything the program has written so far onto the console.
ReadEnd read_output(int master, VtermConsole& console, bool& got_any) {
    char buffer[READ_CHUNK];
    std::size_t total = 0;
    const auto give_up = std::chrono::steady_clock::now() + MAX_WORK_PER_ROUND;
    while (total < MAX_READ_PER_ROUND && std::chrono::steady_clock::now() < give_up) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            console.write_terminal(buffer, static_cast<std::size_t>(n));
            total += static_cast<std::size_t>(n);
            got_any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return ReadEnd::more_later;
        return ReadEnd::closed;  // EIO: nobody holds the terminal any more
    }
    return ReadEnd::more_later;
}

}  // namespace

machine::HostRun WindowFrontend::run_host_program(machine::Machine& machine, const machine::HostCommand& command) {
    if (quit_) return machine::HostRun{machine::HOST_NOT_STARTED, true};
    std::string error;
    PseudoTerminal pty = PseudoTerminal::open(VtermConsole::COLUMNS, VtermConsole::ROWS, error);
    if (pty.master() < 0) {
        const std::string line = "quolex: " + error + "\r\n";
        console_.write_terminal(line.data(), line.size());
        return machine::HostRun{};
    }
    machine::ChildSetup setup;
    setup.stdio_fd = pty.slave();
    setup.new_session = true;
    setup.environment = {"TERM=xterm-256color", "COLUMNS=80", "LINES=25"};

    machine::HostWaitSignals signals;
    std::optional<machine::HostChild> child = machine::HostChild::start(command, setup);
    pty.close_slave();
    if (!child) return machine::HostRun{};

    program_running_ = true;
    console_view_ = false;
    set_base_title(std::string(WINDOW_TITLE) + " - " + command.program.filename().string());
    redraw_needed_ = true;
    if (settings_.keys_by_position) SDL_StartTextInput();

    const int display_fd = window_event_fd(window_);
    bool ended_by_user = false;
    bool output_open = true;
    while (true) {
        if (signals.ending_signal() != 0) {
            ended_by_user = true;
            break;
        }
        process_events(machine);
        if (quit_) {
            ended_by_user = true;
            break;
        }
        pty.write_all(console_.take_input());
        bool got_output = false;
        if (output_open && read_output(pty.master(), console_, got_output) == ReadEnd::closed) output_open = false;
        if (got_output) {
            mark_dirty();
            if (picture_watch_) picture_watch_(machine, false);
        }
        if (child->check(false) == machine::HostChild::State::ended) {
            if (output_open) read_output(pty.master(), console_, got_output);
            break;
        }
        if (redraw_needed_) present(machine);
        else present_if_due(machine);
        // SDL has read everything the display sent (process_events), so the
        // connection is readable again only for news.
        pollfd fds[4] = {{signals.fd(), POLLIN, 0},
                         {child->exit_fd(), POLLIN, 0},
                         {output_open ? pty.master() : -1, POLLIN, 0},
                         {display_fd, POLLIN, 0}};
        const bool pidfd = child->exit_fd() >= 0;
        poll(fds, 4, display_fd >= 0 && pidfd ? POLL_BOUND_MS : EVENT_LOOK_MS);
        signals.drain();
    }

    int status = 0;
    if (ended_by_user) {
        quit_ = true;
        status = child->hang_up();
    } else {
        status = child->status();
    }
    // The program's last screen, as it stood when it ended.
    if (picture_watch_) picture_watch_(machine, true);
    end_program_view(machine);
    return machine::HostRun{status, ended_by_user};
}

machine::DosWindow WindowFrontend::dos_window() const {
    // Under SDL's dummy driver (a window nobody sees) DOSBox's is no more seen.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::string_view(driver) == "dummy") return machine::DosWindow::dummy;
    return machine::DosWindow::desktop;
}

machine::HostRun WindowFrontend::run_windowed_program(machine::Machine& machine, const machine::HostCommand& command,
                                                      const machine::ChildSetup& setup) {
    if (quit_) return machine::HostRun{machine::HOST_NOT_STARTED, true};
    machine::HostWaitSignals signals;
    std::optional<machine::HostChild> child = machine::HostChild::start(command, setup);
    if (!child) return machine::HostRun{};

    // The program shows in its own window; this one keeps its console,
    // which says what runs, and keeps answering the desktop.
    program_running_ = true;
    set_base_title(std::string(WINDOW_TITLE) + " - " + command.program.filename().string());
    redraw_needed_ = true;
    const int display_fd = window_event_fd(window_);
    bool ended_by_user = false;
    while (true) {
        process_events(machine);
        if (signals.ending_signal() != 0 || quit_) {
            ended_by_user = true;
            break;
        }
        if (child->check(false) == machine::HostChild::State::ended) break;
        if (redraw_needed_) present(machine);
        else present_if_due(machine);
        pollfd fds[3] = {{signals.fd(), POLLIN, 0}, {child->exit_fd(), POLLIN, 0}, {display_fd, POLLIN, 0}};
        poll(fds, 3, display_fd >= 0 && child->exit_fd() >= 0 ? POLL_BOUND_MS : EVENT_LOOK_MS);
        signals.drain();
    }
    int status = child->status();
    if (ended_by_user) {
        quit_ = true;
        status = child->hang_up();
    }
    // What was typed at the console meanwhile was meant for the other window.
    static_cast<void>(console_.take_input());
    end_program_view(machine);
    return machine::HostRun{status, ended_by_user};
}

void WindowFrontend::end_program_view(machine::Machine& machine) {
    program_running_ = false;
    set_base_title(WINDOW_TITLE);
    if (settings_.keys_by_position) SDL_StopTextInput();
    // Keys typed while the program ran were the program's, never the menu's.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    machine.keyboard().clear();
    mark_dirty();
    present(machine);
}

}  // namespace frontends
