/*
 * Answers a simulated interrupt without executing any machine code: the target address alone
 * selects a registered C++ handler first, then the built-in critical-error prompt, and any other
 * address counts as a plain return with 0.
 */
#include "machine/interrupts.h"

#include "machine/critical_error.h"
#include "machine/machine.h"

namespace machine {

std::uint8_t call_interrupt_handler(Machine& machine, SegOff target, std::uint16_t ax) {
    MemoryImage& memory = machine.memory();
    if (NativeHandler handler = memory.native_handler_at(target)) return handler(ax);
    if (target == DOS_CRITICAL_HANDLER) return dos_critical_prompt(machine, ax);
    return 0;
}

std::uint8_t raise_interrupt(Machine& machine, std::uint8_t vector, std::uint16_t ax) {
    return call_interrupt_handler(machine, machine.memory().vector(vector), ax);
}

}  // namespace machine
