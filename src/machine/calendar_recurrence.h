#pragma once
// The starts of one event's or to-do's instances: its first start, RRULE
// and RDATE, less EXDATE, in time order within a window. The expansion is
// bounded (a window per frequency, a cap on libical's steps and on the
// instances kept), so that no rule of a file, however hostile, can hang it.

#include <cstdint>
#include <functional>

#include "machine/libical_on_demand.h"

namespace machine {

struct InstanceWindow {
    std::int64_t from_local = 0;  // machine's local calendar seconds
    std::int64_t until_local = 0;
};

inline constexpr std::int64_t CALENDAR_HORIZON_SECONDS = std::int64_t{5} * 366 * 86400;
inline constexpr int MAX_RECURRENCE_STEPS = 100000;
inline constexpr int MAX_INSTANCES = 5000;

// Calls `visit` with each instance's start (local calendar seconds and the
// start as the file gives it), in order, until it returns false. A
// component with RECURRENCE-ID (one changed instance) is visited once.
void for_each_instance(icalcomponent* component, icalcomponent* calendar, const icaltimetype& first,
                       const InstanceWindow& window,
                       const std::function<bool(std::int64_t local, const icaltimetype& start)>& visit);

}  // namespace machine
