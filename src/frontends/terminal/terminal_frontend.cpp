#include "frontends/terminal/terminal_frontend.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <unistd.h>
#include <utility>

#include "frontends/kit/key_mapping.h"
#include "frontends/terminal/io/terminal_input_decoder.h"
#include "frontends/terminal/painters/cell_painter.h"
#include "frontends/terminal/painters/image_painter.h"
#include "frontends/terminal/text/text_painter.h"
#include "machine/clock.h"
#include "machine/graphics_services.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace frontends {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How long a terminal may take to answer the queries before an Esc is the
// Esc key at once again (every terminal answers the device attributes).
constexpr auto REPLY_DUE = std::chrono::seconds(2);

// Ctrl with `key`, as the palmtop reads it: Shift with them changes nothing,
// Alt makes it another key.
bool is_ctrl(const TerminalKey& pressed, HostKey key) {
    return pressed.key == key && pressed.modifiers.ctrl && !pressed.modifiers.alt;
}

}  // namespace

bool terminal_display_available() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

std::unique_ptr<TerminalFrontend> TerminalFrontend::open(const TerminalSetup& setup, std::string& error) {
    int in_fd = setup.input_fd;
    int out_fd = setup.output_fd;
    bool own_fd = false;
    if (in_fd < 0) {
        in_fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (in_fd < 0) {
            error = "--display terminal: no terminal to draw on";
            return nullptr;
        }
        own_fd = true;
        if (out_fd < 0) out_fd = in_fd;
    }
    if (out_fd < 0) out_fd = in_fd;
    std::string session_error;
    std::unique_ptr<TerminalSession> session = TerminalSession::open(in_fd, out_fd, setup.size, session_error);
    if (!session) {
        if (own_fd) ::close(in_fd);
        error = "--display terminal: " + session_error;
        return nullptr;
    }
    const EnvironmentLookup getenv = setup.getenv ? setup.getenv : [](const char* name) { return std::getenv(name); };
    // Raw input from now, so that keys typed early are kept and the
    // replies are not echoed.
    const EnvironmentVerdict verdict = judge_environment(getenv, setup.method);
    session->enter_raw();
    std::string colours;
    if (setup.palette) colours = palette_colours(*setup.palette, colour_depth(getenv("COLORTERM")));
    return std::unique_ptr<TerminalFrontend>(
        new TerminalFrontend(std::move(session), verdict, setup.query_wait, own_fd, std::move(colours)));
}

void TerminalFrontend::send_queries(std::string& frame) {
    frame.insert(0, probe_.take_queries(SteadyClock::now()));
    // An Esc that comes before the answers may be their start.
    decoder_->expect_reply_until(SteadyClock::now() + REPLY_DUE);
}

TerminalFrontend::TerminalFrontend(std::unique_ptr<TerminalSession> session, const EnvironmentVerdict& verdict,
                                   std::chrono::milliseconds query_wait, bool own_fd, std::string colours)
    : session_(std::move(session)),
      probe_(verdict, query_wait),
      method_(verdict.cell_method),
      colours_(std::move(colours)),
      own_fd_(own_fd),
      decoder_(std::make_unique<TerminalInputDecoder>()) {}

