#pragma once
// Shapes drawn through the graphics services and set pixels counted, for
// tests that check drawing by pixels. Rectangles are inclusive.

#include <cstdint>

#include "machine/graphics_services.h"
#include "machine/screen.h"

namespace test_support {

// The pen moved to (x1, y1), then a rectangle to (x2, y2) with `fill`.
void draw_rect(machine::GraphicsServices& gfx, int x1, int y1, int x2, int y2, std::uint8_t fill);
// The pen moved to (x1, y1), then a line to (x2, y2).
void draw_line(machine::GraphicsServices& gfx, int x1, int y1, int x2, int y2);

// Set pixels in columns x0..x1 and rows y0..y1; none outside the screen.
int count_set(const machine::Screen& screen, int x0, int y0, int x1, int y1);
// Set pixels on the whole screen.
int count_set(const machine::Screen& screen);
// Every pixel set (`on`) or clear.
void fill_screen(machine::Screen& screen, bool on);

}  // namespace test_support
