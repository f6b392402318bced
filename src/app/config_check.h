#pragma once
// `quolex --check [FILE]` and the same findings on standard error at start-up.

#include <string>

#include "app/app_options.h"
#include "machine/machine.h"

namespace app {

// Checks FILE, or the configuration that the program would find with the
// options' drives and program arguments. Writes the findings and a summary
// to standard output; 0 clean or warnings only, 1 errors, 2 no file to read.
int run_config_check(const AppOptions& options, const machine::ProgramEntry& program);

// The findings about the configuration the program would find, followed by
// a summary, for a person at a terminal; empty when there are none (a file
// found nowhere, or unreadable, is the program's own to report), and when
// the same configuration, drives and PATH were checked at an earlier start
// (kept in the user's state folder: CheckedConfigurations).
// `running` is the machine the program runs on: it finds the file, and only
// a configuration not checked before boots a machine of its own to check.
std::string startup_findings(const AppOptions& options, const machine::ProgramEntry& program,
                             machine::Machine& running);

}  // namespace app
