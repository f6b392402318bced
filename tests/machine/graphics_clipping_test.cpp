// Everything clips to the screen: shapes, lines, images and text half off
// any edge draw exactly their on-screen part.

#include "machine/graphics_fixture.h"

namespace machine_test {
namespace {

// XOR shows a double draw as a missing pixel, so each count proves both the clipping and that no
// pixel is drawn twice. Corners are inclusive: (-5,-5)..(3,2) leaves columns 0..3 by rows 0..2,
// which is 4 * 3.
TEST_F(GraphicsTest, ShapesClipAtEachEdge) {
    gfx.set_replace_rule(machine::GFX_RULE_XOR);  // a pixel drawn twice would vanish
    rect(-5, -5, 3, 2, machine::GFX_FILL_SOLID);
    EXPECT_EQ(count_set(), 4 * 3);
    gfx.screen().clear();
    rect(630, 190, 700, 300, machine::GFX_FILL_SOLID);
    EXPECT_EQ(count_set(), 10 * 10);
    gfx.screen().clear();
    // Only the right edge at x = 3 and the bottom edge at y = 2 are on the screen. They share the
    // corner (3,2), so 3 + 4 - 1 gives 6 pixels.
    rect(-5, -5, 3, 2, machine::GFX_FILL_OUTLINE);
    EXPECT_EQ(dump(0, 0, 4, 3), "...#.\n...#.\n####.\n.....\n");
    EXPECT_EQ(count_set(), 6);
    gfx.screen().clear();
    // These are the extremes of 16-bit coordinates. All four edges lie off the screen, so the
    // outline draws nothing, while the solid fill covers every pixel.
    rect(-32768, -32768, 32767, 32767, machine::GFX_FILL_OUTLINE);
    EXPECT_EQ(count_set(), 0);
    rect(-32768, -32768, 32767, 32767, machine::GFX_FILL_SOLID);
    EXPECT_EQ(count_set(), 640 * 200);
}

TEST_F(GraphicsTest, PatternClipsAndStaysAnchored) {
    const std::uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    gfx.set_fill_pattern(solid);
    // Columns 0..3 and rows 195..199 remain. With an all-ones pattern the count depends on the
    // clipping alone.
    rect(-20, 195, 3, 260, machine::GFX_FILL_PATTERN);
    EXPECT_EQ(count_set(), 4 * 5);
}

TEST_F(GraphicsTest, LinesClipAtEachEdge) {
    line(-10, 5, 700, 5);
    EXPECT_EQ(count_set(), 640);
    gfx.screen().clear();
    line(320, -50, 320, 250);
    EXPECT_EQ(count_set(), 200);
    gfx.screen().clear();
    line(-3, -3, 2, 2);  // only (0,0)..(2,2)
    EXPECT_EQ(count_set(), 3);
    EXPECT_TRUE(px(2, 2));
}

TEST_F(GraphicsTest, ImagesClipAtEachEdge) {
    gfx.set_replace_rule(machine::GFX_RULE_XOR);
    // All 16 pixels of the block are set, so the count equals the visible area: at (-7,198) one
    // column of two rows is left, giving 2.
    const auto block = image(8, 2, {0xFF, 0xFF});
    const struct {
        int x, y, visible;
    } cases[] = {{-2, -1, 6}, {636, 0, 4 * 2}, {0, 199, 8}, {-7, 198, 2},        {640, 0, 0},
                 {0, 200, 0}, {-8, 0, 0},      {0, -2, 0},  {-32768, -32768, 0}, {32767, 32767, 0}};
    for (const auto& c : cases) {
        gfx.screen().clear();
        gfx.put_image(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), machine::GFX_RULE_XOR,
                      block.data(), block.size());
        EXPECT_EQ(count_set(), c.visible) << c.x << "," << c.y;
    }
}

TEST_F(GraphicsTest, TextClipsAtEachEdge) {
    gfx.select_font(gfx.find_font(machine::GFX_FONT_8X8));
    // The three solid cells form a 24 x 8 bar. At (-4,196) it loses four columns and four rows,
    // leaving 20 * 4. At x = 32767 the second cell would already start beyond the 16-bit range.
    const struct {
        int x, y, visible;
    } cases[] = {{636, 0, 4 * 8}, {-4, 196, 20 * 4}, {-16, 0, 8 * 8}, {0, -6, 24 * 2},    {640, 0, 0},
                 {0, 200, 0},     {-32768, 0, 0},    {32767, 199, 0}, {-32768, -32768, 0}};
    for (const auto& c : cases) {
        gfx.screen().clear();
        gfx.text(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), "\xDB\xDB\xDB");
        EXPECT_EQ(count_set(), c.visible) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace machine_test
