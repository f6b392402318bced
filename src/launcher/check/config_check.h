#pragma once
// `quolex --check`: every finding in one configuration file, as lines that
// editors and CI read (FILE:LINE:COL: error|warning: message, and a note
// line for a hint), and a one-line summary.

#include <string>

#include "launcher/check/check_settings.h"

namespace launcher {

struct CheckOutcome {
    std::string findings;  // one line each, and their notes; empty when clean
    std::string summary;   // "FILE: 1 error, 2 warnings" or "FILE: no problems found", with a line end
    bool errors = false;
};

CheckOutcome check_configuration(const std::string& file_name, const std::string& bytes, const CheckSettings& settings);

// A file that cannot be read at all.
CheckOutcome unreadable_configuration(const std::string& file_name, const std::string& reason);

}  // namespace launcher
