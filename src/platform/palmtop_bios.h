#pragma once
// The program's binding to the palmtop's keyboard (16h), identification (15h)
// and appointment alarm (1Ah) services.

#include <cstdint>

namespace platform {

using KeyCode = std::uint16_t;  // scan code high byte, character low byte

// 16h function 01h (11h when enhanced): true when a key waits (ZF clear).
bool bios_key_available(bool enhanced);
// 16h function 00h (10h when enhanced): waits for a key and returns it.
KeyCode bios_read_key(bool enhanced);

// 15h AX = 4DD4h: the registers the identification answers with.
struct IdentifyResult {
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
};
IdentifyResult bios_identify();

// 1Ah AH = 0Eh: AX year (4 BCD digits, 0 none), BH month, BL day, CH hour, CL minute.
struct AlarmRegisters {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
};
AlarmRegisters bios_read_alarm();

// The BIOS keyboard status byte at 0040h:0017h (bit 2 Ctrl, bit 3 Alt).
std::uint8_t bios_keyboard_status();

}  // namespace platform
