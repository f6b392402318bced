#pragma once
// The title bar: a colour-1 band over the top ten rows with a left text, a
// centre text and a live clock at the right.

#include <cstddef>
#include <cstdint>

#include "platform/alarm_time.h"

namespace platform {

// Change bits of update_clock.
inline constexpr unsigned CHANGED_SECOND = 0x01;
inline constexpr unsigned CHANGED_MINUTE = 0x02;
inline constexpr unsigned CHANGED_HOUR = 0x04;
inline constexpr unsigned CHANGED_DAY = 0x08;
inline constexpr unsigned CHANGED_MONTH = 0x10;
inline constexpr unsigned CHANGED_YEAR = 0x20;

inline constexpr std::size_t CLOCK_TEXT_SIZE = 24;

// Either text may be nullptr. A centre text too long for the band starts
// at x = 0 rather than left of the screen.
void draw_title_bar(const char* left_text, const char* centre_text, bool with_clock);

// Redraws the clock when a field from the second up changed, or always
// with `force`; returns the change bits.
unsigned update_clock(bool force);

// The time the clock shows (all zero before the first update).
const AlarmTime& last_clock_time();
// " " + date + " " + time, as last drawn.
const char* clock_text();

void reset_title_bar_state();

}  // namespace platform
