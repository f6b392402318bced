#pragma once
// What the machine asks of whatever shows its screen and feeds its keyboard:
// the headless key-script player, a terminal, or a desktop window.

#include <string>

#include "machine/host/host_child.h"

namespace machine {

class Machine;

// What the program was doing when it polled.
enum class PollKind {
    key,          // keyboard service 01h/11h (or a read that must wait)
    status_byte,  // a read of the keyboard status byte at 0040h:0017h
};

// Where a DOS program that DOSBox runs shows.
enum class DosWindow {
    desktop,  // DOSBox's own window on the desktop display
    dummy,    // SDL's dummy video and audio drivers: nothing shows, nothing is heard
    none,     // nowhere: the program cannot run
};

enum class PollAnswer {
    go_on,            // poll again (keys or time may have been added)
    input_exhausted,  // no more input will come: the run ends with status 124
    quit,             // the user closed the display: the run ends with QUIT_STATUS
};

class Frontend {
public:
    virtual ~Frontend() = default;

    // Called each time the program polls the keyboard and its buffer is
    // empty, or reads the keyboard status byte. The front end may push keys
    // (Machine::keyboard()), set the status byte, let time pass (in virtual
    // time: Machine::clock().advance_ticks), and write screenshots.
    virtual PollAnswer on_poll(Machine& machine, PollKind kind) = 0;

    // True when time is virtual: it passes only when on_poll lets it.
    // False: ticks fall due by the host's monotonic clock.
    virtual bool virtual_time() const = 0;

    // The screen (graphics or text output) may have changed; called at
    // service-call boundaries. A front end repaints at most once a frame.
    virtual void on_screen_changed(Machine& /*machine*/) {}

    // Text the program or a batch file writes to standard output while the
    // screen is in text mode; front ends that own the terminal show it.
    virtual void on_text_output(Machine& /*machine*/, const char* /*text*/, unsigned long /*length*/) {}

    // A host program is about to run with the terminal (suspend) or has
    // ended (resume): a front end that owns the terminal gives it back to
    // the host's line discipline in between.
    virtual void suspend() {}
    virtual void resume() {}

    // Runs a host program that a batch line names and waits for it. The
    // default runs it as a shell runs a foreground job (run_host_command)
    // between suspend() and resume(); a front end with a console of its own
    // gives the program that console instead.
    virtual HostRun run_host_program(Machine& machine, const HostCommand& command);
    // Where DOSBox's window goes. The default: the desktop when $DISPLAY or
    // $WAYLAND_DISPLAY names one, else none.
    virtual DosWindow dos_window() const;
    // Runs a program that shows in a window of its own (DOSBox) and needs no
    // terminal, and waits for it; a front end with a window of its own
    // keeps it drawn and its events read meanwhile. An ending signal that
    // arrives meanwhile may come back held (HostRun::held_signal).
    virtual HostRun run_windowed_program(Machine& machine, const HostCommand& command, const ChildSetup& setup);
    // A note for the person at the host's terminal, on standard error (such
    // as findings about the configuration, made once the menu stands). A
    // front end whose picture covers that terminal holds it until the
    // terminal's own screen shows again.
    virtual void show_notice(const std::string& text);
};

}  // namespace machine
