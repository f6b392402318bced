#pragma once
// Running a DOS program that a batch line names in DOSBox, on the same
// drives: a configuration written for this run into a private temporary
// folder (removed afterwards), DOSBox started under the hang-up rule of
// host programs, and the program's exit level read back as the line's
// status. Every run mounts the drives afresh, so nothing DOSBox read in an
// earlier run hides what changed since.

#include <string>
#include <vector>

#include "machine/host/host_child.h"

namespace machine {

class Machine;

// The package that has DOSBox, for the messages that say to install it.
inline constexpr const char* DOSBOX_PACKAGE = "dosbox";

// DOSBox as `program` names it (a path, or a name on the host's PATH); empty when it is not there.
std::string find_dosbox(const std::string& program);

// Runs the DOS program at `dos_path` with `words` (its own name first) as
// the batch line has them. What keeps it from running is said on the
// machine's standard output, and the status is then HOST_NOT_STARTED.
HostRun run_in_dosbox(Machine& machine, const std::string& dos_path, const std::vector<std::string>& words);

}  // namespace machine
