#pragma once
// What a command's text says that the launch takes otherwise than a shell
// user expects: a "|" that separates nothing, and "~" or "$NAME" that no
// shell ever expands.

#include "config/check/diagnostic.h"
#include "config/check/ini_scan.h"
#include "launcher/check/check_settings.h"

namespace launcher {

// The commands of every menu the program can show, and the SysMgr option.
void check_command_texts(const config::IniScan& scan, const CheckSettings& settings, config::Diagnostics& out);

}  // namespace launcher
