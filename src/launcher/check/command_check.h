#pragma once
// The checks of one command text: its fields as the launch cuts them, the
// working folder and drive it enters, its display option, and whether its
// program is found.

#include <string>

#include "config/check/diagnostic.h"
#include "config/check/ini_scan.h"

namespace launcher {

class CheckEnvironment;

// `what` names the entry in messages ("entry \"&Files\"", "the SysMgr option").
void check_command(const config::ScannedEntry& entry, const std::string& what, const std::string& separators,
                   const CheckEnvironment* environment, config::Diagnostics& out);

}  // namespace launcher
