#pragma once
// Menus built from the sections of the configuration file: one item per
// key=value entry, "*" opening the sub-menu named by the key, every other
// value a command numbered depth-first in file order.

#include <cstdint>

#include "toolkit/menu.h"

namespace config {
class IniFile;
}

namespace launcher {

class CommandTable;

inline constexpr char SUBMENU_MARKER[] = "*";

// Every launcher menu: keys come through the launcher's key reader, and
// unhandled keys go to its application-key handler.
class ProgramMenu : public toolkit::Menu {
public:
    using toolkit::Menu::Menu;
    toolkit::KeyCode read_key() override;
    toolkit::MenuResult unhandled_key(toolkit::KeyCode key) override;
};

enum class BuildOutcome : std::uint8_t {
    menu = 0,     // the menu and all its sub-menus were built
    none = 1,     // no section of that name (or one without items)
    failure = 2,  // an error has been shown; the caller gives up
};

struct BuildResult {
    BuildOutcome outcome = BuildOutcome::none;
    ProgramMenu* menu = nullptr;
};

// Builds the menu of section `name` of `file`, adding its command texts to
// `commands`.
BuildResult build_menu(config::IniFile& file, CommandTable& commands, const char* name);

// The number the next command item gets.
std::int16_t next_command_id();

void reset_menu_tree_state();

}  // namespace launcher