void TerminalFrontend::finish_queries() {
    // The answers still on their way are read here, so that none is left
    // for whoever reads the terminal next; keys typed meanwhile wait for the
    // next read of keys.
    while (probe_.awaiting()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(probe_.answers_due() - SteadyClock::now());
        if (left.count() <= 0) break;
        pollfd fd{session_->fd(), POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        std::uint8_t buffer[512];
        const ssize_t n = ::read(session_->fd(), buffer, sizeof buffer);
        if (n <= 0) break;
        for (TerminalEvent& event : decoder_->feed(buffer, static_cast<std::size_t>(n), SteadyClock::now())) {
            if (const TerminalReply* reply = std::get_if<TerminalReply>(&event)) {
                if (probe_.take(*reply)) take_answers();
            } else {
                early_keys_.push_back(std::move(event));
            }
        }
    }
    if (!probe_.awaiting()) return;
    probe_.settle();
    take_answers();
}

void TerminalFrontend::take_answers() {
    decoder_->expect_reply_until({});
    if (probe_.kitty_keyboard()) session_->push_kitty_keyboard();
    // The picture drawn before the answers came is painted again, once,
    // when they change how it is best drawn.
    if (laid_out_ && probe_.method_for(size_) != method_) invalidate();
}

TerminalFrontend::~TerminalFrontend() {
    if (probe_.awaiting()) finish_queries();
    const int fd = session_->fd();
    session_->restore();
    session_.reset();
    if (own_fd_) ::close(fd);
}

machine::PollAnswer TerminalFrontend::on_poll(machine::Machine& machine, machine::PollKind kind) {
    if (!session_->raw()) session_->enter_raw();
    if (kind == machine::PollKind::status_byte) {
        // A look at the status byte waits for nothing: the picture shows when
        // the program next waits for a key (or once a frame's time has passed),
        // so a screen it is about to leave is never sent.
        if (!wait_for_input(machine, std::chrono::milliseconds(0), DrawWhenDirty::after_a_frame)) {
            return machine::PollAnswer::quit;
        }
        // But while Ctrl or Alt is held, a program looks at it again and
        // again until they are let go: each look then waits as a key read does.
        const bool held = (machine.keyboard().status() & (machine::STATUS_CTRL | machine::STATUS_ALT)) != 0;
        if (held && !wait_for_input(machine, tick_wait_.next(machine.clock()), DrawWhenDirty::after_a_frame)) {
            return machine::PollAnswer::quit;
        }
        return machine::PollAnswer::go_on;
    }
    if (pacer_.pending()) draw(machine);
    if (!machine.keyboard().empty()) return machine::PollAnswer::go_on;
    if (!wait_for_input(machine, tick_wait_.next(machine.clock()))) return machine::PollAnswer::quit;
    return machine::PollAnswer::go_on;
}

void TerminalFrontend::on_screen_changed(machine::Machine& machine) {
    if (machine.graphics().mode() != machine::GFX_MODE_GRAPHICS) {
        // Text mode: what the program writes goes to the terminal's own screen.
        if (session_->alternate()) session_->leave_alternate_screen();
        main_screen_shown_ = false;
        pacer_.shown();
        return;
    }
    mark_dirty();
    // The picture shows when the program next waits; only long drawing
    // work shows its progress, a frame an interval.
    if (pacer_.due(SteadyClock::now())) draw(machine);
}

void TerminalFrontend::on_text_output(machine::Machine& machine, const char*, unsigned long) {
    // Written over the picture: paint it all again.
    if (machine.graphics().mode() == machine::GFX_MODE_GRAPHICS && session_->alternate()) invalidate();
}

void TerminalFrontend::suspend() {
    suspended_alternate_ = session_->alternate();
    session_->restore();
}

void TerminalFrontend::resume() {
    session_->enter_raw();
    if (suspended_alternate_) invalidate();
}

machine::HostRun TerminalFrontend::run_host_program(machine::Machine&, const machine::HostCommand& command) {
    // Late replies are ours, not the program's.
    if (probe_.awaiting()) finish_queries();
    const bool menu_was_shown = session_->alternate() || main_screen_shown_;
    main_screen_shown_ = false;
    session_->restore(TerminalSession::PendingInput::keep);
    const machine::HostRun run = machine::run_host_command(command);
    // Stops and resizes meanwhile were the program's; half a key sequence
    // typed at it is not ours either.
    session_->take_continued();
    session_->take_resized();
    decoder_ = std::make_unique<TerminalInputDecoder>();
    session_->enter_raw();
    if (menu_was_shown) invalidate();
    return run;
}

void TerminalFrontend::show_notice(const std::string& text) { session_->show_notice(text); }

void TerminalFrontend::mark_dirty() { pacer_.changed(SteadyClock::now()); }

void TerminalFrontend::invalidate() {
    laid_out_ = false;
    if (painter_ != nullptr) painter_->forget();
    mark_dirty();
}

void TerminalFrontend::draw(machine::Machine& machine) {
    pacer_.shown();
    if (main_screen_shown_) return;
    // The queries, entering the alternate screen, clearing it and the first
    // frame go in one write.
    std::string frame;
    if (!probe_.queries_sent()) send_queries(frame);
    const TerminalSize size = session_->size();
    const DrawMethod method = probe_.method_for(size);
    if (!session_->alternate()) {
        session_->enter_raw();
        session_->enter_alternate_screen({}, &frame);
        laid_out_ = false;
    }
    if (!laid_out_ || method != method_ || size.columns != size_.columns || size.rows != size_.rows ||
        size.width_px != size_.width_px || size.height_px != size_.height_px) {
        lay_out(method, size, frame);
    }
    const std::size_t before_frame = frame.size();
    frame += "\x1b[?2026h";
    const std::size_t start = frame.size();
    painter_->paint(machine.graphics(), frame);
    if (frame.size() == start) {
        frame.resize(before_frame);
        if (!frame.empty()) session_->write_all(frame);
        return;
    }
    frame += "\x1b[?2026l";
    session_->write_all(frame);
    ++frames_sent_;
}

void TerminalFrontend::lay_out(DrawMethod method, const TerminalSize& size, std::string& frame) {
    if (painter_ != nullptr && method != method_) frame += painter_->removal();
    method_ = method;
    size_ = size;
    laid_out_ = true;
    painter_ = &painter_for(method);
    painter_->lay_out({method, size, probe_.pixels_of(size)}, frame);
    // Leaving the alternate screen takes the picture off too.
    session_->enter_alternate_screen(painter_->removal());
}

TerminalPainter& TerminalFrontend::painter_for(DrawMethod method) {
    switch (method) {
        case DrawMethod::kitty:
        case DrawMethod::sixel:
            if (!images_) images_ = std::make_unique<ImagePainter>(probe_.in_tmux());
            return *images_;
        case DrawMethod::sextant:
        case DrawMethod::braille:
            if (!cells_) cells_ = std::make_unique<CellPainter>(colours_);
            return *cells_;
        case DrawMethod::text:
        case DrawMethod::ascii: break;
    }
    if (!text_) text_ = std::make_unique<TextPainter>(colours_);
    return *text_;
}

bool TerminalFrontend::wait_for_input(machine::Machine& machine, SteadyClock::duration wait, DrawWhenDirty when) {
    if (std::optional<SteadyClock::time_point> deadline = decoder_->deadline()) {
        wait = std::min(wait, std::max<SteadyClock::duration>(*deadline - SteadyClock::now(), {}));
    }
    wait = pacer_.bound_wait(wait);
    pollfd fds[2] = {{session_->fd(), POLLIN, 0}, {session_->wake_fd(), POLLIN, 0}};
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    const int ready = ::poll(fds, session_->wake_fd() >= 0 ? 2 : 1, early_keys_.empty() ? static_cast<int>(ms) : 0);
    const SteadyClock::time_point now = SteadyClock::now();
    if (!early_keys_.empty() && !take_events(machine, std::exchange(early_keys_, {}))) return false;
    if (session_->take_resized()) invalidate();
    if (session_->take_continued()) take_terminal_back();
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
        std::uint8_t buffer[256];
        const ssize_t n = ::read(session_->fd(), buffer, sizeof buffer);
        if (n > 0 && !take_events(machine, decoder_->feed(buffer, static_cast<std::size_t>(n), now))) return false;
    }
    if (!take_events(machine, decoder_->flush_timeout(now))) return false;
    if (probe_.kitty_keyboard() && session_->alternate()) {
        decoder_->held().show_on(machine.keyboard());
    }
    const bool due = when == DrawWhenDirty::now ? pacer_.pending() : pacer_.due(SteadyClock::now());
    if (due && machine.graphics().mode() == machine::GFX_MODE_GRAPHICS) draw(machine);
    return true;
}

