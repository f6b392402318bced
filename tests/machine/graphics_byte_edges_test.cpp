// Shapes, patterns and images whose edges fall inside screen bytes and that
// span several bytes: the partial bytes at each end keep the pixels outside
// the drawing, under every rule. The screen holds columns 4..11 set on rows
// 1..4 beforehand; dumps show columns 3..20.

#include <ostream>

#include "machine/graphics_fixture.h"
#include "support/case_names.h"

namespace machine_test {
namespace {

// gtest builds a new fixture for each test and parameter, so every drawing starts from the same
// block. Columns 4 to 11 take the last four pixels of screen byte 0 and the first four of byte 1.
class ByteEdges : public GraphicsTest {
protected:
    ByteEdges() {
        for (int y = 1; y <= 4; ++y)
            for (int x = 4; x <= 11; ++x) gfx.screen().set_pixel(x, y, true);
    }
    std::string row(int y) const { return dump(3, y, 20, y); }

    // One character per column from 3, with the line end that dump puts after each row.
    static constexpr const char* BEFORE = ".########.........\n";
    static constexpr const char* EMPTY = "..................\n";
};

struct SpanCase {
    std::uint8_t rule;
    std::uint8_t colour;
    const char* inside;  // rows 2 and 3, the rectangle covering columns 5..18
};

inline void PrintTo(const SpanCase& c, std::ostream* out) {
    *out << "rule " << int(c.rule) << " colour " << int(c.colour);
}

class SolidAcrossBytes : public ByteEdges, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(SolidAcrossBytes, PartialBytesAtBothEndsKeepTheirOutsidePixels) {
    const SpanCase c = GetParam();
    gfx.set_colour(c.colour);
    gfx.set_replace_rule(c.rule);
    // The corners come in as bottom right, then top left, so the drawing must not depend on their
    // order. Columns 5 to 18 are three pixels of byte 0, all of byte 1 and three of byte 2.
    rect(18, 3, 5, 2, machine::GFX_FILL_SOLID);
    const std::string inside = std::string(c.inside) + "\n";
    EXPECT_EQ(dump(3, 0, 20, 5), EMPTY + std::string(BEFORE) + inside + inside + BEFORE + EMPTY)
        << "rule " << int(c.rule) << " colour " << int(c.colour);
}

// Against the preset block, rule 1 comes out as AND, 2 as OR and 3 as XOR, while 0 and 8 both
// replace. With rule 3 and colour 1, column 4 is outside and stays, 5 to 11 are cleared and 12 to
// 18 set.
INSTANTIATE_TEST_SUITE_P(All, SolidAcrossBytes,
                         ::testing::Values(SpanCase{0, 1, ".###############.."}, SpanCase{0, 0, ".#................"},
                                           SpanCase{1, 1, ".########........."}, SpanCase{1, 0, ".#................"},
                                           SpanCase{2, 1, ".###############.."}, SpanCase{2, 0, ".########........."},
                                           SpanCase{3, 1, ".#.......#######.."}, SpanCase{3, 0, ".########........."},
                                           SpanCase{8, 1, ".###############.."}, SpanCase{8, 0, ".#................"}),
                         test_support::PrintedName());

struct PatternSpanCase {
    std::uint8_t rule;
    std::uint8_t colour;
    const char* row2;  // pattern row 2 = F0h: columns with x mod 8 in 0..3
    const char* row3;  // pattern row 3 = 99h: x mod 8 in 0, 3, 4, 7
};

inline void PrintTo(const PatternSpanCase& c, std::ostream* out) {
    *out << "rule " << int(c.rule) << " colour " << int(c.colour);
}

class PatternAcrossBytes : public ByteEdges, public ::testing::WithParamInterface<PatternSpanCase> {};

TEST_P(PatternAcrossBytes, PatternStaysAnchoredAcrossPartialBytes) {
    const PatternSpanCase c = GetParam();
    // Rows other than 2 and 3 are FFh, so a pattern row counted from the rectangle's top instead
    // of the screen's would show as a solid line.
    const std::uint8_t pattern[8] = {0xFF, 0xFF, 0xF0, 0x99, 0xFF, 0xFF, 0xFF, 0xFF};
    gfx.set_fill_pattern(pattern);
    gfx.set_colour(c.colour);
    gfx.set_replace_rule(c.rule);
    // Clear pattern bits leave the screen alone even under rule 0: columns 5 to 7 of row 2 stay
    // set. Columns count from the screen's left edge; counted from the rectangle, F0h would hit 5
    // to 8 instead of 8 to 11.
    rect(5, 2, 18, 3, machine::GFX_FILL_PATTERN);
    EXPECT_EQ(dump(3, 1, 20, 4), BEFORE + std::string(c.row2) + "\n" + c.row3 + "\n" + BEFORE)
        << "rule " << int(c.rule) << " colour " << int(c.colour);
}

// Row 2 sets 8..11 and 16..18 of 5..18; row 3 sets 7, 8, 11, 12, 15, 16.
INSTANTIATE_TEST_SUITE_P(All, PatternAcrossBytes,
                         ::testing::Values(PatternSpanCase{0, 1, ".########....###..", ".#########..##...."},
                                           PatternSpanCase{0, 0, ".####.............", ".###..##.........."},
                                           PatternSpanCase{1, 0, ".####.............", ".###..##.........."},
                                           PatternSpanCase{2, 1, ".########....###..", ".#########..##...."},
                                           PatternSpanCase{3, 1, ".####........###..", ".###..##.#..##...."}),
                         test_support::PrintedName());

TEST_F(ByteEdges, OutlineAcrossBytesTogglesEachEdgePixelOnce) {
    // XOR shows a pixel drawn twice: the corner at 5,1 is set beforehand and one toggle clears it,
    // while a second from the other edge would set it again.
    gfx.set_replace_rule(machine::GFX_RULE_XOR);
    rect(5, 1, 18, 4, machine::GFX_FILL_OUTLINE);
    EXPECT_EQ(dump(3, 0, 20, 5), std::string(EMPTY) +
                                     ".#.......#######..\n"
                                     ".#.######......#..\n"
                                     ".#.######......#..\n"
                                     ".#.......#######..\n" +
                                     EMPTY);
}

struct ImageSpanCase {
    std::uint8_t rule;
    const char* expected;  // row 2 after a 12-pixel image 1010 0101 1100 at x = 6
};

inline void PrintTo(const ImageSpanCase& c, std::ostream* out) { *out << "rule " << int(c.rule); }

class ImageAcrossBytes : public ByteEdges, public ::testing::WithParamInterface<ImageSpanCase> {};

TEST_P(ImageAcrossBytes, ImageAtAnUnalignedColumnCombinesBitForBit) {
    const ImageSpanCase c = GetParam();
    // The low four bits of the second byte lie past the width and must not show.
    const auto record = image(12, 1, {0xA5, 0xCF});
    // Pixels 0, 2, 5, 7, 8 and 9 of the image are set and land on columns 6, 8, 11, 13, 14 and 15.
    // Unlike a fill pattern, clear image bits count under rule 0, so column 7 is cleared.
    gfx.put_image(6, 2, c.rule, record.data(), record.size());
    EXPECT_EQ(dump(3, 1, 20, 3), BEFORE + std::string(c.expected) + "\n" + BEFORE) << "rule " << int(c.rule);
}

INSTANTIATE_TEST_SUITE_P(All, ImageAcrossBytes,
                         ::testing::Values(ImageSpanCase{0, ".###.#..#.###....."},
                                           ImageSpanCase{1, ".###.#..#........."},
                                           ImageSpanCase{2, ".########.###....."},
                                           ImageSpanCase{3, ".##.#.##..###....."}),
                         test_support::PrintedName());

TEST_F(ByteEdges, UnalignedRegionComesOutAsWholeBytesAndGoesBackExactly) {
    const auto picture = image(12, 1, {0xA5, 0xC0});
    gfx.put_image(6, 2, machine::GFX_RULE_REPLACE, picture.data(), picture.size());
    // Columns 5..17 of row 2: 1101 0010 1110 0.
    std::vector<std::uint8_t> taken(8 + 2, 0xEE);
    // Thirteen pixels need two bytes, which follow the first 8 of the record. The buffer starts as
    // EEh, so E0h in the last byte shows that the three unused bits are written as zeros.
    gfx.get_image(5, 2, 17, 2, taken.data(), taken.size());
    EXPECT_EQ(taken[8], 0xD2);
    EXPECT_EQ(taken[9], 0xE0);

    gfx.set_colour(1);
    // With the row fully set, the image's clear pixels have to be put back too, and columns 3, 4
    // and 18 to 20 show that nothing beside 5 to 17 changed.
    rect(0, 2, 30, 2, machine::GFX_FILL_SOLID);
    gfx.put_image(5, 2, machine::GFX_RULE_REPLACE, taken.data(), taken.size());
    EXPECT_EQ(dump(3, 2, 20, 2), "####.#..#.###..###\n");
}

}  // namespace
}  // namespace machine_test
