#pragma once
// How long a front end waiting for a key may sleep in real time: until the
// machine's next timer tick falls due, and never longer than a tick's
// period. A tick already due goes to the program at once (no sleep); but
// when nobody takes it (no program runs to deliver ticks), the next wait
// is a whole period again rather than a loop that never sleeps.

#include <chrono>
#include <cstdint>
#include <optional>

namespace machine {
class Clock;
}

namespace frontends {

class TickWait {
public:
    using Duration = std::chrono::steady_clock::duration;

    // The machine's timer tick period, on the host's clock.
    static Duration tick_period();

    // The sleep before the next tick, from what the clock tells: the time
    // until the tick (zero while one is due) and the ticks delivered so far.
    Duration next(Duration until_tick, std::uint64_t delivered_ticks);
    Duration next(const machine::Clock& clock);

private:
    std::optional<std::uint64_t> delivered_when_due_;
};

}  // namespace frontends
