/*
 * Writes a settings file and a picture to the test machine's drive, draws the start screen and
 * checks which pixels are set. The files must be there first, as draw_start_screen takes no
 * arguments. Text is checked by area, set inside the expected cells and blank around them, so the
 * tests pin its position and not the shape of the letters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/start_screen.h"
#include "platform_fixture.h"
#include "support/screen_drawing.h"

namespace {

class StartScreenTest : public keys_test::PlatformFixture {
protected:
    bool any_set(int x0, int x1, int y0, int y1) { return test_support::count_set(screen(), x0, y0, x1, y1) > 0; }
    void write_picture() {
        // 12 x 2, every pixel set (row bytes 0xFF 0xF0 as stored).
        std::vector<std::uint8_t> file(128, 0);
        // The window's last column and row are inclusive and the first ones stay 0, so 11 and 1
        // give 12 x 2.
        file[8] = 11;
        file[10] = 1;
        file[66] = 2;
        // Bytes from 0xC0 up count as run lengths, so each value is stored as a run of one: 0xC1,
        // then the byte.
        const std::uint8_t data[] = {0xC1, 0xFF, 0xC1, 0xF0, 0xC1, 0xFF, 0xC1, 0xF0};
        file.insert(file.end(), std::begin(data), std::end(data));
        tm.write_file("PIC.PCX", std::string(file.begin(), file.end()));
    }
};

TEST_F(StartScreenTest, PictureAtTheTopLeftAndLinesCentredAt73And117) {
    write_picture();
    write_settings(settings_bytes(0, 0, "C:\\PIC.PCX", {"A", "", "Hello"}));
    platform::draw_start_screen();
    // The dump reaches two columns and one row past the picture, so one drawn too large would
    // show.
    EXPECT_EQ(tm.dump(0, 0, 13, 2),
              "############..\n"
              "############..\n"
              "..............\n");
    // "A" at 320 - 5 = 315, cells 315..324, rows 73..83.
    EXPECT_TRUE(any_set(315, 324, 73, 83));
    EXPECT_FALSE(any_set(200, 314, 60, 94));
    EXPECT_FALSE(any_set(325, 440, 60, 94));
    // The empty middle line leaves rows 84..116 blank.
    EXPECT_FALSE(any_set(100, 540, 84, 116));
    // "Hello" at 320 - 25 = 295, cells 295..344, rows 117..127.
    EXPECT_TRUE(any_set(295, 304, 117, 127));
    EXPECT_TRUE(any_set(335, 344, 117, 127));
    EXPECT_FALSE(any_set(200, 294, 117, 140));
    EXPECT_FALSE(any_set(345, 440, 117, 140));
    EXPECT_FALSE(any_set(100, 540, 128, 199));
}

TEST_F(StartScreenTest, MiddleLineAt95AndNoPictureWhenItCannotLoad) {
    // Nothing writes this picture, yet the text must still appear.
    write_settings(settings_bytes(0, 0, "C:\\MISSING.PCX", {"", "Quolex", ""}));
    platform::draw_start_screen();
    EXPECT_FALSE(any_set(0, 639, 0, 94));
    // "Quolex" at 320 - 30 = 290, cells 290..349, rows 95..105.
    EXPECT_TRUE(any_set(290, 299, 95, 105));
    EXPECT_TRUE(any_set(340, 349, 95, 105));
    EXPECT_FALSE(any_set(0, 289, 95, 199));
    EXPECT_FALSE(any_set(350, 639, 95, 199));
    EXPECT_FALSE(any_set(0, 639, 106, 199));
}

TEST_F(StartScreenTest, NoSettingsFileDrawsNothing) {
    platform::draw_start_screen();
    EXPECT_FALSE(any_set(0, 639, 0, 199));
}

}  // namespace
