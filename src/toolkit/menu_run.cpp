/*
 * Runs a menu from opening its window to the result that ends it. run opens a window if there is
 * none and enters key_loop, which draws, reads a key through the menu's read_key and passes it to
 * handle_key until something other than MENU_CONTINUE comes back. handle_key moves the highlight
 * or calls choose, which may call run again for a sub-menu. Some actions only push keys into the
 * queue and return, so they take effect on a later turn of the loop.
 */
#include "toolkit/menu_run.h"

#include "platform/draw_state.h"
#include "toolkit/menu_draw.h"
#include "toolkit/menu_layout.h"
#include "toolkit/window.h"

namespace toolkit {
namespace {

bool is_bar(const Menu& menu) { return (menu.flags & MF_BAR) != 0; }

// Folds ASCII letters only; other characters must match exactly.
char fold_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The first item in index order with this hot key; greyed items count,
// skipped ones do not. -1 when none has it.
int find_hotkey_item(const Menu& menu, char key) {
    char wanted = fold_case(key);
    for (int i = 0; i < menu.count; ++i) {
        const MenuItem& item = menu.items[i];
        if (item.type() != MI_TEXT || item.text == nullptr || (item.flags & MI_SKIP) != 0) continue;
        char hotkey = item_hotkey(item.text);
        if (hotkey != '\0' && fold_case(hotkey) == wanted) return i;
    }
    return -1;
}

// Moves top just far enough to show the current item: with 5 visible rows, top 0 and current 7,
// top becomes 3 and rows 3 to 7 are shown.
void adjust_scroll(Menu& menu, bool& redraw_all) {
    if (menu.current < menu.top) {
        menu.top = menu.current;
        redraw_all = true;
    }
    if (menu.current >= menu.top + menu.visible) {
        menu.top = static_cast<std::int16_t>(menu.current - menu.visible + 1);
        redraw_all = true;
    }
}

bool has_item_to_settle_on(const Menu& menu) {
    for (int i = 0; i < menu.count; ++i)
        if ((menu.items[i].flags & MI_SKIP) == 0) return true;
    return false;
}

// Passing over a skipped item repeats the move through the queue. A menu
// made only of skipped items would never settle, so nothing is pushed then.
void skip_if_needed(Menu& menu, KeyCode key) {
    if ((menu.items[menu.current].flags & MI_SKIP) == 0 || !has_item_to_settle_on(menu)) return;
    // For a bar the key arrives here already translated, but the pushed one will be translated
    // again. It must therefore be Right, since a pushed Down would turn into Space.
    if (key == KEY_DOWN) push_keys(is_bar(menu) ? SEQ_RIGHT : SEQ_DOWN);
    else push_keys(is_bar(menu) ? SEQ_LEFT : SEQ_UP);
}

void draw_shown_rows(Menu& menu) {
    int rows = 0;
    for (int i = menu.top; i < menu.count && rows < menu.visible; ++i) {
        auto index = static_cast<std::int16_t>(i);
        rows += draw_item(menu, index, index == menu.current);
    }
}

MenuResult key_loop(Menu& menu) {
    bool redraw_all = true;
    std::int16_t previous = menu.current;
    MenuResult result = MENU_CONTINUE;
    do {
        if (redraw_all) {
            draw_shown_rows(menu);
        } else {
            // Without scrolling only the old and the new highlight change. They may be the same
            // item, so the unselected drawing has to come first.
            draw_item(menu, previous, false);
            draw_item(menu, menu.current, true);
        }
        // Noted before the key is handled, because handle_key changes current.
        previous = menu.current;
        KeyCode key = menu.read_key();
        result = handle_key(menu, key, redraw_all);
    } while (result == MENU_CONTINUE);
    return result;
}

}  // namespace

KeyCode reduce_key(KeyCode key) { return (key & 0xFF) != 0 ? static_cast<KeyCode>(key & 0xFF) : key; }

char item_hotkey(const char* text) {
    // "&Edit" gives 'E'. A marker at the very end gives the terminating 0, which means no hot key.
    for (const char* p = text; *p != '\0'; ++p)
        if (*p == HOTKEY_MARKER) return p[1];
    return '\0';
}

KeyCode translate_bar_key(KeyCode key) {
    switch (key) {
        case KEY_LEFT: return KEY_UP;
        case KEY_RIGHT: return KEY_DOWN;
        case KEY_DOWN: return KEY_SPACE;
        default: return key;
    }
}

MenuResult run(Menu& menu, std::int16_t x, std::int16_t y) {
    if (menu.count <= 0 || menu.items == nullptr) return MENU_ESCAPE;
    platform::begin_drawing();
    bool opened = false;
    if (menu.window == nullptr) {
        layout(menu, x, y);
        // Only a window opened here is closed below; one the menu already had stays open.
        opened = true;
    }
    MenuResult result = MENU_ESCAPE;
    if (menu.window != nullptr) result = key_loop(menu);
    if (opened && menu.window != nullptr) {
        window_close(menu.window);
        menu.window = nullptr;
    }
    platform::end_drawing();
    return result;
}

MenuResult handle_key(Menu& menu, KeyCode key, bool& redraw_all) {
    redraw_all = false;
    key = reduce_key(key);

    if ((key & 0xFF) != 0) {
        // Hot keys are looked up before bar translation and before the fixed keys, so an item can
        // claim a character such as Space.
        int found = find_hotkey_item(menu, static_cast<char>(key & 0xFF));
        if (found >= 0) {
            menu.current = static_cast<std::int16_t>(found);
            adjust_scroll(menu, redraw_all);
            // Enter goes through the queue so that the loop repaints the highlight on the found
            // item before choosing it. On a greyed item that Enter does nothing.
            push_keys(SEQ_ENTER);
            return MENU_CONTINUE;
        }
    }

    if (is_bar(menu)) key = translate_bar_key(key);

    // Needs current within 0 to count - 1; the moves below keep it there by wrapping at both ends.
    const MenuItem& item = menu.items[menu.current];
    switch (key) {
        case KEY_CTRL_C: return MENU_BREAK;
        case KEY_ESC: return MENU_ESCAPE;
        case KEY_ENTER:
            if ((item.flags & MI_GREYED) == 0) return choose(menu);
            break;
        case KEY_SPACE:
            // In a bar this is also where Down arrives, so Down opens a sub-menu but does not
            // choose a plain value.
            if (item.kind() == MI_SUBMENU) {
                if ((item.flags & MI_GREYED) == 0) return choose(menu);
            }
            break;
        case KEY_HOME: menu.current = 0; break;
        case KEY_UP:
            menu.current = static_cast<std::int16_t>(menu.current == 0 ? menu.count - 1 : menu.current - 1);
            break;
        case KEY_END: menu.current = static_cast<std::int16_t>(menu.count - 1); break;
        case KEY_DOWN:
            menu.current = static_cast<std::int16_t>(menu.current >= menu.count - 1 ? 0 : menu.current + 1);
            break;
        case KEY_LEFT:
            // Bars never get here, as their Left and Right have become Up and Down.
            if ((menu.flags & MF_PULLDOWN) != 0) push_keys(SEQ_PREV_PULLDOWN);
            break;
        case KEY_RIGHT:
            if ((menu.flags & MF_PULLDOWN) != 0) push_keys(SEQ_NEXT_PULLDOWN);
            break;
        default: return menu.unhandled_key(key);
    }

    adjust_scroll(menu, redraw_all);
    skip_if_needed(menu, key);
    return MENU_CONTINUE;
}

MenuResult choose(Menu& menu) {
    const MenuItem& item = menu.items[menu.current];
    if (item.text == nullptr) return MENU_CONTINUE;
    switch (item.kind()) {
        // The number goes straight back to key_loop, so a value of -2 would read as MENU_CONTINUE
        // and leave the menu open.
        case MI_VALUE: return item.value.number;
        case MI_CALL: return item.value.function != nullptr ? item.value.function(menu) : MENU_CONTINUE;
        case MI_SUBMENU: {
            if (item.value.submenu == nullptr) return MENU_CONTINUE;
            ItemRect rect = item_rect(menu, menu.current);
            MenuResult result = is_bar(menu)
                                    ? run(*item.value.submenu, static_cast<std::int16_t>(rect.x0 - 1),
                                          static_cast<std::int16_t>(rect.y1 + 1))
                                    : run(*item.value.submenu, static_cast<std::int16_t>(rect.x0 + 20), rect.y1);
            // Escape closes just the sub-menu. A command number or MENU_BREAK passes up and ends
            // the parent menus too.
            return result == MENU_ESCAPE ? MENU_CONTINUE : result;
        }
        default: return MENU_CONTINUE;
    }
}

}  // namespace toolkit
