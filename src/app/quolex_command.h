#pragma once
// The `quolex` command: options, the default drive, the machine and the
// program's run, and the exit status.

#include <string>
#include <vector>

#include "machine/machine.h"

namespace app {

inline constexpr int STATUS_BAD_OPTIONS = 2;

// `args` excludes the command's own name; returns the command's exit status.
int run_quolex_command(const std::vector<std::string>& args, const machine::ProgramEntry& program);

}  // namespace app
