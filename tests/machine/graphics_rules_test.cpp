// Replace rules on shapes, patterns, glyphs and images, with the pixels just
// outside each drawing checked as untouched.

#include <ostream>

#include "machine/graphics_fixture.h"
#include "support/case_names.h"

namespace machine_test {
namespace {

struct RuleCase {
    std::uint8_t rule;
    std::uint8_t colour;
    const char* expected;  // columns 9..14; the screen held "###..." before
};

// Without int() the std::uint8_t values would be printed as characters.
inline void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << "rule " << int(c.rule) << " colour " << int(c.colour);
}

class ShapeRules : public GraphicsTest, public ::testing::WithParamInterface<RuleCase> {};

// The rectangle covers columns 10..13 of rows 5 and 6. Columns 10 and 11 were set and 12 and 13
// clear, so each case shows the rule on both kinds of pixel. Columns 9 and 14 and rows 4 and 7 are
// the untouched border.
TEST_P(ShapeRules, SolidRectangleCombinesTheColourWithTheScreen) {
    const RuleCase c = GetParam();
    for (int y = 4; y <= 7; ++y)
        for (int x = 9; x <= 11; ++x) gfx.screen().set_pixel(x, y, true);
    gfx.set_colour(c.colour);
    gfx.set_replace_rule(c.rule);
    rect(13, 6, 10, 5, machine::GFX_FILL_SOLID);  // corners given in any order
    const std::string inside = std::string(c.expected) + "\n";
    EXPECT_EQ(dump(9, 4, 14, 7), "###...\n" + inside + inside + "###...\n")
        << "rule " << int(c.rule) << " colour " << int(c.colour);
}

// For rule 3 with colour 1, "#..##." reads: column 9 kept, 10 and 11 flipped to clear, 12 and 13
// flipped to set, 14 untouched. For a shape, rule 8 gives the same result as rule 0.
INSTANTIATE_TEST_SUITE_P(All, ShapeRules,
                         ::testing::Values(RuleCase{0, 1, "#####."}, RuleCase{0, 0, "#....."}, RuleCase{1, 1, "###..."},
                                           RuleCase{1, 0, "#....."}, RuleCase{2, 1, "#####."}, RuleCase{2, 0, "###..."},
                                           RuleCase{3, 1, "#..##."}, RuleCase{3, 0, "###..."}, RuleCase{8, 1, "#####."},
                                           RuleCase{8, 0, "#....."}),
                         test_support::PrintedName());

TEST_F(GraphicsTest, OutlineRectangleDrawsEachEdgePixelOnce) {
    // A corner drawn once for each of the two edges that meet there would cancel itself under XOR
    // and leave a gap.
    gfx.set_replace_rule(machine::GFX_RULE_XOR);
    rect(1, 1, 5, 4, machine::GFX_FILL_OUTLINE);
    EXPECT_EQ(dump(0, 0, 6, 5),
              ".......\n"
              ".#####.\n"
              ".#...#.\n"
              ".#...#.\n"
              ".#####.\n"
              ".......\n");
}

TEST_F(GraphicsTest, PatternIsAnchoredToTheScreen) {
    // 55h sets the odd columns and AAh the even ones. The rectangle starts at column 3, which must
    // be set in row 0; a pattern counted from the rectangle's corner would leave it clear.
    const std::uint8_t checker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    gfx.set_fill_pattern(checker);
    rect(3, 0, 10, 1, machine::GFX_FILL_PATTERN);
    EXPECT_EQ(dump(2, 0, 11, 2),
              ".#.#.#.#..\n"
              "..#.#.#.#.\n"
              "..........\n");
}

TEST_F(GraphicsTest, PatternRowsRepeatEveryEightRowsFromTheTopOfTheScreen) {
    // Each row has a single bit, one column further right than the row before, so the dump tells
    // which pattern row was used.
    const std::uint8_t rows[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    gfx.set_fill_pattern(rows);
    rect(0, 6, 3, 9, machine::GFX_FILL_PATTERN);
    EXPECT_EQ(dump(0, 6, 3, 9),
              "....\n"  // row 6: bit 1, column 6
              "....\n"  // row 7: column 7
              "#...\n"  // row 8 uses pattern row 0
              ".#..\n");
}

// The same rule and colour can occur twice, once on a set row and once on a clear one, so
// filled_before is part of what identifies a case.
struct PatternCase {
    std::uint8_t rule;
    std::uint8_t colour;
    bool filled_before;
    const char* expected;  // columns 0..9 of row 0, the rectangle covering 1..8
};

inline void PrintTo(const PatternCase& c, std::ostream* out) {
    *out << "rule " << int(c.rule) << " colour " << int(c.colour)
         << (c.filled_before ? " on a set row" : " on a clear row");
}

class PatternRules : public GraphicsTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternRules, OnlyPatternOneBitsAct) {
    const PatternCase c = GetParam();
    // Columns 0 and 9 lie just outside the rectangle and are set as well, to show that they
    // survive.
    if (c.filled_before)
        for (int x = 0; x <= 9; ++x) gfx.screen().set_pixel(x, 0, true);
    // Only row 0 is drawn, so the other pattern rows do not matter. Column 8 starts the pattern
    // again with a clear bit. Column 9 would fall on a set bit, so it also shows that the fill
    // stops at the rectangle's edge.
    const std::uint8_t pattern[8] = {0x55, 0, 0, 0, 0, 0, 0, 0};
    gfx.set_fill_pattern(pattern);
    gfx.set_colour(c.colour);
    gfx.set_replace_rule(c.rule);
    rect(1, 0, 8, 0, machine::GFX_FILL_PATTERN);
    EXPECT_EQ(dump(0, 0, 9, 0), std::string(c.expected) + "\n")
        << "rule " << int(c.rule) << " colour " << int(c.colour);
}

// 55h sets columns 1, 3, 5 and 7 of each eight.
INSTANTIATE_TEST_SUITE_P(All, PatternRules,
                         ::testing::Values(PatternCase{0, 1, false, ".#.#.#.#.."},
                                           PatternCase{0, 0, true, "#.#.#.#.##"}, PatternCase{1, 0, true, "#.#.#.#.##"},
                                           PatternCase{1, 1, true, "##########"},
                                           PatternCase{2, 1, false, ".#.#.#.#.."},
                                           PatternCase{2, 0, true, "##########"}, PatternCase{3, 1, true, "#.#.#.#.##"},
                                           PatternCase{3, 1, false, ".#.#.#.#.."}),
                         test_support::PrintedName());

// Both strings are one column wider than the 8-pixel cell on either side, so a glyph that spills
// out sideways is seen.
struct GlyphCase {
    std::uint8_t rule;
    std::uint8_t colour;
    const char* top;     // rows 20..23, where the glyph's bits are set; columns 15..24
    const char* bottom;  // rows 24..27, where they are clear
};

inline void PrintTo(const GlyphCase& c, std::ostream* out) {
    *out << "rule " << int(c.rule) << " colour " << int(c.colour);
}

class GlyphRules : public GraphicsTest, public ::testing::WithParamInterface<GlyphCase> {};

// The cell covers columns 16..23 of rows 20..27. Its left half is set and its right half clear,
// while the glyph is set above and clear below. Each case thus shows all four pairings of glyph
// bit and screen pixel.
TEST_P(GlyphRules, GlyphOneBitsCombineAndZeroBitsAreLeftUnlessOpaque) {
    const GlyphCase c = GetParam();
    // The left half of the cell (columns 16..19) is set beforehand.
    for (int y = 19; y <= 28; ++y)
        for (int x = 16; x <= 19; ++x) gfx.screen().set_pixel(x, y, true);
    gfx.select_font(gfx.find_font(machine::GFX_FONT_8X8));
    gfx.set_colour(c.colour);
    gfx.set_replace_rule(c.rule);
    gfx.text(16, 20, "\xDF");  // upper half block: rows 0..3 of the cell
    // Rows 19 and 28 lie just above and below the cell and must look as they were prepared.
    std::string expected = ".####.....\n";
    for (int i = 0; i < 4; ++i) expected += std::string(c.top) + "\n";
    for (int i = 0; i < 4; ++i) expected += std::string(c.bottom) + "\n";
    expected += ".####.....\n";
    EXPECT_EQ(dump(15, 19, 24, 28), expected) << "rule " << int(c.rule) << " colour " << int(c.colour);
}

// Only rule 8 changes the lower half: with colour 1 it clears the pixels set beforehand, and with
// colour 0 it sets the full width of the cell.
INSTANTIATE_TEST_SUITE_P(
    All, GlyphRules,
    ::testing::Values(GlyphCase{0, 1, ".########.", ".####....."}, GlyphCase{0, 0, "..........", ".####....."},
                      GlyphCase{1, 1, ".####.....", ".####....."}, GlyphCase{1, 0, "..........", ".####....."},
                      GlyphCase{2, 1, ".########.", ".####....."}, GlyphCase{2, 0, ".####.....", ".####....."},
                      GlyphCase{3, 1, ".....####.", ".####....."}, GlyphCase{3, 0, ".####.....", ".####....."},
                      GlyphCase{8, 1, ".########.", ".........."}, GlyphCase{8, 0, "..........", ".########."}),
    test_support::PrintedName());

struct ImageCase {
    std::uint8_t rule;
    const char* expected;  // columns 9..14; the screen held "###..." before
};

inline void PrintTo(const ImageCase& c, std::ostream* out) { *out << "rule " << int(c.rule); }

class ImageRules : public GraphicsTest, public ::testing::WithParamInterface<ImageCase> {};

// The image 1010 lands on columns 10..13, of which 10 and 11 are set and 12 and 13 clear, so one
// row shows every pairing of image bit and screen pixel. XOR gives 0110 there, hence "#.##..".
TEST_P(ImageRules, EachImageBitCombinesWithTheScreen) {
    const ImageCase c = GetParam();
    for (int x = 9; x <= 11; ++x) gfx.screen().set_pixel(x, 5, true);
    gfx.set_colour(0);  // images carry their own bits; the colour plays no part
    // Four pixels wide: 1010; the low bits of the byte lie outside the image.
    const auto record = image(4, 1, {0xAF});
    gfx.put_image(10, 5, c.rule, record.data(), record.size());
    // If the byte's low bits were drawn as well, they would begin at column 14, the last one in
    // the dump.
    EXPECT_EQ(dump(9, 4, 14, 6), "......\n" + std::string(c.expected) + "\n......\n") << "rule " << int(c.rule);
}

INSTANTIATE_TEST_SUITE_P(All, ImageRules,
                         ::testing::Values(ImageCase{0, "##.#.."}, ImageCase{1, "##...."}, ImageCase{2, "####.."},
                                           ImageCase{3, "#.##.."}),
                         test_support::PrintedName());

}  // namespace
}  // namespace machine_test
