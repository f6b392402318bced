#pragma once
// The launch loop: the program runs, and after a launch status (51 to 53)
// the machine runs the launch batch file it wrote, whose M line starts the
// program again with the same arguments. Any other status ends the loop.

#include <string>
#include <vector>

#include "app/launch_file_lock.h"
#include "machine/forwarding_frontend.h"
#include "machine/machine.h"

namespace app {

// Runs after this many restarts in a row in which nothing waited for a key
// (say a due alarm that launches at every start) end the loop.
inline constexpr int MAX_RESTARTS_WITHOUT_WAITING = 20;
inline constexpr int STATUS_RESTART_LOOP = 1;
// A batch file that could not be read, or a launch stopped at its line limit.
inline constexpr int STATUS_BATCH_STOPPED = 1;

// Passes everything on to the chosen front end and counts the key polls,
// so the loop can tell a restart that never waited for the user.
class KeyPollCounter : public machine::ForwardingFrontend {
public:
    using ForwardingFrontend::ForwardingFrontend;

    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind kind) override;
    unsigned long key_polls() const { return key_polls_; }

private:
    unsigned long key_polls_ = 0;
};

// Runs the program (args[0] is its argv[0]) until the loop ends; returns
// the command's exit status: the program's own when it is not a launch,
// 0 when a batch file ends without M, 124 when a key script ran out.
// `polls` must be the front end the machine was built with, and
// `launch_lock` the lock its configuration was given to.
int run_launch_loop(machine::Machine& machine, const KeyPollCounter& polls, LaunchFileLock& launch_lock,
                    const machine::ProgramEntry& program, const std::vector<std::string>& args);

}  // namespace app
