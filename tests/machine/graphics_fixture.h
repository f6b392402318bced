#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/graphics_services.h"
#include "support/screen_dump.h"

namespace machine_test {

// Graphics services in graphics mode, colour 1, rule 0, solid lines.
class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() { gfx.set_mode(machine::GFX_MODE_GRAPHICS); }

    std::string dump(int x0, int y0, int x1, int y1) const {
        return test_support::dump_screen(gfx.screen(), x0, y0, x1, y1);
    }
    bool px(int x, int y) const { return gfx.screen().pixel(x, y); }
    int count_set() const {
        int n = 0;
        for (int y = 0; y < machine::Screen::HEIGHT; ++y)
            for (int x = 0; x < machine::Screen::WIDTH; ++x) n += px(x, y) ? 1 : 0;
        return n;
    }
    void rect(int x1, int y1, int x2, int y2, std::uint8_t fill) {
        gfx.move_pen(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
        gfx.rectangle_to(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), fill);
    }
    void line(int x1, int y1, int x2, int y2) {
        gfx.move_pen(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
        gfx.line_to(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2));
    }
    // An ImageRecord of the given size with these rows.
    static std::vector<std::uint8_t> image(std::uint16_t width, std::uint16_t height, std::vector<std::uint8_t> rows) {
        rows.insert(rows.begin(),
                    {1, 0, 1, 0, static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
                     static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)});
        return rows;
    }

    machine::GraphicsServices gfx;
};

}  // namespace machine_test
