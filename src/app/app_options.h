#pragma once
// The `quolex` command line: the machine's options, the command's own
// settings, and the program arguments after `--`.

#include <optional>
#include <string>
#include <vector>

#include "frontends/terminal/painters/terminal_palette.h"
#include "frontends/window/window_settings.h"
#include "machine/expected.h"
#include "machine/machine_config.h"

namespace app {

enum class DisplayKind { auto_choice, window, terminal, none };

enum class KeySource { none, text, file, standard_input };

struct AppOptions {
    machine::MachineConfig machine;
    bool drive_c_given = false;  // else C: is the per-user copy of the demo drive
    DisplayKind display = DisplayKind::auto_choice;
    std::string terminal_method = "auto";  // how the terminal front end draws
    KeySource key_source = KeySource::none;
    std::string keys;             // the script itself, or the file it is in
    std::string screenshot_file;  // empty: none
    std::string record_file;      // empty: no recording
    frontends::WindowSettings window;
    // --palette for the terminal; empty (theme): the terminal's own colours.
    std::optional<frontends::TerminalPalette> terminal_palette;
    bool once = false;
    bool check = false;      // --check: check the configuration instead of running
    std::string check_file;  // empty: the one the program would find
    std::string new_drive;   // --new-drive DIR: make a drive there instead of running
    bool quiet = false;      // no configuration findings on standard error at start-up
    bool help = false;
    bool version = false;
    std::vector<std::string> program_arguments;
};

// `args` excludes the command's own name. A refusal names the option and
// what it takes.
machine::Expected<AppOptions> parse_options(const std::vector<std::string>& args);

}  // namespace app
