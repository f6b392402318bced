#pragma once
// A date and time as the clock and the appointment alarm give it, with its
// ordering, and the reading of the next appointment alarm.

#include <cstdint>

namespace platform {

struct AlarmTime {
    std::uint8_t hundredths = 0;
    std::uint8_t second = 0;
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;  // the full year; 0 for no appointment
    friend bool operator==(const AlarmTime&, const AlarmTime&) = default;
};

// -1 when a is earlier than b, 1 when later, 0 when equal (every field counts).
int compare_times(const AlarmTime& a, const AlarmTime& b);

// Four packed BCD digits, the top four bits first, as a number.
std::uint16_t decode_bcd(std::uint16_t packed);

// Fills `time` with the next appointment alarm (second and hundredths 0)
// and returns its year: 0 when none is pending.
std::uint16_t read_appointment_alarm(AlarmTime& time);

}  // namespace platform