bool TerminalFrontend::take_events(machine::Machine& machine, const std::vector<TerminalEvent>& events) {
    const bool graphics = machine.graphics().mode() == machine::GFX_MODE_GRAPHICS;
    for (const TerminalEvent& event : events) {
        if (const TerminalReply* reply = std::get_if<TerminalReply>(&event)) {
            if (probe_.take(*reply)) take_answers();
            continue;
        }
        const TerminalKey& key = std::get<TerminalKey>(event);
        if (is_ctrl(key, HostKey::z)) {
            stop_and_continue();
            continue;
        }
        if (main_screen_shown_) {
            // Any key brings the menu back; none is the program's.
            toggle_main_screen();
            continue;
        }
        if (graphics && too_small()) {
            // Nothing reaches the program unseen.
            if (is_ctrl(key, HostKey::c)) return false;
            continue;
        }
        if (graphics && is_ctrl(key, HostKey::o)) {
            toggle_main_screen();
            continue;
        }
        if (const std::optional<std::uint16_t> code = key_code_for(key.key, key.modifiers)) {
            machine.keyboard().push(*code);
        }
    }
    return true;
}

void TerminalFrontend::toggle_main_screen() {
    if (!main_screen_shown_) {
        main_screen_shown_ = true;
        session_->leave_alternate_screen();
        return;
    }
    main_screen_shown_ = false;
    invalidate();
}

void TerminalFrontend::stop_and_continue() {
    // The stop handler puts the terminal back, stops, and on SIGCONT marks
    // the session continued; the terminal is taken back just below.
    session_->stop_process();
    if (session_->take_continued()) take_terminal_back();
}

void TerminalFrontend::take_terminal_back() {
    session_->take_resized();
    session_->reassert();
    // The screen was someone else's meanwhile: all of it again.
    invalidate();
}

}  // namespace frontends
