// Lines: the line type walked from bit 15, both end points, the pen.

#include <iomanip>
#include <ios>
#include <ostream>

#include "machine/graphics_fixture.h"
#include "support/case_names.h"

namespace machine_test {
namespace {

// The line ends at column 19, so the two further columns in each expected string show that it does
// not run on.
struct LineTypeCase {
    std::uint16_t mask;
    const char* expected;  // columns 0..21 of row 0 after a line from 0 to 19
};

// gtest finds PrintTo through the argument's type, so it has to stay in the same namespace as
// LineTypeCase. The padding makes mask 0 print as 0000.
inline void PrintTo(const LineTypeCase& c, std::ostream* out) {
    *out << "mask " << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << c.mask;
}

class LineTypes : public GraphicsTest, public ::testing::WithParamInterface<LineTypeCase> {};

// Bit 15 belongs to the first pixel and the mask starts over after 16. That is why 8000h sets
// columns 0 and 16 of a 20-pixel line.
TEST_P(LineTypes, MaskIsWalkedAlongTheLineFromBit15) {
    const LineTypeCase c = GetParam();
    gfx.set_line_type(c.mask);
    line(0, 0, 19, 0);
    EXPECT_EQ(dump(0, 0, 21, 0), std::string(c.expected) + "\n") << std::hex << c.mask;
}

INSTANTIATE_TEST_SUITE_P(All, LineTypes,
                         ::testing::Values(LineTypeCase{0xFFFF, "####################.."},
                                           LineTypeCase{0xF0F0, "####....####....####.."},
                                           LineTypeCase{0x8000, "#...............#....."},
                                           LineTypeCase{0xAAAA, "#.#.#.#.#.#.#.#.#.#..."},
                                           LineTypeCase{0x0000, "......................"}),
                         test_support::PrintedName());

TEST_F(GraphicsTest, LineTypeStartsAtThePenEndWhicheverWayTheLineRuns) {
    // The two top bits stand for pixels 0, 1, 16 and 17 counted from the pen. Starting at x = 19
    // and running left, these are columns 19, 18, 3 and 2.
    gfx.set_line_type(0xC000);
    line(19, 0, 0, 0);
    EXPECT_EQ(dump(0, 0, 19, 0), "..##..............##\n");
}

TEST_F(GraphicsTest, DiagonalAndSteepLinesDrawBothEndsAndOnePixelPerStep) {
    line(0, 0, 3, 3);
    EXPECT_EQ(dump(0, 0, 4, 4), "#....\n.#...\n..#..\n...#.\n.....\n");
    gfx.screen().clear();
    // The line spans eight rows but only three columns, so it advances by rows and must leave
    // exactly one pixel in each.
    line(2, 7, 0, 0);  // steep, drawn upwards
    int set = 0;
    for (int y = 0; y <= 7; ++y) {
        int in_row = 0;
        for (int x = 0; x <= 2; ++x) in_row += px(x, y) ? 1 : 0;
        EXPECT_EQ(in_row, 1) << "row " << y;
        set += in_row;
    }
    // The sum over the box equals the count for the whole screen, so nothing was drawn outside the
    // box.
    EXPECT_EQ(set, count_set());
    EXPECT_TRUE(px(2, 7));
    EXPECT_TRUE(px(0, 0));
    // The pen is left at the second end point even though the line ran up and to the left.
    EXPECT_EQ(gfx.pen_x(), 0);
    EXPECT_EQ(gfx.pen_y(), 0);
}

TEST_F(GraphicsTest, LineToTheSamePointDrawsOnePixel) {
    line(5, 5, 5, 5);
    EXPECT_EQ(count_set(), 1);
    EXPECT_TRUE(px(5, 5));
}

TEST_F(GraphicsTest, XorLineOverItselfLeavesNothing) {
    gfx.set_replace_rule(machine::GFX_RULE_XOR);
    line(10, 10, 40, 25);
    // The second pass has to pick the same pixels as the first, since one chosen in only one pass
    // would stay set.
    line(10, 10, 40, 25);
    EXPECT_EQ(count_set(), 0);
}

}  // namespace
}  // namespace machine_test
