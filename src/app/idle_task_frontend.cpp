/*
 * Adds up the time that unanswered key polls take and runs the stored task once the sum reaches
 * the pause; a key in the buffer sets the sum back to zero.
 */
#include "app/idle_task_frontend.h"

#include "machine/keyboard.h"
#include "machine/machine.h"

namespace app {

machine::PollAnswer IdleTaskFrontend::on_poll(machine::Machine& machine, machine::PollKind kind) {
    const auto start = clock_();
    const machine::PollAnswer answer = ForwardingFrontend::on_poll(machine, kind);
    if (!task_ || kind != machine::PollKind::key || answer != machine::PollAnswer::go_on) return answer;
    if (!machine.keyboard().empty()) {
        waited_ = {};
        return answer;
    }
    waited_ += clock_() - start;
    if (waited_ >= PAUSE) finish(machine);
    return answer;
}

void IdleTaskFrontend::finish(machine::Machine& machine) {
    if (!task_) return;
    // The member is emptied before the call, so a poll or finish() reached from inside the task
    // cannot start it again.
    const Task task = std::exchange(task_, nullptr);
    task(machine, *this);
}

}  // namespace app
