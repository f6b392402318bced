#pragma once
// Times read from a calendar file, turned into the machine's local time: a
// time with TZID (from the file's VTIMEZONE, else the host's zone of that
// name), in UTC, or floating (the wall clock wherever the machine is).

#include <cstdint>
#include <optional>

#include "machine/libical_on_demand.h"

namespace machine {

// Seconds of a plain calendar from 1970: of UTC, or, when floating, of the
// machine's own wall clock.
struct CalendarMoment {
    std::int64_t seconds = 0;
    bool floating = false;
};

// A DATE or DATE-TIME value of `property` with its TZID resolved.
icaltimetype zoned_time(icalproperty* property, icaltimetype value, icalcomponent* calendar);

// The property's own DATE or DATE-TIME (DTSTART, DTEND, DUE, RECURRENCE-ID,
// EXDATE, RDATE's start), zone resolved; a null time when it has none.
icaltimetype property_time(icalproperty* property, icalcomponent* calendar);

std::optional<CalendarMoment> moment_of(const icaltimetype& time);

// The moment as the machine's local calendar seconds (calendar_seconds).
std::optional<std::int64_t> local_seconds(const CalendarMoment& moment);
std::optional<std::int64_t> local_seconds(const icaltimetype& time);

// The time `local` (machine's local calendar seconds) in the zone and form
// (date or date-time) of `like`, for bounding a recurrence.
icaltimetype time_like(const icaltimetype& like, std::int64_t local);

}  // namespace machine
