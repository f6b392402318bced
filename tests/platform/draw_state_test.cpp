/*
 * Exercises the drawing calls and checks that the recorded state agrees with what the machine's
 * graphics services hold. Most tests set a few fields, call one routine, then read draw_state(),
 * gfx() and, where something was drawn, the pixels. The state changes with each setter, so tests
 * that need an earlier value copy it first. The begin_drawing and end_drawing bracket is tested
 * directly and also through the box and text routines, which must give back the caller's settings
 * when no outer bracket is open.
 */
#include "platform/draw_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/graphics_mode.h"
#include "platform/image_record.h"
#include "platform/program_state.h"
#include "platform/text_hooks.h"
#include "support/program_fixture.h"

namespace draw_tests {
namespace {

using namespace platform;

// Bytes 0 and 1 differ, so a check for 0xAA in byte 1 fails if only the first byte was repeated.
constexpr std::uint8_t CHECKER[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
constexpr std::uint8_t STRIPES[8] = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};

class DrawStateTest : public test_support::ProgramFixture {
protected:
    // Compares each field with the services' own value, so a setter that only recorded its
    // argument, or only passed it on, is caught.
    void expect_machine_matches_mirror() {
        const DrawState& s = draw_state();
        EXPECT_EQ(gfx().pen_x(), s.x);
        EXPECT_EQ(gfx().pen_y(), s.y);
        EXPECT_EQ(gfx().colour(), s.colour);
        EXPECT_EQ(gfx().replace_rule(), s.replace_rule);
        EXPECT_EQ(gfx().line_type(), s.line_type);
        EXPECT_EQ(gfx().font_id(), s.font);
        EXPECT_EQ(std::memcmp(gfx().fill_pattern().data(), s.fill_pattern, 8), 0);
    }
};

TEST_F(DrawStateTest, MirrorStartsAtZero) {
    const DrawState& s = draw_state();
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.font, 0);
    EXPECT_EQ(s.colour, 0);
    EXPECT_EQ(s.line_type, 0);
    EXPECT_EQ(drawing_depth(), 0);
    EXPECT_EQ(std::memcmp(s.fill_pattern, std::array<std::uint8_t, 8>{}.data(), 8), 0);
}

TEST_F(DrawStateTest, SettersRecordAndReachTheServices) {
    move_to(12, -3);
    set_colour(0);
    set_replace_rule(3);
    set_line_type(0xF0F0);
    set_fill_pattern(CHECKER);
    set_font(FONT_8X8);
    const DrawState& s = draw_state();
    EXPECT_EQ(s.x, 12);
    EXPECT_EQ(s.y, -3);
    EXPECT_EQ(s.colour, 0);
    EXPECT_EQ(s.replace_rule, 3);
    EXPECT_EQ(s.line_type, 0xF0F0);
    EXPECT_EQ(s.font, FONT_8X8);
    EXPECT_EQ(s.fill_pattern[1], 0xAA);
    expect_machine_matches_mirror();
}

TEST_F(DrawStateTest, LinesAndRectanglesMoveThePenToTheirStart) {
    set_colour(1);
    draw_line(10, 20, 15, 20);
    EXPECT_EQ(draw_state().x, 10);
    EXPECT_EQ(draw_state().y, 20);
    // The dump takes one column on each side of the line: columns 10 to 15 give six set pixels,
    // both end points included.
    EXPECT_EQ(tm.dump(9, 20, 16, 20), ".######.\n");
    draw_rectangle(30, 40, 33, 42, FILL_OUTLINE);
    EXPECT_EQ(draw_state().x, 30);
    EXPECT_EQ(draw_state().y, 40);
    EXPECT_EQ(tm.dump(30, 40, 33, 42), "####\n#..#\n####\n");
}

TEST_F(DrawStateTest, NestedBracketRestoresOnlyAtTheOutermostEnd) {
    set_colour(1);
    set_replace_rule(0);
    set_line_type(0xFFFF);
    set_font(FONT_10X11);
    move_to(5, 6);
    // This has to be a copy, because draw_state() refers to the live record that the setters below
    // change.
    const DrawState entry = draw_state();

    begin_drawing();
    EXPECT_EQ(drawing_depth(), 1);
    set_colour(0);
    set_replace_rule(3);
    set_font(FONT_8X8);
    set_fill_pattern(CHECKER);
    set_line_type(0x0F0F);
    move_to(100, 100);

    begin_drawing();
    // Only the rule and the pattern change at the inner level, so the colour 0 checked afterwards
    // still comes from the outer one.
    set_replace_rule(2);
    set_fill_pattern(STRIPES);
    end_drawing();
    // The inner routine leaves its own settings in force.
    EXPECT_EQ(drawing_depth(), 1);
    EXPECT_EQ(draw_state().replace_rule, 2);
    EXPECT_EQ(draw_state().fill_pattern[0], 0xFF);
    EXPECT_EQ(draw_state().colour, 0);

    end_drawing();
    EXPECT_EQ(drawing_depth(), 0);
    // Everything saved at the outer entry is back, the never-set pattern as zeros.
    EXPECT_EQ(std::memcmp(&draw_state(), &entry, sizeof entry), 0);
    // The snapshot taken at the outer begin_drawing must survive the inner one; saving again at
    // depth 2 would have stored rule 3 and colour 0 here.
    EXPECT_EQ(std::memcmp(&saved_draw_state(), &entry, sizeof entry), 0);
    EXPECT_EQ(draw_state().fill_pattern[0], 0);
    expect_machine_matches_mirror();
}

TEST_F(DrawStateTest, RestoreAppliesEveryField) {
    DrawState wanted;
    wanted.x = 7;
    wanted.y = 8;
    wanted.font = FONT_8X8;
    wanted.replace_rule = 1;
    wanted.colour = 0;
    wanted.line_type = 0xAAAA;
    std::memcpy(wanted.fill_pattern, STRIPES, 8);
    restore_draw_state(wanted);
    EXPECT_EQ(std::memcmp(&draw_state(), &wanted, sizeof wanted), 0);
    expect_machine_matches_mirror();
    DrawState copy;
    save_draw_state(copy);
    EXPECT_EQ(std::memcmp(&copy, &wanted, sizeof wanted), 0);
}

TEST_F(DrawStateTest, UnmatchedEndIsIgnored) {
    // The depth must stay at 0 and not go to -1, or the pair below would no longer be outermost
    // and colour 1 would not come back.
    end_drawing();
    EXPECT_EQ(drawing_depth(), 0);
    set_colour(1);
    begin_drawing();
    set_colour(0);
    end_drawing();
    EXPECT_EQ(draw_state().colour, 1);
}

TEST_F(DrawStateTest, PutImageAndPutTextLeaveTheMirror) {
    set_colour(1);
    set_replace_rule(0);
    move_to(3, 4);
    const DrawState before = draw_state();
    // Eight header bytes, then one row of pixels: 0xCA is 11001010 in binary, which is drawn as
    // ##..#.#.
    const std::uint8_t image[8 + 1] = {1, 0, 1, 0, 8, 0, 1, 0, 0xCA};
    // The 3 passed here differs from the current rule 0, so the checks below show that it does not
    // stay behind in the record or in the services.
    put_image(20, 10, 3, image, sizeof image);
    put_text(50, 50, "Hi");
    EXPECT_EQ(std::memcmp(&draw_state(), &before, sizeof before), 0);
    EXPECT_EQ(gfx().replace_rule(), 0);
    // Bit 7 is the leftmost pixel.
    EXPECT_EQ(tm.dump(20, 10, 27, 10), "##..#.#.\n");
}

TEST_F(DrawStateTest, GetImageThenPutImageRoundTrip) {
    set_colour(1);
    draw_line(0, 0, 9, 9);
    // Ten pixels need two bytes a row, so the image takes 8 + 2 * 10 = 28 bytes; the last four are
    // a guard filled with 0xEE.
    std::uint8_t record[8 + 2 * 10 + 4] = {};
    std::memset(record + 28, 0xEE, 4);
    get_image(0, 0, 9, 9, record, 28);
    EXPECT_EQ(image_width(record), 10);
    EXPECT_EQ(image_height(record), 10);
    // The diagonal sets pixel 0 in row 0, which is 0x80, and pixel 1 in row 1, which is 0x40 two
    // bytes further on.
    EXPECT_EQ(record[8], 0x80);
    EXPECT_EQ(record[8 + 2], 0x40);
    EXPECT_EQ(record[28], 0xEE);  // nothing past the capacity
    put_image(100, 100, 0, record, 28);
    EXPECT_TRUE(tm.pixel(100, 100));
    EXPECT_TRUE(tm.pixel(109, 109));
    EXPECT_FALSE(tm.pixel(101, 100));
}

TEST_F(DrawStateTest, SolidBoxInvertsAndIsBracketed) {
    set_colour(1);
    draw_rectangle(10, 10, 14, 11, FILL_SOLID);
    set_colour(0);
    set_replace_rule(2);
    // The box covers columns 12 to 16 of rows 11 and 12. On row 11 it meets the rectangle in
    // columns 12 to 14, which go blank, while 15 and 16 become set.
    draw_solid_box(12, 11, 16, 12);
    EXPECT_EQ(tm.dump(10, 10, 16, 12),
              "#####..\n"
              "##...##\n"
              "..#####\n");
    EXPECT_EQ(draw_state().colour, 0);
    EXPECT_EQ(draw_state().replace_rule, 2);
    EXPECT_EQ(gfx().replace_rule(), 2);
    EXPECT_EQ(drawing_depth(), 0);
}

TEST_F(DrawStateTest, FixedCellTextMeasures) {
    EXPECT_EQ(text_width(FONT_8X8, "abcd"), 32);
    EXPECT_EQ(text_width(FONT_10X11, "abcd"), 40);
    // The ampersand takes a cell like other characters: 3 * 10 = 30.
    EXPECT_EQ(text_width(FONT_10X11, "a&b"), 30);
    EXPECT_EQ(text_width(FONT_10X11, ""), 0);
    EXPECT_EQ(line_height(FONT_8X8), 8);
    EXPECT_EQ(line_height(FONT_10X11), 11);
    EXPECT_EQ(text_hooks().text_width, fixed_text_width);
}

TEST_F(DrawStateTest, DrawTextIsBracketedAndReturnsItsWidth) {
    set_colour(1);
    set_replace_rule(0);
    set_font(FONT_10X11);
    EXPECT_EQ(draw_text(40, 60, 3, FONT_8X8, "ab"), 16);
    EXPECT_EQ(draw_state().replace_rule, 0);
    EXPECT_EQ(draw_state().font, FONT_10X11);
    EXPECT_EQ(gfx().font_id(), FONT_10X11);
    // Counting set pixels in the 16 by 8 area shows that something was drawn without tying the
    // test to the glyph shapes.
    int set = 0;
    for (int y = 60; y < 68; ++y)
        for (int x = 40; x < 56; ++x) set += tm.pixel(x, y) ? 1 : 0;
    EXPECT_GT(set, 0);
    EXPECT_FALSE(tm.pixel(56, 60));

    begin_drawing();
    // With an outer bracket open, the end inside draw_text is not the outermost, so its rule 3 and
    // its font stay in force until the end_drawing below.
    draw_text(40, 80, 3, FONT_8X8, "ab");
    EXPECT_EQ(draw_state().replace_rule, 3);
    EXPECT_EQ(draw_state().font, FONT_8X8);
    end_drawing();
    EXPECT_EQ(draw_state().font, FONT_10X11);
}

}  // namespace
}  // namespace draw_tests
