#include "frontends/kit/tick_wait.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "machine/clock.h"

namespace {

using frontends::TickWait;
using Duration = TickWait::Duration;
using std::chrono::milliseconds;

TEST(TickWaitTest, TheTickPeriodIsTheMachinesEighteenthOfASecond) {
    EXPECT_GT(TickWait::tick_period(), milliseconds(54));
    EXPECT_LT(TickWait::tick_period(), milliseconds(55));
}

// One wait after another, as a front end polls: what the clock says and
// how long the front end sleeps.
struct Step {
    Duration until_tick;
    std::uint64_t delivered;
    Duration sleep;
};

TEST(TickWaitTest, ADueTickIsTakenAtOnceAndOneNobodyTakesWaitsAPeriod) {
    const Duration period = TickWait::tick_period();
    const Step steps[] = {
        {milliseconds(20), 0, milliseconds(20)},  // before the tick: until it
        {Duration::max(), 0, period},             // no tick in sight: a period at most
        {Duration::zero(), 0, Duration::zero()},  // due: at once
        {Duration::zero(), 0, period},            // still due, nobody took it: a period
        {Duration::zero(), 0, period},
        {Duration::zero(), 1, Duration::zero()},  // taken, and the next one due: at once
        {milliseconds(3), 2, milliseconds(3)},
        {Duration::zero(), 2, Duration::zero()},
    };
    TickWait wait;
    int index = 0;
    for (const Step& step : steps) {
        EXPECT_EQ(wait.next(step.until_tick, step.delivered), step.sleep) << "step " << index;
        ++index;
    }
}

TEST(TickWaitTest, ReadsTheMachinesClock) {
    machine::Clock clock(std::nullopt, true);
    TickWait wait;
    EXPECT_EQ(wait.next(clock), TickWait::tick_period());
    clock.advance_ticks(1);
    EXPECT_EQ(wait.next(clock), Duration::zero());
    EXPECT_EQ(wait.next(clock), TickWait::tick_period());
    ASSERT_TRUE(clock.take_due_tick());
    EXPECT_EQ(wait.next(clock), TickWait::tick_period());
}

}  // namespace
