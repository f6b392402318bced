/*
 * Builds and tears down menus whose item array lives in program memory. The constructor fills its
 * own array from the given items, and the destructor releases texts and submenus only where the
 * flags give them to the menu. Keys come from the shared queue, so queued sequences are served
 * before typed keys.
 */
#include "toolkit/menu.h"

#include <cstring>
#include <new>

#include "platform/dos_memory.h"
#include "toolkit/key_queue.h"

namespace toolkit {

Menu::Menu(const MenuItem* given_items, std::int16_t item_count, std::int16_t rows, std::uint16_t menu_flags,
           std::int16_t current_item, std::int16_t top_item, std::uint16_t flags_for_window, Window* given_window)
    : window(given_window),
      flags(menu_flags),
      window_flags(flags_for_window),
      current(current_item),
      top(top_item),
      layout_count(rows),
      visible(rows),
      count(item_count) {
    if (item_count <= 0) {
        count = 0;
        return;
    }
    const std::size_t bytes = sizeof(MenuItem) * static_cast<std::size_t>(item_count);
    items = static_cast<MenuItem*>(platform::program_alloc(bytes));
    // The menu still exists without its array; a count of 0 keeps the destructor's loop away from
    // it.
    if (items == nullptr) {
        count = 0;
        return;
    }
    for (std::int16_t i = 0; i < item_count; ++i) {
        // The block is raw memory, so each item is constructed in place; without given items they
        // start as defaults.
        new (&items[i]) MenuItem(given_items != nullptr ? given_items[i] : MenuItem{});
    }
}

Menu::~Menu() {
    for (std::int16_t i = 0; i < count; ++i) {
        MenuItem& item = items[i];
        // An owned text must be a program_alloc block of its own, as two items sharing one would
        // free it twice.
        if ((flags & MF_OWNS_TEXTS) != 0 && item.text != nullptr) {
            platform::program_free(const_cast<char*>(item.text));
            item.text = nullptr;
        }
        if ((flags & MF_OWNS_SUBMENUS) != 0 && item.kind() == MI_SUBMENU) {
            // Runs the submenu's destructor, so a whole tree goes when each level owns its
            // submenus.
            delete item.value.submenu;
            item.value.submenu = nullptr;
        }
    }
    platform::program_free(items);
    items = nullptr;
}

KeyCode Menu::read_key() { return get_key(); }

MenuResult Menu::unhandled_key(KeyCode) { return MENU_CONTINUE; }

// Being noexcept, a null result makes the new expression yield nullptr without running the
// constructor, and menu_create passes that on.
void* Menu::operator new(std::size_t size) noexcept { return platform::program_alloc(size); }
void Menu::operator delete(void* block) noexcept { platform::program_free(block); }

Menu* menu_create(const MenuItem* items, std::int16_t count, std::int16_t rows, std::uint16_t flags,
                  std::int16_t current, std::int16_t top, std::uint16_t window_flags, Window* window) {
    return new Menu(items, count, rows, flags, current, top, window_flags, window);
}

void menu_destroy(Menu* menu) { delete menu; }

}  // namespace toolkit
