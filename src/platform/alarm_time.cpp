/*
 * Orders alarm times and turns the BIOS alarm registers, packed as BCD, into an AlarmTime.
 */
#include "platform/alarm_time.h"

#include "platform/palmtop_bios.h"

namespace platform {
namespace {

int compare_field(unsigned a, unsigned b) {
    if (a < b) return -1;
    return a > b ? 1 : 0;
}

std::uint8_t decode_bcd_byte(unsigned packed) {
    return static_cast<std::uint8_t>(decode_bcd(static_cast<std::uint16_t>(packed & 0xFF)));
}

}  // namespace

int compare_times(const AlarmTime& a, const AlarmTime& b) {
    // The most significant field comes first, so the first difference decides: 23:59 on one day is
    // earlier than 00:00 on the next.
    const unsigned left[] = {a.year, a.month, a.day, a.hour, a.minute, a.second, a.hundredths};
    const unsigned right[] = {b.year, b.month, b.day, b.hour, b.minute, b.second, b.hundredths};
    for (int i = 0; i < 7; ++i) {
        int order = compare_field(left[i], right[i]);
        if (order != 0) return order;
    }
    return 0;
}

std::uint16_t decode_bcd(std::uint16_t packed) {
    unsigned d3 = (packed >> 12) & 0xF;
    unsigned d2 = (packed >> 8) & 0xF;
    unsigned d1 = (packed >> 4) & 0xF;
    unsigned d0 = packed & 0xF;
    // 0x2024 gives ((2 * 10 + 0) * 10 + 2) * 10 + 4 = 2024. Digits above 9 are not rejected.
    return static_cast<std::uint16_t>(((d3 * 10 + d2) * 10 + d1) * 10 + d0);
}

std::uint16_t read_appointment_alarm(AlarmTime& time) {
    AlarmRegisters registers = bios_read_alarm();
    time.year = decode_bcd(registers.ax);
    // The high byte is the month and the low byte the day: 0x1225 is month 12, day 25.
    time.month = decode_bcd_byte(registers.bx >> 8);
    time.day = decode_bcd_byte(registers.bx);
    time.hour = decode_bcd_byte(registers.cx >> 8);
    time.minute = decode_bcd_byte(registers.cx);
    time.second = 0;
    time.hundredths = 0;
    return time.year;
}

}  // namespace platform
