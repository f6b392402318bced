// The title-bar clock as virtual time runs on: which changes redraw it and
// which change bits come back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "machine/clock.h"
#include "machine/graphics_services.h"
#include "machine/machine.h"
#include "platform/title_bar.h"
#include "platform_fixture.h"

namespace {

using platform::CHANGED_DAY;
using platform::CHANGED_HOUR;
using platform::CHANGED_MINUTE;
using platform::CHANGED_MONTH;
using platform::CHANGED_SECOND;
using platform::CHANGED_YEAR;

// The machine's clock starts at 23 June 2004 13:05:09.00; the settings give
// date format 0 and time format 0 (" 23-Jun-04  1:05:09 pm").
class ClockUpdateTest : public keys_test::PlatformFixture {
protected:
    void SetUp() override {
        write_settings(settings_bytes(0, 0, "", {}));
        platform::update_clock(true);
    }
    // Lets virtual time run on to the first tick at or after `seconds` past
    // the start. The ticks themselves are dropped: nothing here counts them,
    // and delivering months of them one by one would take long.
    void run_to(double seconds) {
        machine::Clock& clock = tm.machine().clock();
        const auto target = static_cast<std::uint64_t>(std::ceil(seconds * machine::Clock::TICKS_PER_SECOND));
        ASSERT_GE(target, clock.elapsed_ticks());
        clock.advance_ticks(target - clock.elapsed_ticks());
        clock.skip_due_ticks();
    }
    // A pixel of the clock's area left of its text, cleared to see whether
    // the next update draws.
    void mark() { tm.machine().graphics().screen().set_pixel(456, 5, false); }
    bool redrawn() const { return tm.pixel(456, 5); }
};

TEST_F(ClockUpdateTest, HundredthsAloneAreNoChange) {
    for (double at : {0.06, 0.5, 0.95}) {
        SCOPED_TRACE(at);
        run_to(at);
        mark();
        EXPECT_EQ(platform::update_clock(false), 0u);
        EXPECT_FALSE(redrawn());
    }
    EXPECT_STREQ(platform::clock_text(), " 23-Jun-04  1:05:09 pm");
    EXPECT_EQ(platform::last_clock_time().hundredths, 0);
}

TEST_F(ClockUpdateTest, NextSecondRedrawsAndReportsOnlyTheSecond) {
    run_to(1.0);
    mark();
    EXPECT_EQ(platform::update_clock(false), CHANGED_SECOND);
    EXPECT_TRUE(redrawn());
    EXPECT_STREQ(platform::clock_text(), " 23-Jun-04  1:05:10 pm");
    EXPECT_EQ(platform::last_clock_time().second, 10);
    EXPECT_EQ(platform::last_clock_time().hundredths, 0);
    // Asked again within that second: nothing.
    mark();
    EXPECT_EQ(platform::update_clock(false), 0u);
    EXPECT_FALSE(redrawn());
}

struct StepCase {
    const char* name;
    double at;  // seconds after 13:05:09
    unsigned changes;
    const char* text;
};

TEST_F(ClockUpdateTest, EachLargerFieldThatTurnsOverAddsItsBit) {
    constexpr unsigned S = CHANGED_SECOND, MI = CHANGED_MINUTE, H = CHANGED_HOUR, D = CHANGED_DAY, MO = CHANGED_MONTH,
                       Y = CHANGED_YEAR;
    constexpr double DAY = 86400;
    constexpr double MIDNIGHT = 39291;  // 24 June 00:00:00
    const StepCase steps[] = {
        {"13:05:59", 50, S, " 23-Jun-04  1:05:59 pm"},
        {"13:06:00", 51, S | MI, " 23-Jun-04  1:06:00 pm"},
        {"13:06:00 again", 51.5, 0, " 23-Jun-04  1:06:00 pm"},
        {"13:59:59", 3290, S | MI, " 23-Jun-04  1:59:59 pm"},
        {"14:00:00", 3291, S | MI | H, " 23-Jun-04  2:00:00 pm"},
        {"23:59:59", MIDNIGHT - 1, S | MI | H, " 23-Jun-04 11:59:59 pm"},
        {"24 June", MIDNIGHT, S | MI | H | D, " 24-Jun-04 12:00:00 am"},
        {"30 June 23:59:59", MIDNIGHT + 7 * DAY - 1, S | MI | H | D, " 30-Jun-04 11:59:59 pm"},
        {"1 July", MIDNIGHT + 7 * DAY, S | MI | H | D | MO, " 01-Jul-04 12:00:00 am"},
        // 184 days from 1 July to 1 January.
        {"31 December 23:59:59", MIDNIGHT + 191 * DAY - 1, S | MI | H | D | MO, " 31-Dec-04 11:59:59 pm"},
        {"1 January 2005", MIDNIGHT + 191 * DAY, S | MI | H | D | MO | Y, " 01-Jan-05 12:00:00 am"},
    };
    for (const StepCase& s : steps) {
        SCOPED_TRACE(s.name);
        run_to(s.at);
        mark();
        EXPECT_EQ(platform::update_clock(false), s.changes);
        EXPECT_EQ(redrawn(), s.changes != 0);
        EXPECT_STREQ(platform::clock_text(), s.text);
    }
}

}  // namespace
