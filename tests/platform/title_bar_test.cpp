/*
 * Draws the title bar and its clock on the test machine and checks the band, the text positions,
 * the reported changes and the drawing state left behind. The band is set and the text clear, so a
 * solid column means no text there and a clear pixel means a letter. The clock text depends on the
 * settings file, which SetUp writes before each test, and on the machine's fixed start time.
 */
#include <gtest/gtest.h>

#include <string>

#include "machine/graphics_services.h"
#include "machine/machine.h"
#include "platform/title_bar.h"
#include "platform_fixture.h"
#include "support/screen_drawing.h"

namespace {

class TitleBarTest : public keys_test::PlatformFixture {
protected:
    // Format indices 0 and 0 give the long clock text with seconds; a test that wants another form
    // overwrites the file before its first update.
    void SetUp() override { write_settings(settings_bytes(0, 0, "", {})); }
    // Both ends count: rows 0 to 9 need ten set pixels.
    bool column_set(int x, int y0, int y1) { return test_support::count_set(screen(), x, y0, x, y1) == y1 - y0 + 1; }
    bool any_clear(int x0, int x1, int y0, int y1) {
        return test_support::count_set(screen(), x0, y0, x1, y1) < (x1 - x0 + 1) * (y1 - y0 + 1);
    }
};

TEST_F(TitleBarTest, BandEndsAtX638WithTheTextsInColourZero) {
    platform::draw_title_bar("Left", "Centre", true);
    for (int y = 0; y <= 9; ++y) {
        EXPECT_TRUE(tm.pixel(0, y)) << y;
        EXPECT_TRUE(tm.pixel(638, y)) << y;
        EXPECT_FALSE(tm.pixel(639, y)) << y;
    }
    EXPECT_FALSE(tm.pixel(0, 10));
    EXPECT_FALSE(tm.pixel(638, 10));
    // "Left" in cells 1..32; "Centre" at (639 - 48) / 2 = 295, cells 295..342.
    EXPECT_TRUE(any_clear(1, 32, 1, 8));
    EXPECT_TRUE(column_set(33, 0, 9));
    EXPECT_TRUE(column_set(294, 0, 9));
    EXPECT_TRUE(any_clear(295, 302, 1, 8));  // 'C'
    EXPECT_TRUE(any_clear(335, 342, 1, 8));  // 'e'
    EXPECT_TRUE(column_set(343, 0, 9));
    EXPECT_STREQ(platform::clock_text(), " 23-Jun-04  1:05:09 pm");
}

TEST_F(TitleBarTest, ClockTextEndsAtX636AndItsAreaStartsAt455) {
    platform::update_clock(true);
    // 22 characters from 637 - 176 = 461; the first is a space, the last 'm'.
    EXPECT_TRUE(tm.pixel(455, 0));
    EXPECT_FALSE(tm.pixel(454, 0));
    // The leading space fills cells 461..468, so the band stays solid from its left edge to 468.
    for (int x = 455; x <= 468; ++x) EXPECT_TRUE(column_set(x, 0, 9)) << x;
    EXPECT_TRUE(any_clear(629, 636, 1, 8));
    EXPECT_TRUE(column_set(637, 0, 9));
    EXPECT_TRUE(column_set(638, 0, 9));
    EXPECT_FALSE(tm.pixel(639, 0));
}

TEST_F(TitleBarTest, ShorterClockTextStillEndsAtX636) {
    write_settings(settings_bytes(1, 6, "", {}));
    platform::update_clock(true);
    // " 23-Jun 13:05": 13 characters from 637 - 104 = 533.
    EXPECT_STREQ(platform::clock_text(), " 23-Jun 13:05");
    // Here the leading space ends at 533 + 7 = 540, so the place where the longer text began must
    // be solid.
    for (int x = 455; x <= 540; ++x) EXPECT_TRUE(column_set(x, 0, 9)) << x;
    EXPECT_TRUE(any_clear(629, 636, 1, 8));
    EXPECT_TRUE(column_set(637, 0, 9));
}

TEST_F(TitleBarTest, UpdateWithinTheSameSecondDrawsNothing) {
    // No time has been shown before this call, so every field counts as changed.
    EXPECT_EQ(platform::update_clock(false), platform::CHANGED_SECOND | platform::CHANGED_MINUTE |
                                                 platform::CHANGED_HOUR | platform::CHANGED_DAY |
                                                 platform::CHANGED_MONTH | platform::CHANGED_YEAR);
    // Column 460 is in the clock's area but left of the text at 461, so any redraw would set this
    // pixel again.
    screen().set_pixel(460, 5, false);
    EXPECT_EQ(platform::update_clock(false), 0u);
    EXPECT_FALSE(tm.pixel(460, 5));
    // Forced, it draws again and still reports no change.
    EXPECT_EQ(platform::update_clock(true), 0u);
    EXPECT_TRUE(tm.pixel(460, 5));
    platform::AlarmTime shown = platform::last_clock_time();
    EXPECT_EQ(shown.year, 2004);
    EXPECT_EQ(shown.second, 9);
    EXPECT_EQ(shown.hundredths, 0);
}

TEST_F(TitleBarTest, LeavesTheCallersDrawingStateAsItWas) {
    // These are set before the call so that the checks below can tell whether the bar put them
    // back.
    platform::set_colour(1);
    platform::set_replace_rule(3);
    platform::set_font(platform::FONT_10X11);
    platform::draw_title_bar(nullptr, nullptr, true);
    EXPECT_EQ(platform::draw_state().colour, 1);
    EXPECT_EQ(platform::draw_state().replace_rule, 3);
    EXPECT_EQ(platform::draw_state().font, platform::FONT_10X11);
    EXPECT_EQ(platform::drawing_depth(), 0);
}

}  // namespace
