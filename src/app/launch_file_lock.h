#pragma once
// The command's side of a launch: which files are the launch batch files,
// and the lock it takes when the program creates one (machine/host/
// launch_lock.h), held until the launch loop has run the file. Another
// Quolex launching from the same folder is waited for a while, with a word
// on standard error; one that keeps it longer ends this run with status 2
// and nothing launched.

#include <chrono>
#include <filesystem>

#include "machine/host/launch_lock.h"
#include "machine/machine.h"
#include "machine/machine_config.h"

namespace app {

// The status of a run that could not take the launch lock.
inline constexpr int LAUNCH_LOCK_BUSY_STATUS = 2;

class LaunchFileLock {
public:
    static constexpr std::chrono::milliseconds DEFAULT_WAIT{3000};

    // Names the launch batch files in `config` and takes the lock whenever
    // the program creates one; the object must outlive the machine made
    // with `config`.
    explicit LaunchFileLock(machine::MachineConfig& config, std::chrono::milliseconds wait = DEFAULT_WAIT);
    LaunchFileLock(const LaunchFileLock&) = delete;
    LaunchFileLock& operator=(const LaunchFileLock&) = delete;

    // The program's run created a launch batch file, whose folder is locked.
    bool held() const { return lock_.held(); }
    // The launch batch file has run, or will not.
    void release() { lock_.release(); }

private:
    bool take(machine::Machine& machine, const std::filesystem::path& folder);

    machine::LaunchLock lock_;
    std::chrono::milliseconds wait_;
};

}  // namespace app
