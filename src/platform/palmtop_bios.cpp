#include "platform/palmtop_bios.h"

#include "machine/keyboard_service.h"
#include "machine/machine.h"
#include "machine/palmtop_identity.h"
#include "platform/service_entry.h"

namespace platform {

// The palmtop's enhanced functions give the same codes as the plain ones:
// its keyboard has no keys that only the enhanced functions report.
bool bios_key_available(bool /*enhanced*/) { return machine::poll_key(enter_service()).has_value(); }

KeyCode bios_read_key(bool /*enhanced*/) { return machine::wait_for_key(enter_service()); }

IdentifyResult bios_identify() {
    machine::IdentifyRegisters r = machine::identify_model(enter_service().config().model);
    return {r.bx, r.cx, r.dx};
}

AlarmRegisters bios_read_alarm() {
    machine::AlarmRegisters r = machine::alarm_registers(enter_service().appointment_alarm());
    return {r.ax, r.bx, r.cx};
}

std::uint8_t bios_keyboard_status() { return machine::read_keyboard_status(enter_service()); }

}  // namespace platform
