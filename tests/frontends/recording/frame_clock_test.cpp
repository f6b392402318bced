#include "frontends/recording/frame_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct Change {
    double time_cs = 0;
    std::optional<std::int64_t> delay;  // of the frame shown until then, if it is written now
};

// Virtual time moves a tick (100 / 18.2065 = 5.4925 hundredths) at a time;
// changes within one poll come at the same time.
TEST(FrameClockTest, DelaysAreDifferencesOfRoundedTimesAndShortFramesMerge) {
    const std::vector<Change> changes = {
        {0.0, std::nullopt},   // the first picture
        {0.0, std::nullopt},   // drawn at the same time: replaces it
        {1.0, std::nullopt},   // 1 hundredth: still merged
        {5.4925, 5},           // shown since 0
        {10.985, 6},           // 11 - 5: the half dropped before comes back
        {11.9, std::nullopt},  // 12 - 11 = 1: merged into the one shown since 11
        {16.4775, 5},          // 16 - 11
        {2000.0, 1984},
    };
    frontends::FrameClock clock;
    for (const Change& change : changes) {
        EXPECT_EQ(clock.change_at(change.time_cs), change.delay) << "at " << change.time_cs;
    }
    EXPECT_EQ(clock.end_at(2054.9), 55);
    // The last frame shows for at least the shortest delay.
    EXPECT_EQ(clock.end_at(2000.0), frontends::MIN_FRAME_DELAY_CS);
}

TEST(FrameClockTest, TimeGoingBackIsTakenAsNoTimeAtAll) {
    frontends::FrameClock clock;
    clock.change_at(100.0);
    EXPECT_EQ(clock.change_at(50.0), std::nullopt);
    EXPECT_EQ(clock.change_at(103.0), 3);
}

}  // namespace
