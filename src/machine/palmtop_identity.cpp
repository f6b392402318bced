/*
 * Computes register values from a model number or an optional alarm time; nothing here keeps
 * state, and an unlisted model or an unset alarm yields all zeros.
 */
#include "machine/palmtop_identity.h"

namespace machine {

namespace {

constexpr std::uint16_t PALMTOP_MARK = 0x4850;

}  // namespace

IdentifyRegisters identify_model(int model) {
    switch (model) {
        case 95: return {PALMTOP_MARK, 0x0101, 0x0000};
        case 100: return {PALMTOP_MARK, 0x0102, 0x0000};
        case 200: return {PALMTOP_MARK, 0x0102, 0x0100};
        default: return {0x0000, 0x0000, 0x0000};
    }
}

std::uint8_t to_bcd(int value) {
    // Negative values become 0 and only the last two decimal digits count: 59 gives 0x59, 123
    // gives 0x23.
    if (value < 0) value = 0;
    value %= 100;
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

AlarmRegisters alarm_registers(const std::optional<CalendarTime>& alarm) {
    if (!alarm || alarm->year <= 0) return {};
    int year = alarm->year % 10000;
    AlarmRegisters r;
    // Year 1994 splits into 19 and 94, giving 0x1994.
    r.ax = static_cast<std::uint16_t>(to_bcd(year / 100) << 8 | to_bcd(year % 100));
    r.bx = static_cast<std::uint16_t>(to_bcd(alarm->month) << 8 | to_bcd(alarm->day));
    r.cx = static_cast<std::uint16_t>(to_bcd(alarm->hour) << 8 | to_bcd(alarm->minute));
    return r;
}

}  // namespace machine
