/*
 * Default front-end behaviour: a host program runs between suspend and resume, and notices go to
 * standard error, flushed at once.
 */
#include "machine/frontend.h"

#include <cstdio>

namespace machine {

HostRun Frontend::run_host_program(Machine& /*machine*/, const HostCommand& command) {
    suspend();
    HostRun run = run_host_command(command);
    resume();
    return run;
}

void Frontend::show_notice(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace machine
