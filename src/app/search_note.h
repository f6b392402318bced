#pragma once
// What the program's "Unable to find file QUOLEX.INI" box cannot say: where
// each drive it searched is on the host. Written after the run has ended.

#include <string>

#include "app/app_options.h"
#include "machine/machine.h"

namespace app {

// One line for each drive searched: the host folder it is, or that it has no
// disk, fails or is not mapped; empty when one of them holds QUOLEX.INI.
std::string config_search_note(const AppOptions& options, machine::Machine& machine);

}  // namespace app
