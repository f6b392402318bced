#include "platform/palmtop_bios.h"

#include "machine/keyboard_service.h"
#include "machine/machine.h"
#include "machine/palmtop_identity.h"

namespace platform {

namespace {

machine::Machine& enter() {
    machine::Machine& m = machine::current();
    m.service_call();
    return m;
}

}  // namespace

// The palmtop's enhanced functions give the same codes as the plain ones:
// its keyboard has no keys that only the enhanced functions report.
bool bios_key_available(bool /*enhanced*/) { return machine::poll_key(enter()).has_value(); }

KeyCode bios_read_key(bool /*enhanced*/) { return machine::wait_for_key(enter()); }

IdentifyResult bios_identify() {
    machine::IdentifyRegisters r = machine::identify_model(enter().config().model);
    return {r.bx, r.cx, r.dx};
}

AlarmRegisters bios_read_alarm() {
    machine::AlarmRegisters r = machine::alarm_registers(enter().config().alarm);
    return {r.ax, r.bx, r.cx};
}

std::uint8_t bios_keyboard_status() { return machine::read_keyboard_status(enter()); }

}  // namespace platform
