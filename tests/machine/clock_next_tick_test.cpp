/*
 * Checks how long the clock says to wait for its next tick: in virtual time, where none falls due
 * until ticks are let pass, and in real time, where the wait is at most one period.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "machine/clock.h"

namespace machine {
namespace {

using std::chrono::steady_clock;

TEST(ClockNextTick, VirtualTimeWaitsOnlyForTicksLetPass) {
    Clock clock(CalendarTime{2026, 1, 2, 3, 4, 5}, true);
    EXPECT_EQ(clock.time_until_next_tick(), steady_clock::duration::max());
    clock.advance_ticks(2);
    EXPECT_EQ(clock.time_until_next_tick(), steady_clock::duration::zero());
    EXPECT_TRUE(clock.take_due_tick());
    // One of the two ticks is still to be taken, so the wait stays zero.
    EXPECT_EQ(clock.time_until_next_tick(), steady_clock::duration::zero());
    EXPECT_TRUE(clock.take_due_tick());
    EXPECT_EQ(clock.time_until_next_tick(), steady_clock::duration::max());
}

TEST(ClockNextTick, RealTimeWaitsNoLongerThanOneTick) {
    Clock clock(std::nullopt, false);
    clock.advance_ticks(1);
    EXPECT_EQ(clock.time_until_next_tick(), steady_clock::duration::zero()) << "a tick let pass is due at once";
    // Drops the tick let pass above, so the next wait is for a real one.
    clock.skip_due_ticks();
    const steady_clock::duration wait = clock.time_until_next_tick();
    const auto period = std::chrono::duration_cast<steady_clock::duration>(
        std::chrono::duration<double>(1.0 / Clock::TICKS_PER_SECOND));
    // Zero only if the next tick fell due between the two calls.
    EXPECT_LE(wait, period + std::chrono::microseconds(1));
    if (wait == steady_clock::duration::zero()) {
        EXPECT_GT(clock.elapsed_ticks(), clock.delivered_ticks());
    }
}

}  // namespace
}  // namespace machine
