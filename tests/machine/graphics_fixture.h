/*
 * Gives the graphics tests a GraphicsServices already in graphics mode, with short helpers that
 * draw on it and read its screen back. The helpers share the one gfx member, so a rule, colour or
 * pattern set by a test applies to its later draws. gtest builds a new fixture for each test, so
 * no drawing state carries over.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/graphics_services.h"
#include "support/screen_drawing.h"
#include "support/screen_dump.h"

namespace machine_test {

// Graphics services in graphics mode, colour 1, rule 0, solid lines.
class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() { gfx.set_mode(machine::GFX_MODE_GRAPHICS); }

    // Both corners are inclusive: dump(0, 0, 4, 3) gives four lines of five characters.
    std::string dump(int x0, int y0, int x1, int y1) const {
        return test_support::dump_screen(gfx.screen(), x0, y0, x1, y1);
    }
    bool px(int x, int y) const { return gfx.screen().pixel(x, y); }
    int count_set() const { return test_support::count_set(gfx.screen()); }
    void rect(int x1, int y1, int x2, int y2, std::uint8_t fill) { test_support::draw_rect(gfx, x1, y1, x2, y2, fill); }
    void line(int x1, int y1, int x2, int y2) { test_support::draw_line(gfx, x1, y1, x2, y2); }
    // An ImageRecord of the given size with these rows.
    static std::vector<std::uint8_t> image(std::uint16_t width, std::uint16_t height, std::vector<std::uint8_t> rows) {
        // The header is four 16-bit words, low byte first: 1, 1, width, height. A width of 640 is
        // stored as 80h 02h. The rows are not checked against the size, so a test can build a
        // record that is too short.
        rows.insert(rows.begin(),
                    {1, 0, 1, 0, static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
                     static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)});
        return rows;
    }

    machine::GraphicsServices gfx;
};

}  // namespace machine_test
