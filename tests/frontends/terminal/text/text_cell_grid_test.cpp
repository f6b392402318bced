// The text method's cells from the pixels and the record of drawn text.

#include <gtest/gtest.h>

#include <string>

#include "frontends/terminal/text/text_cell_grid.h"
#include "frontends/terminal/text/text_renderer.h"
#include "machine/graphics_services.h"

namespace frontends {
namespace {

using machine::GraphicsServices;

class TextScreenTest : public ::testing::Test {
protected:
    TextScreenTest() { gfx.set_mode(machine::GFX_MODE_GRAPHICS); }

    TextCellGrid cells() const { return compose_text_screen(gfx.screen(), gfx.text_log(), TextCharset::unicode); }
    // The characters of cells first..first+count-1 of a row, '?' for any not ASCII.
    static std::string row_text(const TextCellGrid& s, int row, int first, int count) {
        std::string out;
        for (int c = first; c < first + count; ++c) {
            const char32_t ch = s.at(row, c).character();
            out += ch < 0x80 ? static_cast<char>(ch) : '?';
        }
        return out;
    }
    void rect(int x1, int y1, int x2, int y2, std::uint8_t fill) {
        gfx.move_pen(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
        gfx.rectangle_to(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), fill);
    }
    void line(int x1, int y1, int x2, int y2) {
        gfx.move_pen(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
        gfx.line_to(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2));
    }

