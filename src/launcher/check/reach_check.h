#pragma once
// Which sections the menus can open, worked out on its own: the section
// named on the command line, every mode section, and their sub-menus.

#include <vector>

#include "config/check/diagnostic.h"
#include "config/check/ini_scan.h"
#include "launcher/check/check_settings.h"

namespace launcher {

// The menu sections the program can show, in the order they are reached.
std::vector<const config::ScannedSection*> reached_sections(const config::IniScan& scan, const CheckSettings& settings);

// A section that no menu opens and no other finding already explains.
void check_unreached_sections(const config::IniScan& scan, const CheckSettings& settings, config::Diagnostics& out);

}  // namespace launcher
