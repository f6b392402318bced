/*
 * Turns keyboard requests into polls of the front end, which can push keys while it is asked. A
 * key already waiting is answered at once, without a poll or a service call. During a run, a front
 * end with nothing more to give ends the program by an exception that `Machine::run_program`
 * catches.
 */
#include "machine/keyboard_service.h"

#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/program_end.h"

namespace machine {

namespace {

// Ends the run when the front end has no more input to give.
void end_run_if_done(PollAnswer answer) {
    if (answer == PollAnswer::input_exhausted) throw ProgramEnd{INPUT_EXHAUSTED_STATUS, true, false};
    if (answer == PollAnswer::quit) throw ProgramEnd{QUIT_STATUS, false, true};
}

}  // namespace

std::optional<std::uint16_t> poll_key(Machine& machine) {
    if (auto key = machine.keyboard().peek()) return key;
    end_run_if_done(machine.frontend().on_poll(machine, PollKind::key));
    machine.service_call();
    return machine.keyboard().peek();
}

std::uint16_t wait_for_key(Machine& machine) {
    for (;;) {
        if (auto key = machine.keyboard().pop()) return *key;
        end_run_if_done(machine.frontend().on_poll(machine, PollKind::key));
        machine.service_call();
    }
}

// With no run there is nobody to catch `ProgramEnd`, so both ending answers become nullopt; no
// timer ticks are delivered here either.
std::optional<std::uint16_t> wait_for_key_outside_run(Machine& machine) {
    for (;;) {
        if (auto key = machine.keyboard().pop()) return key;
        if (machine.frontend().on_poll(machine, PollKind::key) != PollAnswer::go_on) return std::nullopt;
    }
}

std::uint8_t read_keyboard_status(Machine& machine) {
    end_run_if_done(machine.frontend().on_poll(machine, PollKind::status_byte));
    return machine.keyboard().status();
}

}  // namespace machine
