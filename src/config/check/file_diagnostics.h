#pragma once
// What the reader drops, splits or passes over as the file stands: lines
// it does not take or takes otherwise than written, repeated sections and
// entries, entries above the first section, and text that was probably
// meant as UTF-8.

#include "config/check/diagnostic.h"
#include "config/check/ini_scan.h"

namespace config {

void check_file(const IniScan& scan, Diagnostics& out);

}  // namespace config
