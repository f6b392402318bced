#pragma once
// `quolex --check [FILE]` and the same findings on standard error at start-up.

#include "app/app_options.h"
#include "machine/machine.h"

namespace app {

// Checks FILE, or the configuration that the program would find with the
// options' drives and program arguments. Writes the findings and a summary
// to standard output; 0 clean or warnings only, 1 errors, 2 no file to read.
int run_config_check(const AppOptions& options, const machine::ProgramEntry& program);

// The findings on standard error, followed by a summary, when there are any.
// `machine` is the one the program is about to run on, still as booted: the
// check asks its drives, and leaves every drive at its root as it found them.
void report_startup_diagnostics(const AppOptions& options, machine::Machine& machine,
                                const machine::ProgramEntry& program);

}  // namespace app
