#include "machine/frontend.h"

namespace machine {

HostRun Frontend::run_host_program(Machine& /*machine*/, const HostCommand& command) {
    suspend();
    HostRun run = run_host_command(command);
    resume();
    return run;
}

}  // namespace machine
