#pragma once
// The DOS clock and the timer tick. In virtual time both move only when the
// front end lets ticks pass; otherwise ticks fall due by the host's
// monotonic clock and the date and time are the host's local time (or run on
// from a given start).

#include <chrono>
#include <cstdint>
#include <optional>

#include "machine/machine_config.h"

namespace machine {

struct DosClockReading {
    CalendarTime time;
    int hundredths = 0;
};

class Clock {
public:
    static constexpr double TICKS_PER_SECOND = 18.2065;

    Clock(std::optional<CalendarTime> start, bool virtual_time);

    bool virtual_time() const { return virtual_; }
    // Lets `ticks` timer ticks pass (in real time they come on top of the
    // host's clock).
    void advance_ticks(std::uint64_t ticks);
    // Ticks that have passed since the machine started.
    std::uint64_t elapsed_ticks() const;
    std::uint64_t delivered_ticks() const { return delivered_; }
    // True, and counts the tick as delivered, when a tick is due.
    bool take_due_tick();
    // Forgets the ticks due now (time that passed while no program ran).
    void skip_due_ticks();
    // Host time until the next tick falls due: zero while a tick is due and
    // not yet delivered. In virtual time ticks come only from
    // advance_ticks: zero when one is due, else duration::max().
    std::chrono::steady_clock::duration time_until_next_tick() const;

    DosClockReading now() const;

private:
    bool virtual_ = false;
    std::optional<CalendarTime> start_;
    std::int64_t start_seconds_ = 0;  // start_ as seconds of a plain calendar
    std::chrono::steady_clock::time_point started_;
    std::uint64_t advanced_ = 0;
    std::uint64_t delivered_ = 0;
};

// Seconds since 1970-01-01 00:00:00 of a plain calendar (no time zone), and back.
std::int64_t calendar_seconds(const CalendarTime& time);
CalendarTime calendar_from_seconds(std::int64_t seconds);

}  // namespace machine
