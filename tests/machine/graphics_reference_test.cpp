// Fills and images against a pixel-by-pixel model of the rules, at many
// random places, sizes, rules and colours, partly off the screen too, and
// the screen's change count against the pixels that really changed.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics_fixture.h"
#include "machine/bitmap_font.h"

namespace machine_test {
namespace {

using machine::Screen;

// The expected screen, one bool per pixel. Reads outside it give false and writes outside it are
// dropped, so the tests can walk a shape that is partly off the screen without clipping it first.
struct Model {
    std::vector<bool> px = std::vector<bool>(Screen::WIDTH * Screen::HEIGHT, false);
    bool get(int x, int y) const {
        return Screen::contains(x, y) && px[static_cast<std::size_t>(y * Screen::WIDTH + x)];
    }
    void set(int x, int y, bool v) {
        if (Screen::contains(x, y)) px[static_cast<std::size_t>(y * Screen::WIDTH + x)] = v;
    }
};

// For a set pixel of a shape or pattern: 0 and 8 store, 1 AND, 2 OR, 3 XOR.
bool shape_rule(bool screen, bool colour, int rule) {
    if (rule == 1) return screen && colour;
    if (rule == 2) return screen || colour;
    if (rule == 3) return screen != colour;
    // Rule 8 ends up here with rule 0, since for a set pixel both store the colour. Their
    // difference lies in the clear bits of a glyph, which the text test handles itself.
    return colour;
}

class GraphicsReferenceTest : public GraphicsTest {
protected:
    // Compares all 640 x 200 pixels, which is why the longer loops call it only now and then.
    // ASSERT_EQ leaves this helper at the first difference but does not end the calling test.
    void expect_same(const Model& m, const char* what, int step) {
        for (int y = 0; y < Screen::HEIGHT; ++y)
            for (int x = 0; x < Screen::WIDTH; ++x)
                ASSERT_EQ(px(x, y), m.get(x, y)) << what << " step " << step << " at " << x << "," << y;
    }
    // The fixed seed makes a failing step come up again on the next run. Each call of between
    // takes from the same sequence, so adding or moving one changes all the cases after it.
    std::mt19937 random{20261222};
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
};

TEST_F(GraphicsReferenceTest, FilledAndPatternedRectanglesFollowTheRules) {
    Model m;
    for (int step = 0; step < 300; ++step) {
        // The ranges reach past every edge of the screen, and the corners come in any order. The
        // model sorts them with min and max, while rect receives them as drawn.
        const int x1 = between(-20, 660), y1 = between(-10, 210), x2 = between(-20, 660), y2 = between(-10, 210);
        // Picks 0 to 3, or 8 about one time in five.
        const int rule = between(0, 4) == 4 ? 8 : between(0, 3);
        const int colour = between(0, 1);
        const bool patterned = between(0, 1) == 1;
        std::uint8_t pattern[8];
        for (auto& b : pattern) b = static_cast<std::uint8_t>(between(0, 255));
        gfx.set_colour(static_cast<std::uint8_t>(colour));
        gfx.set_replace_rule(static_cast<std::uint8_t>(rule));
        gfx.set_fill_pattern(pattern);
        const std::uint64_t changes_before = gfx.screen().change_count();
        int changed = 0;
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
                // This check must come before the pattern lookup. With y = -1, y % 8 is -1 and
                // would index before the start of the pattern.
                if (!Screen::contains(x, y)) continue;
                // The pattern is taken from the screen position, not from the rectangle's corner,
                // with bit 7 as the leftmost column of each eight.
                const bool on = !patterned || ((pattern[y % 8] >> (7 - x % 8)) & 1) != 0;
                if (!on) continue;
                const bool next = shape_rule(m.get(x, y), colour != 0, rule);
                // Only a pixel whose value really differs is counted. Storing 1 over 1 leaves the
                // count alone, and change_count must agree.
                changed += next != m.get(x, y) ? 1 : 0;
                m.set(x, y, next);
            }
        }
        rect(x1, y1, x2, y2, patterned ? machine::GFX_FILL_PATTERN : machine::GFX_FILL_SOLID);
        EXPECT_EQ(gfx.screen().change_count() - changes_before, static_cast<std::uint64_t>(changed)) << step;
        if (step % 25 == 0 || step == 299) expect_same(m, "rectangle", step);
    }
}

