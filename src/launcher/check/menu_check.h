#pragma once
// The checks of what the launcher builds from the configuration: the
// options it reads, the menu sections it looks for, the menu tree with its
// sub-menus, hot keys and entry widths, and the commands of the entries.

#include <cstdint>
#include <optional>
#include <string>

#include "config/check/diagnostic.h"
#include "config/check/ini_scan.h"
#include "launch/launch_state.h"

namespace launcher {

class CheckEnvironment;

struct MenuCheckSettings {
    launch::HostMode host_mode = launch::HOST_PLAIN_DOS;
    std::optional<std::string> start_section;  // the program's second argument
    const CheckEnvironment* environment = nullptr;  // none: commands are not looked up
};

void check_options(const config::IniScan& scan, const MenuCheckSettings& settings, config::Diagnostics& out);
void check_menus(const config::IniScan& scan, const MenuCheckSettings& settings, config::Diagnostics& out);

// The separators the launch cuts commands with, as the options give them.
std::string field_separators_of(const config::IniScan& scan);

}  // namespace launcher