    GraphicsServices gfx;
};

// "Calendar" at (21, 64): eight 10-pixel glyphs over x 21..100, rows 64..74
// (8 of them in cell row 8): characters in cells 2..9, its boxes touching
// cells 2..12 of rows 8 and 9.
TEST_F(TextScreenTest, AStringFillsConsecutiveCellsOnTheRowOfMostOfItsPixels) {
    gfx.set_replace_rule(machine::GFX_RULE_XOR);
    gfx.text(21, 64, "Calendar");
    const TextCellGrid s = cells();
    EXPECT_EQ(row_text(s, 8, 0, 14), "  Calendar    ");
    for (int c = 2; c < 10; ++c) {
        EXPECT_TRUE(s.at(8, c).text) << c;
        EXPECT_FALSE(s.at(8, c).reverse) << c;
    }
    // The rest of the boxes: blank, not the glyphs' pixels as blocks.
    EXPECT_EQ(row_text(s, 9, 0, 14), "              ");
    EXPECT_TRUE(s.row_has_text(8));
    EXPECT_FALSE(s.row_has_text(9));
}

TEST_F(TextScreenTest, AnXorHighlightOverTheTextGivesReverseVideoAndLightOnDarkToo) {
    gfx.set_replace_rule(machine::GFX_RULE_XOR);
    gfx.text(21, 64, "Calendar");
    rect(21, 64, 100, 74, machine::GFX_FILL_SOLID);  // the highlight, XOR over the boxes
    gfx.set_replace_rule(machine::GFX_RULE_OPAQUE_TEXT);
    gfx.set_colour(0);
    gfx.text(320, 64, "Light");  // opaque, colour 0: light glyphs on dark
    const TextCellGrid s = cells();
    EXPECT_EQ(row_text(s, 8, 2, 8), "Calendar");
    EXPECT_EQ(row_text(s, 8, 40, 5), "Light");
    for (int c : {2, 9, 40, 44}) EXPECT_TRUE(s.at(8, c).reverse) << c;
    // The boxes' other cells show the highlight without the glyphs: dark
    // where it covers the cell (row 8 is y 64..71), its top three rows in
    // row 9: the lower five eighths block in reverse video.
    EXPECT_EQ(s.at(8, 11), (TextCell{U' ', true, false, false}));
    EXPECT_EQ(s.at(9, 5), (TextCell{U'\u2585', true, false, false}));
}

TEST_F(TextScreenTest, AGlyphDrawnOverShowsItsPixelsTheOthersStayText) {
    gfx.set_replace_rule(machine::GFX_RULE_XOR);
    gfx.text(21, 64, "Calendar");
    gfx.set_replace_rule(machine::GFX_RULE_REPLACE);
    line(51, 69, 60, 69);  // across the fourth glyph, 'e' at x 51..60
    const TextCellGrid s = cells();
    EXPECT_EQ(row_text(s, 8, 2, 3), "Cal");
    EXPECT_FALSE(s.at(8, 5).text);
    EXPECT_EQ(row_text(s, 8, 6, 4), "ndar");
}

TEST_F(TextScreenTest, AHotKeysUnderlineUnderlinesItsCharacterOnly) {
    gfx.set_replace_rule(machine::GFX_RULE_XOR);
    gfx.text(21, 64, "Calendar");
    line(31, 75, 40, 75);  // under 'a', the row just below the 11-pixel cell
    const TextCellGrid s = cells();
    EXPECT_EQ(row_text(s, 8, 2, 8), "Calendar");
    for (int c = 2; c < 10; ++c) EXPECT_EQ(s.at(8, c).underline, c == 3) << c;
    // The underline is not drawn again as a block below.
    EXPECT_EQ(row_text(s, 9, 2, 8), "        ");
}

TEST_F(TextScreenTest, TextUnderAClosedWindowComesBackAsText) {
    gfx.text(21, 64, "Calendar");
    std::vector<std::uint8_t> saved(8 + 13 * 40);
    // A window from x 41: over "lendar", 'a' (31..40) left as it was.
    gfx.get_image(41, 50, 140, 89, saved.data(), saved.size());
    gfx.set_colour(0);
    rect(41, 50, 140, 89, machine::GFX_FILL_SOLID);
    gfx.set_colour(1);
    rect(41, 50, 140, 89, machine::GFX_FILL_OUTLINE);
    EXPECT_EQ(row_text(cells(), 8, 2, 2), "Ca");
    EXPECT_FALSE(cells().at(8, 4).text);
    gfx.put_image(41, 50, machine::GFX_RULE_REPLACE, saved.data(), saved.size());
    EXPECT_EQ(row_text(cells(), 8, 2, 8), "Calendar");
}

TEST_F(TextScreenTest, CellsWithoutTextComeFromTheirPixels) {
    rect(0, 0, 15, 7, machine::GFX_FILL_SOLID);  // cells 0 and 1 of row 0 dark
    line(16, 12, 39, 12);                        // a line through cells 2..4 of row 1
    const TextCellGrid s = cells();
    EXPECT_EQ(s.at(0, 0), (TextCell{U' ', true, false, false}));
    EXPECT_EQ(s.at(0, 1), (TextCell{U' ', true, false, false}));
    EXPECT_EQ(s.at(0, 2), (TextCell{}));
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(s.at(1, c).character(), U'\u2500') << c;
}

TEST(TextRows, At24RowsARowWithoutTextIsLeftOutElseTheLast) {
    TextCellGrid s;
    for (int row = 0; row < TextCellGrid::ROWS; ++row) s.at(row, 0) = TextCell{U'x', false, false, true};
    EXPECT_EQ(row_to_leave_out(s, -1), 24);
    s.at(7, 0) = TextCell{U'\u2502', false, false, false};
    s.at(12, 0) = TextCell{};
    EXPECT_EQ(row_to_leave_out(s, -1), 12) << "the blank row before the one with a line";
    EXPECT_EQ(row_to_leave_out(s, 7), 7) << "kept while it holds no text";
    s.at(7, 0) = TextCell{U'x', false, false, true};
    EXPECT_EQ(row_to_leave_out(s, 7), 12);
}

TEST(TextCellTest, ANewCellIsAPlainBlankAndCellsCompareByEveryField) {
    const TextCell blank{};
    EXPECT_EQ(blank.character(), U' ');
    EXPECT_FALSE(blank.reverse || blank.underline || blank.text);
    EXPECT_EQ(blank, (TextCell{U' ', false, false, false}));
    TextCellGrid grid{};
    EXPECT_EQ(grid.at(24, 79), blank);
    EXPECT_EQ(grid.at(0, 0).character(), U' ');

    const TextCell a{U'\u2500', true, false, true};
    EXPECT_EQ(a.character(), U'\u2500');
    EXPECT_TRUE(a.reverse && a.text && !a.underline);
    struct Case {
        TextCell other;
        bool equal;
        bool looks_same;
    };
    const Case cases[] = {
        {TextCell{U'\u2500', true, false, true}, true, true},
        {TextCell{U'\u2500', true, false, false}, false, true},  // drawn by the program or not does not show
        {TextCell{U'\u2502', true, false, true}, false, false},
        {TextCell{U'\u2500', false, false, true}, false, false},
        {TextCell{U'\u2500', true, true, true}, false, false},
        {TextCell{U' ', true, false, true}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a == c.other, c.equal) << static_cast<unsigned>(c.other.character());
        EXPECT_EQ(a.looks_same(c.other), c.looks_same) << static_cast<unsigned>(c.other.character());
    }
    // The largest code point a cell holds comes back whole.
    EXPECT_EQ((TextCell{U'\U0010FFFF', false, true, false}).character(), U'\U0010FFFF');
}

}  // namespace
}  // namespace frontends
