#pragma once
// Chooses and makes the front end the command runs the machine with.

#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "frontends/kit/command_frontend.h"
#include "frontends/kit/key_script.h"
#include "frontends/terminal/painters/terminal_palette.h"
#include "frontends/window/window_settings.h"
#include "machine/expected.h"

namespace app {

// What `--display auto` becomes on this host: the terminal when standard
// input and output are one; else the window where a desktop display answers
// (a desktop launcher); else none. A key script plays headless.
DisplayKind resolve_display(DisplayKind asked, bool scripted);

// What `--display auto` cannot become: nothing to draw on (no terminal, no
// desktop display) and no key script to play headless, `resolved` being
// what resolve_display() made of it. The message says what is needed;
// empty when there is something to draw on.
std::string nothing_to_draw_on(DisplayKind asked, bool scripted, DisplayKind resolved);

// How the terminal front end draws: a --terminal-method word, and the
// --palette colours (none: the terminal's own).
struct TerminalLook {
    std::string method = "auto";
    std::optional<frontends::TerminalPalette> palette;
};

// The front end, or why the choice cannot be met.
machine::Expected<std::unique_ptr<frontends::CommandFrontend>> make_frontend(
    DisplayKind display, frontends::KeyScript script, const frontends::WindowSettings& window_settings,
    const TerminalLook& terminal);

}  // namespace app
