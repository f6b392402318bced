#include "platform/dos_memory.h"

#include "machine/interrupts.h"
#include "machine/keyboard_service.h"
#include "machine/machine.h"
#include "machine/memory_image.h"
#include "machine/program_heap.h"
#include "platform/service_entry.h"

namespace platform {

namespace {

bool is_keyboard_status(std::uint16_t segment, std::uint16_t offset) {
    return ((std::uint32_t{segment} << 4) + offset) ==
           ((std::uint32_t{machine::BIOS_DATA_SEGMENT} << 4) + machine::KEYBOARD_STATUS_OFFSET);
}

FarPtr far(machine::SegOff p) { return {p.segment, p.offset}; }
machine::SegOff seg_off(FarPtr p) { return {p.segment, p.offset}; }

}  // namespace

std::uint8_t peek_byte(std::uint16_t segment, std::uint16_t offset) {
    machine::Machine& m = enter_service();
    // The status byte changes while held keys change: the front end is asked first.
    if (is_keyboard_status(segment, offset)) return machine::read_keyboard_status(m);
    return m.memory().byte(segment, offset);
}

std::uint16_t peek_word(std::uint16_t segment, std::uint16_t offset) {
    return enter_service().memory().word(segment, offset);
}

FarPtr dos_list_of_lists() { return far(enter_service().memory().list_of_lists()); }

FarPtr handler_address(InterruptHandler handler) { return far(enter_service().memory().native_stub(handler)); }

FarPtr dos_get_vector(std::uint8_t vector) { return far(enter_service().memory().vector(vector)); }

void dos_set_vector(std::uint8_t vector, FarPtr handler) {
    enter_service().memory().set_vector(vector, seg_off(handler));
}

std::uint8_t chain_interrupt(FarPtr target, std::uint16_t ax) {
    machine::Machine& m = enter_service();
    return machine::call_interrupt_handler(m, seg_off(target), ax);
}

// The C runtime's heap lies inside the program's own memory, so taking and
// giving back a block is no DOS call: no service boundary, no timer ticks.
// The program makes several blocks for every line of its configuration.
void* program_alloc(std::size_t bytes) { return machine::current().heap().allocate(bytes); }

void program_free(void* block) { machine::current().heap().free(block); }

}  // namespace platform
