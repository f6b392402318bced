/*
 * Draws shapes through the pen of the graphics services, and counts or fills pixels directly on
 * the screen.
 */
#include "support/screen_drawing.h"

namespace test_support {

void draw_rect(machine::GraphicsServices& gfx, int x1, int y1, int x2, int y2, std::uint8_t fill) {
    // The pen supplies the first corner, so it has to move before rectangle_to, which takes only
    // the opposite one.
    gfx.move_pen(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
    gfx.rectangle_to(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), fill);
}

void draw_line(machine::GraphicsServices& gfx, int x1, int y1, int x2, int y2) {
    gfx.move_pen(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
    gfx.line_to(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2));
}

// Both ends count: a full row from 173 to 465 gives 465 - 173 + 1 = 293. A reversed range gives 0.
int count_set(const machine::Screen& screen, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) n += screen.pixel(x, y) ? 1 : 0;
    }
    return n;
}

int count_set(const machine::Screen& screen) {
    return count_set(screen, 0, 0, machine::Screen::WIDTH - 1, machine::Screen::HEIGHT - 1);
}

void fill_screen(machine::Screen& screen, bool on) {
    for (int y = 0; y < machine::Screen::HEIGHT; ++y) {
        for (int x = 0; x < machine::Screen::WIDTH; ++x) screen.set_pixel(x, y, on);
    }
}

}  // namespace test_support
