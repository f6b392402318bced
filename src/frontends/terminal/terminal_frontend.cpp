#include "frontends/terminal/terminal_frontend.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <poll.h>
#include <unistd.h>

#include "frontends/terminal/terminal_capabilities.h"
#include "frontends/terminal/terminal_cell_renderer.h"
#include "frontends/terminal/terminal_image_encoder.h"
#include "frontends/terminal/terminal_key_decoder.h"
#include "frontends/terminal/terminal_session.h"
#include "machine/clock.h"
#include "machine/graphics_services.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace frontends {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr auto FRAME_INTERVAL = std::chrono::milliseconds(16);
constexpr auto QUERY_WAIT = std::chrono::milliseconds(150);
constexpr auto TICK_PERIOD = std::chrono::duration_cast<SteadyClock::duration>(
    std::chrono::duration<double>(1.0 / machine::Clock::TICKS_PER_SECOND));
// Black on white, first in the colours every terminal has, then in the
// 256-colour palette's truer black and white where it exists.
constexpr char CELL_COLOURS[] = "\x1b[0;30;47m\x1b[38;5;16;48;5;231m";

// Sends the queries and collects the answers until the device attributes
// answer ends them or the wait runs out.
std::string ask_terminal(TerminalSession& session, const std::string& queries) {
    std::string answers;
    session.enter_raw();
    if (!session.write_all(queries)) return answers;
    const SteadyClock::time_point give_up = SteadyClock::now() + QUERY_WAIT;
    while (!parse_query_answers(answers).device_attributes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - SteadyClock::now());
        if (left.count() <= 0) break;
        pollfd fd{session.fd(), POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(session.fd(), buffer, sizeof buffer);
        if (n > 0) answers.append(buffer, static_cast<std::size_t>(n));
    }
    return answers;
}

class TerminalFrontend : public machine::Frontend {
public:
    TerminalFrontend(std::unique_ptr<TerminalSession> session, DrawMethod method, bool in_tmux)
        : session_(std::move(session)), method_(method), in_tmux_(in_tmux) {}

    ~TerminalFrontend() override { session_->restore(); }

    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind kind) override {
        if (!session_->raw()) session_->enter_raw();
        if (kind == machine::PollKind::status_byte) {
            wait_for_input(machine, std::chrono::milliseconds(0));
            return machine::PollAnswer::go_on;
        }
        if (dirty_) draw(machine);
        if (!machine.keyboard().empty()) return machine::PollAnswer::go_on;
        wait_for_input(machine, time_until_next_tick(machine));
        return machine::PollAnswer::go_on;
    }

    bool virtual_time() const override { return false; }

    void on_screen_changed(machine::Machine& machine) override {
        const std::uint8_t mode = machine.graphics().mode();
        if (mode != machine::GFX_MODE_GRAPHICS) {
            // Text mode: what the program writes goes to the terminal's own screen.
            if (session_->alternate()) session_->leave_alternate_screen();
            dirty_ = false;
            return;
        }
        mark_dirty();
        // The picture shows when the program next waits; only long drawing
        // work shows its progress, a frame an interval.
        if (SteadyClock::now() - dirty_since_ >= FRAME_INTERVAL) draw(machine);
    }

    std::uint64_t frames_sent() const { return frames_sent_; }

    void on_text_output(machine::Machine& machine, const char*, unsigned long) override {
        // Written over the picture: paint it all again.
        if (machine.graphics().mode() == machine::GFX_MODE_GRAPHICS && session_->alternate()) invalidate();
    }

    void suspend() override {
        suspended_alternate_ = session_->alternate();
        session_->restore();
    }

    void resume() override {
        session_->enter_raw();
        if (suspended_alternate_) invalidate();
    }

