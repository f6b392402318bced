/*
 * Works out how large a menu must be, where its window goes and which rectangle each item fills.
 * layout adds up item_size over the items, sets how many rows of a vertical menu are visible,
 * moves the window to fit and opens it. item_rect later walks the same sizes from the menu's top
 * item, so drawing and measuring agree only while both use item_size.
 */
#include "toolkit/menu_layout.h"

#include <algorithm>

#include "platform/image_record.h"
#include "platform/text_hooks.h"
#include "toolkit/hotkey_text.h"
#include "toolkit/window.h"

namespace toolkit {

using namespace platform;

namespace {

constexpr int SCROLL_COLUMN_WIDTH = 9;

std::int16_t to16(int value) { return static_cast<std::int16_t>(value); }

bool is_bar(const Menu& menu) { return (menu.flags & MF_BAR) != 0; }

}  // namespace

bool has_scroll_column(const Menu& menu) { return !is_bar(menu) && (menu.top != 0 || menu.visible < menu.count); }

ItemSize item_size(const Menu& menu, std::int16_t index) {
    if (index < 0 || index >= menu.count) return {};
    const MenuItem& item = menu.items[index];
    const FontId font = menu.window != nullptr ? menu.window->font : FONT_10X11;
    switch (item.type()) {
        case MI_TEXT:
            return {to16(hotkey_text_width(font, item.text) + (is_bar(menu) ? 24 : 44)), to16(line_height(font) + 6)};
        case MI_SEPARATOR: return is_bar(menu) ? ItemSize{5, 0} : ItemSize{0, 5};
        case MI_BITMAP:
            if (item.text == nullptr) return {};
            return {to16(image_width(item.image())), to16(image_height(item.image()))};
        default: return {};
    }
}

void layout(Menu& menu, std::int16_t x_wanted, std::int16_t y_wanted) {
    int x = x_wanted < 0 ? 0 : (x_wanted > 639 ? 619 : x_wanted);
    int y = y_wanted < 0 ? 0 : (y_wanted > 199 ? 189 : y_wanted);
    // Without a window item_size measures in FONT_10X11, the font window_open picks for the
    // default window flags.
    menu.window = nullptr;
    int width = 0;
    int height = 0;
    bool counting = true;
    for (std::int16_t i = 0; i < menu.layout_count; ++i) {
        const ItemSize size = item_size(menu, i);
        if (is_bar(menu)) {
            width += size.width;
            height = std::max<int>(height, size.height);
            continue;
        }
        width = std::max<int>(width, size.width);
        // Once the height is full the loop still runs on, so that wider items further down count
        // for the width.
        if (!counting) continue;
        if (y + height + size.height + 4 < SCREEN_HEIGHT) {
            height += size.height;
            menu.visible = to16(i + 1);
        } else if (i < 4) {
            // One of the first four items that does not fit moves the window up instead. With
            // items 17 high, y at 189 and 200 screen rows, y climbs to 121 and the fifth item ends
            // the counting.
            y -= size.height;
            height += size.height;
            menu.visible = to16(i + 1);
        } else {
            counting = false;
        }
    }
    if (has_scroll_column(menu)) width += SCROLL_COLUMN_WIDTH;
    if ((menu.flags & MF_STRETCH) != 0) {
        if (is_bar(menu)) {
            width = 633 - x;
        } else {
            height = 195 - y;
        }
    }
    // Width 100 wanted at x 600 would reach 706, so x becomes 533.
    if (x + width + 6 > 639) x = std::max(633 - width, 0);
    // The extra pixel on each side is for a frame of 1.
    menu.window = window_open(to16(x), to16(y), to16(x + width + 1), to16(y + height + 1), menu.window_flags, nullptr);
}

ItemRect item_rect(const Menu& menu, std::int16_t index) {
    if (menu.window == nullptr) return {};
    const Window& window = *menu.window;
    int x0 = window.client_x;
    int y0 = window.client_y;
    for (std::int16_t j = menu.top; j < index; ++j) {
        const ItemSize size = item_size(menu, j);
        if (is_bar(menu)) {
            x0 += size.width;
        } else {
            y0 += size.height;
        }
    }
    const ItemSize size = item_size(menu, std::max(index, menu.top));
    if (is_bar(menu)) {
        return {to16(x0), to16(y0), to16(x0 + size.width - 1), to16(y0 + window.client_height - 1)};
    }
    return {to16(x0), to16(y0), to16(x0 + window.client_width - 1), to16(y0 + size.height - 1)};
}

}  // namespace toolkit
