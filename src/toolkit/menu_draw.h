#pragma once
// Drawing one menu item completely: background, content, greying, scroll
// marks and sub-menu mark, so that the key loop can repaint item by item.

#include <cstdint>

#include "platform/image_record.h"
#include "toolkit/menu.h"

namespace toolkit {

// Drawn at the right end of sub-menu items in vertical menus.
inline constexpr char SUBMENU_MARK[] = "\x10";

// 8 x 8 ImageRecords: the arrow is the clear bits inside a set square.
inline constexpr std::uint8_t ARROW_UP_BITMAP[platform::IMAGE_HEADER_SIZE + 8] = {
    1, 0, 1, 0, 8, 0, 8, 0, 0xFF, 0xE7, 0xC3, 0x81, 0xE7, 0xE7, 0xE7, 0xFF};
inline constexpr std::uint8_t ARROW_DOWN_BITMAP[platform::IMAGE_HEADER_SIZE + 8] = {
    1, 0, 1, 0, 8, 0, 8, 0, 0xFF, 0xE7, 0xE7, 0xE7, 0x81, 0xC3, 0xE7, 0xFF};

// Paints the item in the menu's window; returns the rows it takes (1).
std::int16_t draw_item(Menu& menu, std::int16_t index, bool selected);
// Clears (enable) or sets MI_GREYED of a text item and repaints it unselected.
void enable_item(Menu& menu, std::int16_t index, bool enable);

}  // namespace toolkit
