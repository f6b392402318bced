#pragma once
// The front end that shows the palmtop's screen in the host terminal and
// reads its keys (see docs/KEYS.md). In graphics mode it draws on the
// alternate screen, with images (kitty, sixel) where the terminal has them,
// else with sextant or braille cells; in text mode it leaves the alternate
// screen, so what the program writes to standard output stays on the
// terminal. Time is real; waiting for a key sleeps in poll() until a key
// comes or the next timer tick falls due.

#include <memory>
#include <string>

#include "machine/frontend.h"

namespace frontends {

struct TerminalFrontendResult {
    std::unique_ptr<machine::Frontend> frontend;  // none when there is no terminal
    std::string error;
};

// True when standard input and output are a terminal, as `--display auto`
// asks before it chooses the terminal front end.
bool terminal_display_available();

// Opens the controlling terminal (/dev/tty), asks what it can show and
// chooses how to draw; the terminal is first changed when the program sets
// graphics mode, and put back when the front end is destroyed.
TerminalFrontendResult make_terminal_frontend();

}  // namespace frontends
