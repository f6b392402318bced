#pragma once
// Date and time texts in the formats the settings file chooses.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/alarm_time.h"

namespace platform {

inline constexpr int DATE_FORMAT_COUNT = 11;
inline constexpr int TIME_FORMAT_COUNT = 10;
inline constexpr int DATE_CODES = 5;
inline constexpr int TIME_CODES = 6;

// Date codes: 0 nothing, 1 day, 2 month, 3 year mod 100 (all "%02d"),
// 4 month name, 5 "-", 6 "/", 7 ".".
inline constexpr std::uint8_t DATE_FORMAT_CODES[DATE_FORMAT_COUNT][DATE_CODES] = {
    {1, 5, 4, 5, 3}, {1, 5, 4, 0, 0}, {4, 5, 3, 0, 0}, {2, 6, 1, 6, 3}, {1, 6, 2, 6, 3}, {1, 7, 2, 7, 3},
    {3, 5, 2, 5, 1}, {2, 6, 1, 0, 0}, {1, 6, 2, 0, 0}, {1, 7, 2, 0, 0}, {2, 5, 1, 0, 0},
};

// Time codes: 0 nothing, 1 hour 1-12 "%2d", 2 hour 0-23 "%2d", 3 minute,
// 4 second ("%02d"), 5 " am"/" pm", 6 ":", 7 ".", 8 ",", 9 "h", 10 "m", 11 "s".
inline constexpr std::uint8_t TIME_FORMAT_CODES[TIME_FORMAT_COUNT][TIME_CODES] = {
    {1, 6, 3, 6, 4, 5},   {1, 6, 3, 5, 0, 0}, {2, 6, 3, 6, 4, 0}, {2, 7, 3, 7, 4, 0}, {2, 8, 3, 8, 4, 0},
    {2, 9, 3, 10, 4, 11}, {2, 6, 3, 0, 0, 0}, {2, 7, 3, 0, 0, 0}, {2, 8, 3, 0, 0, 0}, {2, 9, 3, 10, 0, 0},
};

// Packed: the first date code in bits 12-14 down to the last in bits 0-2.
constexpr std::array<std::uint16_t, DATE_FORMAT_COUNT> pack_date_formats() {
    std::array<std::uint16_t, DATE_FORMAT_COUNT> packed{};
    for (int i = 0; i < DATE_FORMAT_COUNT; ++i) {
        unsigned word = 0;
        for (int c = 0; c < DATE_CODES; ++c) word = (word << 3) | DATE_FORMAT_CODES[i][c];
        packed[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(word);
    }
    return packed;
}

// Packed: the first time code in bits 20-23 down to the last in bits 0-3.
constexpr std::array<std::uint32_t, TIME_FORMAT_COUNT> pack_time_formats() {
    std::array<std::uint32_t, TIME_FORMAT_COUNT> packed{};
    for (int i = 0; i < TIME_FORMAT_COUNT; ++i) {
        std::uint32_t value = 0;
        for (int c = 0; c < TIME_CODES; ++c) value = (value << 4) | TIME_FORMAT_CODES[i][c];
        packed[static_cast<std::size_t>(i)] = value;
    }
    return packed;
}

inline constexpr std::array<std::uint16_t, DATE_FORMAT_COUNT> DATE_FORMATS = pack_date_formats();
inline constexpr std::array<std::uint32_t, TIME_FORMAT_COUNT> TIME_FORMATS = pack_time_formats();

// Buffers the callers hand in: a date text is at most 9 characters, a time
// text at most 11; longer texts (out-of-range fields) are cut to fit.
inline constexpr std::size_t DATE_TEXT_SIZE = 10;
inline constexpr std::size_t TIME_TEXT_SIZE = 12;

// Both load the formats from the settings file while none were read. An
// index outside its table (the -1 of a missing file among them) formats as
// format 0 of that table.
char* format_date(char* out, const AlarmTime& time);
char* format_time(char* out, const AlarmTime& time);

}  // namespace platform
