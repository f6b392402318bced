/*
 * Checks when a changed screen is due to be shown and how long a caller may wait meanwhile. The
 * times are handed in by the test, so nothing sleeps and the edges can be hit to the millisecond.
 */
#include "frontends/kit/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using frontends::FramePacer;
using std::chrono::milliseconds;

const FramePacer::Clock::time_point T0{std::chrono::seconds(100)};

TEST(FramePacerTest, AChangeIsDueAFrameAfterTheFirstChangeNotYetShown) {
    FramePacer pacer;
    EXPECT_FALSE(pacer.pending());
    EXPECT_FALSE(pacer.due(T0 + milliseconds(1000)));
    pacer.changed(T0);
    // Later changes do not put the frame off: long drawing still shows.
    pacer.changed(T0 + milliseconds(10));
    EXPECT_TRUE(pacer.pending());
    // The 16 ms run from the first change at T0; counted from the second one, the frame would be
    // due only at 26 ms.
    EXPECT_FALSE(pacer.due(T0 + milliseconds(15)));
    EXPECT_TRUE(pacer.due(T0 + milliseconds(16)));
    pacer.shown();
    EXPECT_FALSE(pacer.pending());
    EXPECT_FALSE(pacer.due(T0 + milliseconds(100)));
    // The next frame counts from the next change.
    pacer.changed(T0 + milliseconds(100));
    EXPECT_FALSE(pacer.due(T0 + milliseconds(115)));
    EXPECT_TRUE(pacer.due(T0 + milliseconds(116)));
}

TEST(FramePacerTest, AWaitIsCutToAFrameOnlyWhileAChangeIsPending) {
    FramePacer pacer;
    EXPECT_EQ(pacer.bound_wait(milliseconds(55)), milliseconds(55));
    pacer.changed(T0);
    // The shorter of the two waits counts: 55 ms is cut to the 16 ms of a frame, while 3 ms stays
    // as it is.
    EXPECT_EQ(pacer.bound_wait(milliseconds(55)), milliseconds(16));
    EXPECT_EQ(pacer.bound_wait(milliseconds(3)), milliseconds(3));
    pacer.shown();
    EXPECT_EQ(pacer.bound_wait(milliseconds(55)), milliseconds(55));
}

}  // namespace
