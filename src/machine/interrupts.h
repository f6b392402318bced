#pragma once
// Calling what a vector points at: a C++ handler behind its stub address,
// DOS's own critical-error handler, or code that simply returns.

#include <cstdint>

#include "machine/memory_image.h"

namespace machine {

class Machine;

// As if the interrupt had called the handler at `target`; AL of its answer
// (0 for code that only returns).
std::uint8_t call_interrupt_handler(Machine& machine, SegOff target, std::uint16_t ax);
std::uint8_t raise_interrupt(Machine& machine, std::uint8_t vector, std::uint16_t ax);

}  // namespace machine
