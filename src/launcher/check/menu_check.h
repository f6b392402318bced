#pragma once
// The checks of what the launcher builds from the configuration: the
// options it reads, the menu sections it looks for, the menu tree with its
// sub-menus, hot keys and entry widths, and the commands of the entries.

#include <string>

#include "config/check/diagnostic.h"
#include "config/check/ini_scan.h"
#include "launcher/check/check_settings.h"

namespace launcher {

void check_options(const config::IniScan& scan, const CheckSettings& settings, config::Diagnostics& out);
void check_menus(const config::IniScan& scan, const CheckSettings& settings, config::Diagnostics& out);

// The separators the launch cuts commands with, as the options give them.
std::string field_separators_of(const config::IniScan& scan);

}  // namespace launcher
