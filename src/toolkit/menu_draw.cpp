/*
 * Paints single menu items into the menu's open window, one item per call. draw_item takes the
 * rectangle from item_rect, fills it, lets draw_content put the text, line or image on it, and
 * then adds greying, scroll marks and the sub-menu mark. The steps share the current colour and
 * replace rule and draw over one another, so their order matters. enable_item changes a flag and
 * repaints through draw_item.
 */
#include "toolkit/menu_draw.h"

#include "platform/text_hooks.h"
#include "toolkit/hotkey_text.h"
#include "toolkit/menu_layout.h"
#include "toolkit/window.h"

namespace toolkit {

using namespace platform;

namespace {

std::int16_t to16(int value) { return static_cast<std::int16_t>(value); }

std::size_t record_size(const std::uint8_t* record) {
    return image_record_size(image_width(record), image_height(record));
}

void draw_content(const Menu& menu, const MenuItem& item, const ItemRect& r) {
    const bool bar = (menu.flags & MF_BAR) != 0;
    const Window& window = *menu.window;
    switch (item.type()) {
        case MI_TEXT: draw_hotkey_text(to16(r.x0 + (bar ? 10 : 20)), to16(r.y0 + 2), 3, window.font, item.text); break;
        case MI_SEPARATOR:
            // item_size makes a separator 5 pixels thick, so offset 2 puts the line on the middle
            // one.
            if (bar) {
                draw_line(to16(r.x0 + 2), r.y0, to16(r.x0 + 2), to16(r.y0 + window.client_height - 1));
            } else {
                draw_line(r.x0, to16(r.y0 + 2), to16(r.x0 + window.client_width - 1), to16(r.y0 + 2));
            }
            break;
        case MI_BITMAP:
            if (item.text != nullptr) put_image(r.x0, r.y0, 3, item.image(), record_size(item.image()));
            break;
        default: break;
    }
}

}  // namespace

std::int16_t draw_item(Menu& menu, std::int16_t index, bool selected) {
    // The result is 1 even when nothing is drawn, so a caller that adds up rows still moves on.
    if (menu.window == nullptr || index < 0 || index >= menu.count) return 1;
    const MenuItem& item = menu.items[index];
    const bool bar = (menu.flags & MF_BAR) != 0;
    ItemRect r = item_rect(menu, index);

    set_colour(selected ? 1 : 0);
    set_replace_rule(0);
    draw_rectangle(r.x0, r.y0, r.x1, r.y1, FILL_SOLID);
    set_replace_rule(3);
    set_colour(1);

    draw_content(menu, item, r);

    if ((item.flags & MI_GREYED) != 0) {
        set_colour(selected ? 1 : 0);
        set_replace_rule(selected ? 2 : 1);
        set_fill_pattern(CHECKER_PATTERN);
        draw_rectangle(r.x0, r.y0, r.x1, r.y1, FILL_PATTERN);
    }

    // The column is the last 9 pixels: with r.x1 at 108 the dividing line lies at 100 and the
    // arrows fill 101 to 108. r.x1 stays moved, which keeps the sub-menu mark left of the line.
    if (has_scroll_column(menu)) {
        r.x1 = to16(r.x1 - 8);
        if (index == menu.top && menu.top != 0) {
            put_image(to16(r.x1 + 1), r.y0, 0, ARROW_UP_BITMAP, sizeof ARROW_UP_BITMAP);
        }
        if (index == menu.top + menu.visible - 1 && index != menu.count - 1) {
            put_image(to16(r.x1 + 1), to16(r.y1 - 7), 0, ARROW_DOWN_BITMAP, sizeof ARROW_DOWN_BITMAP);
        }
        // Greying may have left colour 0 and another rule, which the line must not inherit.
        set_replace_rule(0);
        set_colour(1);
        draw_line(r.x1, r.y0, r.x1, r.y1);
    }

    if (!bar && item.kind() == MI_SUBMENU) {
        const FontId font = menu.window->font;
        draw_text(to16(r.x1 - text_width(font, SUBMENU_MARK) - 2), to16(r.y0 + 2), 3, font, SUBMENU_MARK);
    }
    return 1;
}

void enable_item(Menu& menu, std::int16_t index, bool enable) {
    if (index < 0 || index >= menu.count) return;
    MenuItem& item = menu.items[index];
    if (item.text == nullptr || item.type() != MI_TEXT) return;
    if (enable) {
        item.flags = static_cast<std::uint16_t>(item.flags & ~MI_GREYED);
    } else {
        item.flags = static_cast<std::uint16_t>(item.flags | MI_GREYED);
    }
    if (menu.window != nullptr) draw_item(menu, index, false);
}

}  // namespace toolkit
