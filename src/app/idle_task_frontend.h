#pragma once
// A front end that runs one task when the person first has the menu in
// front of them: once the program has waited a moment for a key, in one
// wait or a few, and none came. Work that the first picture does not need
// (such as checking the configuration's commands) then costs the start
// nothing.

#include <chrono>
#include <functional>
#include <utility>

#include "machine/forwarding_frontend.h"

namespace app {

class IdleTaskFrontend : public machine::ForwardingFrontend {
public:
    // The task gets the machine that waits, and this front end for its notices.
    using Task = std::function<void(machine::Machine& machine, machine::Frontend& notices)>;
    // What the waits are timed by: the monotonic clock, or a test's own.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    IdleTaskFrontend(machine::Frontend& inner, Task task, Clock clock = std::chrono::steady_clock::now)
        : ForwardingFrontend(inner), task_(std::move(task)), clock_(std::move(clock)) {}

    machine::PollAnswer on_poll(machine::Machine& machine, machine::PollKind kind) override;
    // Runs the task now unless it has run: at the latest, when the run ends.
    void finish(machine::Machine& machine);

    // How long the waits without a key must have lasted: a poll that finds
    // only a terminal's late reply is no pause.
    static constexpr std::chrono::milliseconds PAUSE{20};

private:
    Task task_;
    Clock clock_;
    std::chrono::steady_clock::duration waited_{};  // since the last key
};

}  // namespace app
