#include "machine/keyboard_service.h"

#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/program_end.h"

namespace machine {

namespace {

[[noreturn]] void input_ran_out(Machine& machine) {
    (void)machine;
    throw ProgramEnd{INPUT_EXHAUSTED_STATUS, true};
}

}  // namespace

std::optional<std::uint16_t> poll_key(Machine& machine) {
    if (auto key = machine.keyboard().peek()) return key;
    if (machine.frontend().on_poll(machine, PollKind::key) == PollAnswer::input_exhausted) {
        input_ran_out(machine);
    }
    machine.service_call();
    return machine.keyboard().peek();
}

std::uint16_t wait_for_key(Machine& machine) {
    for (;;) {
        if (auto key = machine.keyboard().pop()) return *key;
        if (machine.frontend().on_poll(machine, PollKind::key) == PollAnswer::input_exhausted) {
            input_ran_out(machine);
        }
        machine.service_call();
    }
}

std::optional<std::uint16_t> wait_for_key_outside_run(Machine& machine) {
    for (;;) {
        if (auto key = machine.keyboard().pop()) return key;
        if (machine.frontend().on_poll(machine, PollKind::key) == PollAnswer::input_exhausted) {
            return std::nullopt;
        }
    }
}

std::uint8_t read_keyboard_status(Machine& machine) {
    if (machine.frontend().on_poll(machine, PollKind::status_byte) == PollAnswer::input_exhausted) {
        input_ran_out(machine);
    }
    return machine.keyboard().status();
}

}  // namespace machine