private:
    void mark_dirty() {
        if (!dirty_) dirty_since_ = SteadyClock::now();
        dirty_ = true;
    }

    void invalidate() {
        if (renderer_) renderer_->invalidate();
        if (images_) images_->invalidate();
        shown_change_count_.reset();
        mark_dirty();
    }

    std::string reset_extra() const {
        return method_ == DrawMethod::kitty ? kitty_delete_all(in_tmux_) : std::string();
    }

    void draw(machine::Machine& machine) {
        dirty_ = false;
        if (!session_->alternate()) {
            session_->enter_raw();
            session_->enter_alternate_screen(reset_extra());
            invalidate();
            dirty_ = false;
        }
        const TerminalSize size = session_->size();
        if (size.columns != size_.columns || size.rows != size_.rows || size.width_px != size_.width_px) {
            size_ = size;
            layout();
        }
        const machine::Screen& screen = machine.graphics().screen();
        if (too_small_) return;
        if (shown_change_count_ == screen.change_count()) return;
        std::string frame = "\x1b[?2026h";
        if (images_) {
            frame += "\x1b[0m";
            images_->render(screen.data(), frame);
        } else if (method_ == DrawMethod::kitty) {
            frame += "\x1b[0m\x1b[1;1H";
            frame += encode_kitty(screen.data(), kitty_placement());
        } else {
            const std::size_t start = frame.size();
            frame += CELL_COLOURS;
            const std::size_t colours = frame.size();
            renderer_->render(screen.data(), frame);
            if (frame.size() == colours) frame.resize(start);
        }
        frame += "\x1b[?2026l";
        shown_change_count_ = screen.change_count();
        if (frame.size() > 16) {
            session_->write_all(frame);
            ++frames_sent_;
        }
    }

    int image_scale() const {
        if (size_.width_px <= 0 || size_.height_px <= 0) return 1;
        return std::max(1, std::min(size_.width_px / machine::Screen::WIDTH, size_.height_px / machine::Screen::HEIGHT));
    }

    KittyPlacement kitty_placement() const {
        KittyPlacement placement;
        placement.through_tmux = in_tmux_;
        if (size_.width_px > 0 && size_.height_px > 0 && size_.columns > 0 && size_.rows > 0) {
            const int scale = image_scale();
            const int cell_w = std::max(1, size_.width_px / size_.columns);
            const int cell_h = std::max(1, size_.height_px / size_.rows);
            placement.columns = std::min(size_.columns, (machine::Screen::WIDTH * scale + cell_w - 1) / cell_w);
            placement.rows = std::min(size_.rows, (machine::Screen::HEIGHT * scale + cell_h - 1) / cell_h);
        }
        return placement;
    }

    void layout() {
        shown_change_count_.reset();
        too_small_ = false;
        std::string clear = "\x1b[0m\x1b[2J";
        if (method_ == DrawMethod::kitty || method_ == DrawMethod::sixel) {
            images_.reset();
            const bool cells_known = size_.width_px > 0 && size_.height_px > 0 && size_.columns > 0 && size_.rows > 0;
            // Sixel images are drawn at their own size anyway; a kitty picture
            // of unknown cells is stretched over the screen instead.
            if (cells_known || method_ == DrawMethod::sixel) {
                const int cell_w = cells_known ? size_.width_px / size_.columns : 0;
                const int cell_h = cells_known ? size_.height_px / size_.rows : 0;
                images_ = std::make_unique<ImageUpdater>(
                    method_ == DrawMethod::kitty ? ImageMethod::kitty : ImageMethod::sixel, image_scale(), cell_w,
                    cell_h, in_tmux_);
            }
            session_->write_all(clear);
            return;
        }
        const CellMethod cells = method_ == DrawMethod::sextant ? CellMethod::sextant : CellMethod::braille;
        for (int scale : {1, 2}) {
            const CellGeometry g = cell_geometry(cells, scale);
            if (g.columns <= size_.columns && g.rows <= size_.rows) {
                renderer_ = std::make_unique<CellRenderer>(cells, scale);
                renderer_->set_origin((size_.rows - g.rows) / 2 + 1, (size_.columns - g.columns) / 2 + 1);
                session_->write_all(clear);
                return;
            }
        }
        too_small_ = true;
        renderer_.reset();
        const CellGeometry full = cell_geometry(cells, 1);
        const CellGeometry half = cell_geometry(cells, 2);
        char message[320];
        std::snprintf(message, sizeof message,
                      "\x1b[1;1HQuolex needs a terminal of at least %d x %d characters for %s (%d x %d at half size);"
                      " this one is %d x %d.\nEnlarge it or make the font smaller.",
                      full.columns, full.rows, cells == CellMethod::sextant ? "sextants" : "braille", half.columns,
                      half.rows, size_.columns, size_.rows);
        session_->write_all(clear + message);
    }

    SteadyClock::duration time_until_next_tick(machine::Machine& machine) {
        const machine::Clock& clock = machine.clock();
        const SteadyClock::duration wait = clock.time_until_next_tick();
        if (wait == SteadyClock::duration::zero()) {
            // A tick due goes to the program at once; but when nobody
            // delivers it (no program runs), waiting goes on as usual.
            if (clock.delivered_ticks() != delivered_when_due_) {
                delivered_when_due_ = clock.delivered_ticks();
                return wait;
            }
            return TICK_PERIOD;
        }
        return std::min<SteadyClock::duration>(wait, TICK_PERIOD);
    }

    void wait_for_input(machine::Machine& machine, SteadyClock::duration wait) {
        if (std::optional<SteadyClock::time_point> deadline = decoder_.deadline()) {
            wait = std::min(wait, std::max<SteadyClock::duration>(*deadline - SteadyClock::now(), {}));
        }
        if (dirty_) wait = std::min<SteadyClock::duration>(wait, FRAME_INTERVAL);
        pollfd fds[2] = {{session_->fd(), POLLIN, 0}, {session_->wake_fd(), POLLIN, 0}};
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
        const int ready = ::poll(fds, session_->wake_fd() >= 0 ? 2 : 1, static_cast<int>(ms));
        const SteadyClock::time_point now = SteadyClock::now();
        if (session_->take_resized()) {
            size_ = {};
            invalidate();
        }
        if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
            std::uint8_t buffer[256];
            const ssize_t n = ::read(session_->fd(), buffer, sizeof buffer);
            if (n > 0) push(machine, decoder_.feed(buffer, static_cast<std::size_t>(n), now));
        }
        push(machine, decoder_.flush_timeout(now));
        if (dirty_ && machine.graphics().mode() == machine::GFX_MODE_GRAPHICS) draw(machine);
    }

    static void push(machine::Machine& machine, const std::vector<std::uint16_t>& keys) {
        for (std::uint16_t key : keys) machine.keyboard().push(key);
    }

    std::unique_ptr<TerminalSession> session_;
    DrawMethod method_;
    bool in_tmux_ = false;
    TerminalKeyDecoder decoder_;
    std::unique_ptr<CellRenderer> renderer_;
    TerminalSize size_{};
    bool too_small_ = false;
    bool dirty_ = false;
    bool suspended_alternate_ = false;
    std::optional<std::uint64_t> shown_change_count_;
    std::unique_ptr<ImageUpdater> images_;
    SteadyClock::time_point dirty_since_{};
    std::uint64_t frames_sent_ = 0;
    std::uint64_t delivered_when_due_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace

bool terminal_display_available() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

TerminalFrontendResult make_terminal_frontend() {
    TerminalFrontendResult result;
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.error = "--display terminal: no terminal to draw on";
        return result;
    }
    std::string error;
    std::unique_ptr<TerminalSession> session = TerminalSession::open(fd, error);
    if (!session) {
        ::close(fd);
        result.error = "--display terminal: " + error;
        return result;
    }
    const EnvironmentVerdict verdict = judge_environment([](const char* name) { return std::getenv(name); });
    QueryAnswers answers;
    if (!verdict.method) answers = parse_query_answers(ask_terminal(*session, capability_queries(verdict)));
    session->restore();
    const DrawMethod method = choose_method(verdict, answers);
    result.frontend = std::make_unique<TerminalFrontend>(std::move(session), method, verdict.in_tmux);
    return result;
}

}  // namespace frontends