TEST_F(GraphicsReferenceTest, ImagesGoAndComeBackBitForBit) {
    Model m;
    for (int y = 0; y < Screen::HEIGHT; ++y)
        for (int x = 0; x < Screen::WIDTH; ++x) {
            const bool v = between(0, 1) == 1;
            m.set(x, y, v);
        }
    // The same random screen through images of single pixels would be slow:
    // lay it down row by row as one full-screen image under rule 0.
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < Screen::HEIGHT; ++y)
        for (int b = 0; b < Screen::ROW_BYTES; ++b) {
            std::uint8_t byte = 0;
            // The leftmost pixel of each eight goes into bit 7, so k = 0 sets 80h.
            for (int k = 0; k < 8; ++k) byte = static_cast<std::uint8_t>(byte | (m.get(b * 8 + k, y) ? 0x80 >> k : 0));
            rows.push_back(byte);
        }
    const auto full = image(640, 200, rows);
    gfx.put_image(0, 0, 0, full.data(), full.size());
    expect_same(m, "full screen", 0);

    for (int step = 0; step < 300; ++step) {
        const int w = between(1, 40), h = between(1, 12);
        // Rows start on whole bytes: a width of 10 takes two bytes, six bits of which lie outside
        // the image.
        const int row_bytes = (w + 7) / 8;
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(row_bytes * h));
        // The bits past the width are random too. The model never looks at them, so a put_image
        // that drew them would fail the comparison.
        for (auto& b : bits) b = static_cast<std::uint8_t>(between(0, 255));
        const auto record = image(static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), bits);
        const int x = between(-45, 645), y = between(-15, 205);
        const int rule = between(0, 3);
        int changed = 0;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                if (!Screen::contains(x + c, y + r)) continue;
                // Unlike a pattern, the bit is looked up by its place inside the image, so an
                // image cut off at the left still shows its right-hand columns.
                const bool bit = ((bits[static_cast<std::size_t>(r * row_bytes + c / 8)] >> (7 - c % 8)) & 1) != 0;
                const bool old = m.get(x + c, y + r);
                // The image's bit takes the part that the colour plays for shapes. No colour is
                // set in this test.
                const bool next = rule == 1 ? old && bit : rule == 2 ? old || bit : rule == 3 ? old != bit : bit;
                changed += next != old ? 1 : 0;
                m.set(x + c, y + r, next);
            }
        const std::uint64_t changes_before = gfx.screen().change_count();
        gfx.put_image(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::uint8_t>(rule),
                      record.data(), record.size());
        EXPECT_EQ(gfx.screen().change_count() - changes_before, static_cast<std::uint64_t>(changed)) << step;

        // Taking a region back: pixels off the screen read as 0, and the
        // bits past the width in each row's last byte are 0.
        const int gx = between(-20, 650), gy = between(-10, 205), gw = between(1, 30), gh = between(1, 6);
        // The buffer is exactly as long as the header and rows need. It is filled with AAh so that
        // bits get_image ought to write as 0 but leaves alone are noticed.
        std::vector<std::uint8_t> taken(8 + static_cast<std::size_t>((gw + 7) / 8 * gh), 0xAA);
        gfx.get_image(static_cast<std::int16_t>(gx), static_cast<std::int16_t>(gy),
                      static_cast<std::int16_t>(gx + gw - 1), static_cast<std::int16_t>(gy + gh - 1), taken.data(),
                      taken.size());
        // Columns run to the end of the last byte: for gw = 10 that is 16. The test c < gw then
        // expects 0 for the six bits past the width, and the model gives 0 for pixels off the
        // screen.
        for (int r = 0; r < gh; ++r)
            for (int c = 0; c < (gw + 7) / 8 * 8; ++c) {
                const std::uint8_t byte = taken[8 + static_cast<std::size_t>(r * ((gw + 7) / 8) + c / 8)];
                const bool bit = ((byte >> (7 - c % 8)) & 1) != 0;
                ASSERT_EQ(bit, c < gw && m.get(gx + c, gy + r)) << "get step " << step << " at " << c << "," << r;
            }
    }
    expect_same(m, "images", 300);
}

}  // namespace
}  // namespace machine_test

namespace machine_test {
namespace {

TEST_F(GraphicsReferenceTest, TextInEveryRuleAndColourFollowsTheGlyphs) {
    Model m;
    const char* const texts[] = {"Ag&\x10\x9c", "Program number 12", "|", "WWWWWW"};
    for (int step = 0; step < 200; ++step) {
        const bool small = between(0, 1) == 1;
        gfx.select_font(gfx.find_font(small ? machine::GFX_FONT_8X8 : std::uint16_t{0x0A0B}));
        // The model takes its glyphs from the font table itself. The test therefore checks
        // position, clipping and rules, not the shapes of the letters.
        const machine::BitmapFont* font = machine::font_by_id(small ? 0x0808 : 0x0A0B);
        ASSERT_NE(font, nullptr);
        const int rule = between(0, 4) == 4 ? 8 : between(0, 3);
        const int colour = between(0, 1);
        const int x = between(-30, 650), y = between(-12, 205);
        const char* text = texts[between(0, 3)];
        gfx.set_colour(static_cast<std::uint8_t>(colour));
        gfx.set_replace_rule(static_cast<std::uint8_t>(rule));
        int cell_x = x;
        for (const char* p = text; *p != '\0'; ++p, cell_x += font->width) {
            // Cells that start at or past the right edge have no visible pixel, and neither do the
            // ones after them. Cells left of the screen are still walked, because a later one may
            // be visible.
            if (cell_x >= Screen::WIDTH) break;
            for (int r = 0; r < font->height; ++r)
                for (int c = 0; c < font->width; ++c) {
                    // The cast matters for bytes such as 9Ch, which are negative where char is
                    // signed.
                    const bool on = font->pixel(static_cast<std::uint8_t>(*p), c, r);
                    // Rule 8 writes the whole cell: set bits get the colour and clear bits its
                    // opposite. With colour 0 the glyph's pixels are cleared and the rest of the
                    // cell is set.
                    if (rule == 8) {
                        m.set(cell_x + c, y + r, on ? colour != 0 : colour == 0);
                    } else if (on) {
                        // Under the other rules only the glyph's set bits act, and the pixels
                        // between them keep what the screen held.
                        m.set(cell_x + c, y + r, shape_rule(m.get(cell_x + c, y + r), colour != 0, rule));
                    }
                }
        }
        gfx.text(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text);
        if (step % 20 == 0 || step == 199) expect_same(m, "text", step);
    }
}

}  // namespace
}  // namespace machine_test
