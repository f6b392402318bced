#pragma once
// What `quolex --check` says of the calendars given with --calendar: each
// file's next alarm from the machine's clock, and what could not be read.

#include <string>

#include "machine/machine_config.h"

namespace app {

// "calendar FILE: next alarm YYYY-MM-DD HH:MM" (or "no alarm ahead", or
// "not read") a line each, then "warning: " and each problem; empty
// without calendars.
std::string calendar_report(const machine::MachineConfig& config, const machine::CalendarTime& now);

}  // namespace app
