/*
 * Fallbacks for a front end with no console or window of its own: host programs go through
 * run_host_command, and DOSBox gets the desktop when the environment names a display.
 */
#include "machine/frontend.h"

#include <cstdio>
#include <cstdlib>

namespace machine {

HostRun Frontend::run_host_program(Machine& /*machine*/, const HostCommand& command) {
    suspend();
    HostRun run = run_host_command(command);
    resume();
    return run;
}

DosWindow Frontend::dos_window() const {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset.
        if (value != nullptr && *value != '\0') return DosWindow::desktop;
    }
    return DosWindow::none;
}

HostRun Frontend::run_windowed_program(Machine& /*machine*/, const HostCommand& command, const ChildSetup& setup) {
    return run_host_command(command, setup, true);
}

void Frontend::show_notice(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace machine
