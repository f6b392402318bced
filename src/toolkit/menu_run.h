#pragma once
// The menu's key loop: showing a menu, turning keys into moves, choices,
// nested sub-menus and exits, and choosing the highlighted item.

#include <cstdint>

#include "toolkit/key_queue.h"
#include "toolkit/menu.h"

namespace toolkit {

// Shows the menu (opening its window near (x, y) when it has none), reads
// keys through its read_key until a result other than MENU_CONTINUE comes,
// closes the window it opened and returns that result. A menu without
// items, or whose window cannot be opened, returns MENU_ESCAPE at once.
MenuResult run(Menu& menu, std::int16_t x, std::int16_t y);

// Acts on one key; sets `redraw_all` when the shown rows scrolled.
MenuResult handle_key(Menu& menu, KeyCode key, bool& redraw_all);

// Acts on the item at `current`.
MenuResult choose(Menu& menu);

// For bars: Left becomes Up, Right becomes Down, Down becomes Space.
KeyCode translate_bar_key(KeyCode key);

// The key as the menu sees it: a key with a character keeps only that byte.
KeyCode reduce_key(KeyCode key);

// The hot-key character of an item text (the one after its first '&'), or 0.
char item_hotkey(const char* text);

}  // namespace toolkit
