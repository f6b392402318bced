/*
 * Ties the launch lock to the machine's configuration: the constructor names the batch files and
 * installs a callback that takes the folder's lock and writes any trouble as a host message. A
 * lock that stays busy ends the program instead of answering the callback.
 */
#include "app/launch_file_lock.h"

#include <string>

#include "machine/dos.h"
#include "machine/host/launch_protocol.h"

namespace app {

LaunchFileLock::LaunchFileLock(machine::MachineConfig& config, std::chrono::milliseconds wait) : wait_(wait) {
    config.launch_files = machine::launch_batch_files();
    // The callback holds a pointer to this object, which is why the class cannot be copied.
    config.on_launch_file = [this](machine::Machine& machine, const std::filesystem::path& folder) {
        return take(machine, folder);
    };
}

bool LaunchFileLock::take(machine::Machine& machine, const std::filesystem::path& folder) {
    auto say = [&machine](const std::string& text) { machine.dos().write_host_message("quolex: " + text + "\n"); };
    auto waiting = [&] { say("another Quolex is launching from " + folder.string() + "; waiting for it"); };
    std::string error;
    switch (lock_.take(folder, wait_, waiting, error)) {
        case machine::LaunchLock::Outcome::taken: return true;
        case machine::LaunchLock::Outcome::failed: say(error); return false;
        case machine::LaunchLock::Outcome::busy: break;
    }
    // Whole seconds are shortened: a wait of 3000 reads "3 s", while 1500 stays "1500 ms".
    const auto ms = wait_.count();
    const std::string waited = ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
    say("another Quolex kept launching from " + folder.string() + " for " + waited +
        "; nothing was launched here (try again when it is done)");
    machine.terminate_program(LAUNCH_LOCK_BUSY_STATUS);
}

}  // namespace app
