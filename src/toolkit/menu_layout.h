#pragma once
// Measuring a menu, placing it on the screen and opening its window, and
// where each of its items lies.

#include <cstdint>

#include "toolkit/menu.h"

namespace toolkit {

struct ItemSize {
    std::int16_t width = 0;
    std::int16_t height = 0;
};

// Inclusive corners on the screen.
struct ItemRect {
    std::int16_t x0 = 0;
    std::int16_t y0 = 0;
    std::int16_t x1 = 0;
    std::int16_t y1 = 0;
};

// Measured with the font of the menu's window, FONT_10X11 without one. An
// index outside the items measures 0 by 0.
ItemSize item_size(const Menu& menu, std::int16_t index);
// Opens the menu's window with its top-left corner near (x, y); the menu's
// window is nullptr afterwards when there was no memory for it.
void layout(Menu& menu, std::int16_t x, std::int16_t y);
ItemRect item_rect(const Menu& menu, std::int16_t index);
// True when a vertical menu cannot show all its items at once.
bool has_scroll_column(const Menu& menu);

}  // namespace toolkit
