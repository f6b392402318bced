#pragma once
// The front end that shows the palmtop's screen in the host terminal and
// reads its keys (see docs/KEYS.md). In graphics mode it draws on the
// alternate screen: with images (kitty, sixel) where the terminal has them
// and the screen fits its pixels at a whole scale, else as text (80 x 25
// cells, the program's text as characters), or with sextant or braille cells
// when chosen. The first picture never waits for the terminal's answers: it
// goes out with the queries, in the method the environment suggests, and is
// painted once more when the answers show an image method that serves; in text mode it leaves the alternate
// screen, so what the program writes to standard output stays on the
// terminal. Time is real; waiting for a key sleeps in poll() until a key
// comes or the next timer tick falls due.
//
// Keys that are the front end's own, never the program's: Ctrl-Z stops
// Quolex (the terminal put back first; `fg` brings the menu back whole), and
// Ctrl-O, while the menu is shown, shows the terminal's main screen (the
// output of launched commands) until the next key. A terminal too small for
// the method shows what it needs instead, and no key reaches the program
// meanwhile; Ctrl-C there ends Quolex.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frontends/kit/command_frontend.h"
#include "frontends/kit/frame_pacer.h"
#include "frontends/kit/tick_wait.h"
#include "frontends/terminal/io/capability_probe.h"
#include "frontends/terminal/io/terminal_capabilities.h"
#include "frontends/terminal/io/terminal_input_decoder.h"
#include "frontends/terminal/io/terminal_session.h"
#include "frontends/terminal/painters/picture_size.h"
#include "frontends/terminal/painters/terminal_painter.h"
#include "frontends/terminal/painters/terminal_palette.h"

namespace frontends {


struct TerminalSetup {
    int input_fd = -1;                          // the terminal keys come from; -1: the controlling terminal (/dev/tty)
    int output_fd = -1;                         // where the picture goes; -1: the same as input_fd
    TerminalSizeSource size;                    // empty: the size the input terminal reports
    EnvironmentLookup getenv;                   // empty: the process's environment
    std::optional<DrawMethod> method;           // --terminal-method; empty: auto
    std::chrono::milliseconds query_wait{150};  // how long the terminal may take to answer
    std::optional<TerminalPalette> palette;     // --palette; empty: the terminal's own colours
};

class TerminalFrontend : public CommandFrontend {
public:
    // Nullptr and `error` when there is no terminal to draw on. The terminal
    // is first changed when the program sets graphics mode, and put back
    // when the front end is destroyed.
    static std::unique_ptr<TerminalFrontend> open(const TerminalSetup& setup, std::string& error);
    ~TerminalFrontend() override;
    TerminalFrontend(const TerminalFrontend&) = delete;
    TerminalFrontend& operator=(const TerminalFrontend&) = delete;

    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind kind) override;
    bool virtual_time() const override { return false; }
    void on_screen_changed(machine::Machine& machine) override;
    void on_text_output(machine::Machine& machine, const char* text, unsigned long length) override;
    void suspend() override;
    void resume() override;
    // The program gets the terminal as a shell's foreground job does: the
    // main screen, cooked mode, the foreground process group, and Ctrl-Z
    // stopping Quolex with it; afterwards the menu takes the terminal back.
    machine::HostRun run_host_program(machine::Machine& machine, const machine::HostCommand& command) override;
    void show_notice(const std::string& text) override;

    DrawMethod method() const { return method_; }
    bool kitty_keyboard() const { return probe_.kitty_keyboard(); }
    bool too_small() const { return painter_ != nullptr && painter_->too_small(); }
    std::uint64_t frames_sent() const { return frames_sent_; }

private:
    using SteadyClock = std::chrono::steady_clock;
    TerminalFrontend(std::unique_ptr<TerminalSession> session, const EnvironmentVerdict& verdict,
                     std::chrono::milliseconds query_wait, bool own_fd, std::string colours);

    void mark_dirty();
    void invalidate();
    void draw(machine::Machine& machine);
    // The painter of `method` laid out for `size`; its bytes go to `frame`, before the picture.
    void lay_out(DrawMethod method, const TerminalSize& size, std::string& frame);
    TerminalPainter& painter_for(DrawMethod method);
    // Reads the terminal's replies to the queries sent with the first frame
    // (at most until the query wait has passed since), so that none is left
    // for whoever reads the terminal next.
    void finish_queries();
    // Puts the capability queries at the start of the first frame.
    void send_queries(std::string& frame);
    // What the probe settled on takes effect.
    void take_answers();
    // Reads what the terminal sent within `wait`; false when the user asked to quit.
    enum class DrawWhenDirty { now, after_a_frame };
    bool wait_for_input(machine::Machine& machine, SteadyClock::duration wait, DrawWhenDirty when = DrawWhenDirty::now);
    // Keys go to the program, replies to the probe; false when the user asked to quit.
    bool take_events(machine::Machine& machine, const std::vector<TerminalEvent>& events);
    void stop_and_continue();
    void toggle_main_screen();
    void take_terminal_back();

    std::unique_ptr<TerminalSession> session_;
    CapabilityProbe probe_;
    DrawMethod method_ = DrawMethod::text;  // what the last layout drew with
    std::string colours_;                   // the palette's SGR sequence; empty: the terminal's own colours
    bool own_fd_ = false;
    std::unique_ptr<TerminalInputDecoder> decoder_;
    // Made when first drawn with, and kept: the text painter follows the machine's screen.
    std::unique_ptr<TerminalPainter> images_;
    std::unique_ptr<TerminalPainter> cells_;
    std::unique_ptr<TerminalPainter> text_;
    TerminalPainter* painter_ = nullptr;  // the one the last layout chose
    TerminalSize size_{};
    bool laid_out_ = false;
    bool main_screen_shown_ = false;  // Ctrl-O: the menu set aside for the main screen
    bool suspended_alternate_ = false;
    std::vector<TerminalEvent> early_keys_;  // read with the last answers, for the next read of keys
    std::uint64_t frames_sent_ = 0;
    FramePacer pacer_;
    TickWait tick_wait_;
};

// True when standard input and output are a terminal, as `--display auto`
// asks before it chooses the terminal front end.
bool terminal_display_available();

}  // namespace frontends
