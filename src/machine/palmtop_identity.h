#pragma once
// What the palmtop's BIOS answers for identification (15h AX = 4DD4h) and
// the appointment alarm (1Ah AH = 0Eh).

#include <cstdint>
#include <optional>

#include "machine/machine_config.h"

namespace machine {

struct IdentifyRegisters {
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
};

// Model 95, 100 or 200 answers as the palmtop; any other model as a PC.
IdentifyRegisters identify_model(int model);

struct AlarmRegisters {
    std::uint16_t ax = 0;  // year, four BCD digits; 0 when no alarm is set
    std::uint16_t bx = 0;  // BH month, BL day
    std::uint16_t cx = 0;  // CH hour, CL minute
};

AlarmRegisters alarm_registers(const std::optional<CalendarTime>& alarm);

// 0..99 as two BCD digits.
std::uint8_t to_bcd(int value);

}  // namespace machine
