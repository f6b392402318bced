// Both fonts: cell sizes, every glyph drawn inside its cell and visible
// unless code page 437 leaves it blank, and a few shapes.

#include <gtest/gtest.h>

#include <ostream>

#include "machine/bitmap_font.h"
#include "machine/graphics_services.h"

namespace machine_test {
namespace {

struct FontCase {
    std::uint16_t id;
    int width;
    int height;
};

// gtest finds this by the argument's type, so it has to stay in the namespace of FontCase.
inline void PrintTo(const FontCase& c, std::ostream* out) { *out << "font " << c.width << "x" << c.height; }

class Fonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(Fonts, CellSizeMatchesTheFontId) {
    const FontCase c = GetParam();
    const machine::BitmapFont* font = machine::font_by_id(c.id);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->width, c.width);
    EXPECT_EQ(font->height, c.height);
    // The rows of all 256 glyphs follow one another, one number per row. At width 10 each must be
    // below 1024, or a pixel would lie outside the cell.
    for (int row = 0; row < 256 * font->height; ++row) ASSERT_LT(font->rows[row], 1U << font->width) << "row " << row;
}

TEST_P(Fonts, EveryGlyphButTheBlankOnesDrawsInsideItsCell) {
    const FontCase c = GetParam();
    machine::GraphicsServices gfx;
    gfx.set_mode(machine::GFX_MODE_GRAPHICS);
    gfx.select_font(gfx.find_font(c.id));
    // Away from the screen's corner, so that pixels spilled to the left or above are counted as
    // well.
    const int x0 = 100;
    const int y0 = 50;
    // Code 0 would end the string before anything is drawn, so it is looked up in the font itself
    // after the loop.
    for (int code = 1; code < 256; ++code) {
        gfx.screen().clear();
        const char text[2] = {static_cast<char>(code), '\0'};
        gfx.text(x0, y0, text);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < machine::Screen::HEIGHT; ++y) {
            for (int x = 0; x < machine::Screen::WIDTH; ++x) {
                if (!gfx.screen().pixel(x, y)) continue;
                const bool in_cell = x >= x0 && x < x0 + c.width && y >= y0 && y < y0 + c.height;
                (in_cell ? inside : outside) += 1;
            }
        }
        EXPECT_EQ(outside, 0) << std::hex << "code " << code;
        if (code == 0x20 || code == 0xFF) {
            EXPECT_EQ(inside, 0) << std::hex << "code " << code;
        } else {
            EXPECT_GT(inside, 0) << std::hex << "code " << code;
        }
    }
    EXPECT_EQ(machine::font_by_id(c.id)->rows[0], 0);  // 00h is blank too
}

TEST_P(Fonts, GlyphsDifferFromEachOther) {
    const FontCase c = GetParam();
    const machine::BitmapFont* font = machine::font_by_id(c.id);
    // Letters, digits and the box-drawing range must each look different.
    for (int a = 0x21; a < 0xFF; ++a) {
        for (int b = a + 1; b < 0xFF; ++b) {
            bool same = true;
            for (int row = 0; row < font->height && same; ++row)
                same = font->rows[a * font->height + row] == font->rows[b * font->height + row];
            // b is above a, so one bound on each is enough. Only pairs within one range are held
            // to differ: 41h against B3h is not.
            const bool both_boxes = a >= 0xB0 && b <= 0xDF;
            const bool both_plain = a >= 0x30 && b <= 0x7A;
            if (both_boxes || both_plain) {
                EXPECT_FALSE(same) << std::hex << a << " " << b;
            }
        }
    }
}

TEST_P(Fonts, CharacterTenIsATrianglePointingRight) {
    const machine::BitmapFont* font = machine::font_by_id(GetParam().id);
    int widest_row = -1;
    int widest = 0;
    int first_row = -1;
    int last_row = -1;
    for (int y = 0; y < font->height; ++y) {
        int right = -1;
        for (int x = 0; x < font->width; ++x)
            if (font->pixel(0x10, x, y)) right = x;
        // Blank rows above and below the shape are left out, so first_row and last_row bound what
        // is drawn.
        if (right < 0) continue;
        if (first_row < 0) first_row = y;
        last_row = y;
        // Only a wider row replaces the widest, so of two equal ones the first stays: rows 1 to 8
        // with 4 and 5 widest would give 3 against 4 and fail the midpoint check.
        if (right + 1 > widest) {
            widest = right + 1;
            widest_row = y;
        }
    }
    ASSERT_GE(first_row, 0);
    // The widest row lies midway and the tips narrow towards the top and bottom.
    EXPECT_EQ(widest_row - first_row, last_row - widest_row);
    EXPECT_GE(widest, 5);
    int left = font->width;
    for (int y = first_row; y <= last_row; ++y)
        for (int x = 0; x < font->width; ++x)
            if (font->pixel(0x10, x, y)) left = std::min(left, x);
    // Also shows that the shape has no blank row between its first and last.
    for (int y = first_row; y <= last_row; ++y)
        EXPECT_TRUE(font->pixel(0x10, left, y)) << "row " << y << ": the flat side is on the left";
}

TEST_P(Fonts, BoxDrawingLinesReachTheCellEdges) {
    const machine::BitmapFont* font = machine::font_by_id(GetParam().id);
    // C4h: a horizontal line across the whole cell; B3h: a vertical one.
    bool across = false;
    // Both ends have to be set in the same row; two rows that each reach one edge do not count.
    for (int y = 0; y < font->height; ++y)
        across = across || (font->pixel(0xC4, 0, y) && font->pixel(0xC4, font->width - 1, y));
    bool down = false;
    for (int x = 0; x < font->width; ++x)
        down = down || (font->pixel(0xB3, x, 0) && font->pixel(0xB3, x, font->height - 1));
    EXPECT_TRUE(across);
    EXPECT_TRUE(down);
}

// In both ids the high byte equals the width and the low byte the height: 0x0A0B goes with 10 by
// 11.
INSTANTIATE_TEST_SUITE_P(Both, Fonts, ::testing::Values(FontCase{0x0A0B, 10, 11}, FontCase{0x0808, 8, 8}),
                         [](const auto& param_info) {
                             return param_info.param.id == 0x0A0B ? "Font10x11" : "Font8x8";
                         });

// The parameterized tests run under Both/Fonts, so this plain test can share the suite's name.
TEST(Fonts, UnknownIdHasNoFont) { EXPECT_EQ(machine::font_by_id(0x0C0C), nullptr); }

}  // namespace
}  // namespace machine_test
