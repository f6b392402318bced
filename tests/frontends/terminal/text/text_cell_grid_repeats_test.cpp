// Blocks that repeat within a frame: the same 8 x 8 pixels give the same
// character only where what is around them is the same too.

#include <gtest/gtest.h>

#include "frontends/terminal/text/text_cell_grid.h"
#include "machine/graphics_services.h"

namespace frontends {
namespace {

void line(machine::GraphicsServices& gfx, int x1, int y1, int x2, int y2) {
    gfx.move_pen(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
    gfx.line_to(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2));
}

// Cells (1, 0) and (3, 0) hold the same pixels: a line down their right
// column (x = 7) and one across their middle row. At (3, 0) the line across
// goes on into the next cell, so it is a cross there and a tee at (1, 0).
TEST(TextScreenRepeats, TheSameBlockWithOtherSurroundingsGivesItsOwnCharacter) {
    machine::GraphicsServices gfx;
    gfx.set_mode(machine::GFX_MODE_GRAPHICS);
    line(gfx, 7, 8, 7, 15);
    line(gfx, 0, 12, 7, 12);
    line(gfx, 7, 24, 7, 31);
    line(gfx, 0, 28, 15, 28);
    // The first pair again, three times over: a repeat of a repeat.
    for (int x : {160, 240, 320}) {
        line(gfx, x + 7, 8, x + 7, 15);
        line(gfx, x, 12, x + 7, 12);
    }
    const TextCellGrid s = compose_text_screen(gfx.screen(), gfx.text_log(), TextCharset::unicode);
    EXPECT_EQ(s.at(1, 0).character(), U'\u2524');  // left, up and down
    EXPECT_EQ(s.at(3, 0).character(), U'\u253C');  // and right
    EXPECT_EQ(s.at(3, 1).character(), U'\u2500');
    for (int column : {20, 30, 40}) EXPECT_EQ(s.at(1, column).character(), U'\u2524') << column;
}

}  // namespace
}  // namespace frontends
