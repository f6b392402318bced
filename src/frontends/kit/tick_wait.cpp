/*
 * Turns the time left until the next tick into a sleep, remembering the delivered count at which a
 * due tick last got no sleep.
 */
#include "frontends/kit/tick_wait.h"

#include <algorithm>

#include "machine/clock.h"

namespace frontends {

TickWait::Duration TickWait::tick_period() {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1.0 / machine::Clock::TICKS_PER_SECOND));
}

TickWait::Duration TickWait::next(Duration until_tick, std::uint64_t delivered_ticks) {
    if (until_tick > Duration::zero()) return std::min(until_tick, tick_period());
    // Due: the first time since a tick was delivered, at once.
    if (delivered_when_due_ != delivered_ticks) {
        // While the count stays at 7, only the first due call returns zero; a count of 8 allows it
        // again.
        delivered_when_due_ = delivered_ticks;
        return Duration::zero();
    }
    return tick_period();
}

TickWait::Duration TickWait::next(const machine::Clock& clock) {
    return next(clock.time_until_next_tick(), clock.delivered_ticks());
}

}  // namespace frontends
