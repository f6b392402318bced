// Mode, the last graphics screen, fonts found and selected, and absent services.

#include "machine/graphics_fixture.h"

namespace machine_test {
namespace {

TEST(GraphicsMode, ModeSetClearsAndLastGraphicsScreenIsKeptAfterLeaving) {
    // A plain object is used here, not the fixture, because the test needs to see the text mode it
    // starts in.
    machine::GraphicsServices gfx;
    EXPECT_EQ(gfx.mode(), machine::GFX_MODE_TEXT);
    gfx.set_mode(machine::GFX_MODE_GRAPHICS);
    EXPECT_EQ(gfx.mode(), machine::GFX_MODE_GRAPHICS);
    gfx.screen().set_pixel(5, 6, true);
    EXPECT_TRUE(gfx.last_graphics_screen().pixel(5, 6));  // the live screen

    // Leaving graphics mode clears the screen, but the picture it held stays readable through
    // last_graphics_screen.
    gfx.set_mode(machine::GFX_MODE_TEXT);
    EXPECT_FALSE(gfx.screen().pixel(5, 6));
    EXPECT_TRUE(gfx.last_graphics_screen().pixel(5, 6));
    gfx.set_mode(machine::GFX_MODE_TEXT);  // text to text keeps the copy
    // A pixel set on the screen in text mode must not reach the kept picture.
    gfx.screen().set_pixel(7, 7, true);
    EXPECT_TRUE(gfx.last_graphics_screen().pixel(5, 6));
    EXPECT_FALSE(gfx.last_graphics_screen().pixel(7, 7));

    gfx.set_mode(machine::GFX_MODE_GRAPHICS);
    EXPECT_FALSE(gfx.screen().pixel(5, 6));
    EXPECT_FALSE(gfx.screen().pixel(7, 7));
    // Back in graphics mode last_graphics_screen shows the live, cleared screen again, so the kept
    // picture is gone.
    EXPECT_FALSE(gfx.last_graphics_screen().pixel(5, 6));

    gfx.screen().set_pixel(1, 1, true);
    gfx.set_mode(machine::GFX_MODE_GRAPHICS);  // graphics again: cleared too
    EXPECT_FALSE(gfx.screen().pixel(1, 1));
}

TEST(GraphicsMode, ResetReturnsToPowerOnState) {
    machine::GraphicsServices gfx;
    gfx.set_mode(machine::GFX_MODE_GRAPHICS);
    gfx.screen().set_pixel(1, 1, true);
    // Leaving graphics mode makes the kept picture, which reset has to drop as well.
    gfx.set_mode(machine::GFX_MODE_TEXT);
    // Colour, rule, line type, font and pen are all moved off their starting values, so the checks
    // below cannot pass unless reset restores each one.
    gfx.set_colour(0);
    gfx.set_replace_rule(3);
    gfx.set_line_type(0x1234);
    gfx.select_font(gfx.find_font(machine::GFX_FONT_8X8));
    gfx.move_pen(4, 5);
    gfx.reset();
    EXPECT_EQ(gfx.mode(), machine::GFX_MODE_TEXT);
    EXPECT_FALSE(gfx.last_graphics_screen().pixel(1, 1));
    EXPECT_EQ(gfx.colour(), 1);
    EXPECT_EQ(gfx.replace_rule(), 0);
    EXPECT_EQ(gfx.line_type(), 0xFFFF);
    EXPECT_EQ(gfx.font_id(), machine::GFX_FONT_10X11);
    EXPECT_EQ(gfx.pen_x(), 0);
    EXPECT_EQ(gfx.pen_y(), 0);
}

TEST(GraphicsMode, FindFontAnswersEightForBothFontsAndSelectSwitches) {
    machine::GraphicsServices gfx;
    gfx.set_mode(machine::GFX_MODE_GRAPHICS);
    const auto big = gfx.find_font(0x0A0B);
    const auto small = gfx.find_font(0x0808);
    EXPECT_EQ(big.ax, 8);
    EXPECT_EQ(small.ax, 8);
    // An id that matches neither font is answered with ax 0.
    EXPECT_EQ(gfx.find_font(0x0C0C).ax, 0);

    gfx.select_font(small);
    gfx.text(0, 0, "\xDB\xDB");
    // Two 8 x 8 cells end at column 15 and row 7. In this 2 x 2 window only the top left pixel
    // belongs to them, which fixes both the width and the height of the font.
    EXPECT_EQ(test_support::dump_screen(gfx.screen(), 15, 7, 16, 8), "#.\n..\n");
    gfx.screen().clear();
    gfx.select_font(machine::GfxFontReference{0, 0});  // not a reference find-font gave
    // A reference that is not valid leaves the font selected before in place.
    EXPECT_EQ(gfx.font_id(), 0x0808);
    gfx.select_font(big);
    gfx.text(0, 0, "\xDB\xDB");
    // Two 10 x 11 cells end at column 19 and row 10, so the window again shows just their last
    // corner.
    EXPECT_EQ(test_support::dump_screen(gfx.screen(), 19, 10, 20, 11), "#.\n..\n");
}

TEST(GraphicsMode, AbsentServicesDoNothingAndFindNoFont) {
    // The argument makes the services absent: calls are accepted, but mode, screen and output
    // buffers stay as they were.
    machine::GraphicsServices gfx(false);
    EXPECT_FALSE(gfx.present());
    gfx.set_mode(machine::GFX_MODE_GRAPHICS);
    EXPECT_EQ(gfx.mode(), machine::GFX_MODE_TEXT);
    // The screen object itself can still be written. This pixel is a marker that a mode set would
    // have cleared.
    gfx.screen().set_pixel(3, 3, true);
    gfx.set_mode(machine::GFX_MODE_TEXT);
    EXPECT_TRUE(gfx.screen().pixel(3, 3));  // not cleared: nothing answered
    gfx.move_pen(0, 0);
    gfx.rectangle_to(100, 100, machine::GFX_FILL_SOLID);
    gfx.line_to(200, 10);
    gfx.text(0, 50, "ABC");
    // A complete 8 x 1 record with every pixel set, which would draw eight pixels if the services
    // were present.
    const std::uint8_t record[9] = {1, 0, 1, 0, 8, 0, 1, 0, 0xFF};
    gfx.put_image(20, 20, 0, record, sizeof record);
    std::uint8_t out[16] = {};
    gfx.get_image(0, 0, 7, 0, out, sizeof out);
    // A written record would begin with a 1, so a zero here shows that the buffer was left alone.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(test_support::count_set(gfx.screen()), 1);
    EXPECT_EQ(gfx.find_font(0x0A0B).ax, 0);
    EXPECT_EQ(gfx.find_font(0x0808).ax, 0);
}

}  // namespace
}  // namespace machine_test
