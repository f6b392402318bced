#pragma once
// The alarm times of one event or to-do: each VALARM's TRIGGER (before or
// after its start or end, or at a given time, with its REPEATs), on every
// instance of a recurring one; with `starts`, an event's starts as well.

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/libical_on_demand.h"

namespace machine {

struct AlarmSearch {
    std::int64_t from_local = 0;  // machine's local calendar seconds, whole minutes
    bool starts = false;          // events' starts count as alarms
    // The starts of instances changed by a component of their own
    // (RECURRENCE-ID): the recurring one leaves them out.
    std::vector<std::int64_t> overridden;
};

// The earliest alarm time at or after search.from_local, in whole minutes of
// local calendar seconds; cancelled ones (and completed to-dos) give none.
// `below`, an alarm found elsewhere, spares expanding what would come later.
std::optional<std::int64_t> earliest_alarm(icalcomponent* component, icalcomponent* calendar, const AlarmSearch& search,
                                           std::optional<std::int64_t> below);

}  // namespace machine
