#pragma once
// The menu model: items, their flags, and the menu object with its two
// overridable operations (where keys come from, what to do with keys the
// menu does not handle itself).

#include <cstddef>
#include <cstdint>

#include "platform/palmtop_bios.h"

namespace toolkit {

class Window;
class Menu;

using platform::KeyCode;

// What run, handle_key, choose and unhandled_key return: one of these or a
// chosen command number (0 or more).
using MenuResult = std::int16_t;
inline constexpr MenuResult MENU_CONTINUE = -2;
inline constexpr MenuResult MENU_ESCAPE = -1;
inline constexpr MenuResult MENU_BREAK = -4;

using MenuFunction = MenuResult (*)(Menu& menu);

// Item flags.
inline constexpr std::uint16_t MI_KIND_MASK = 0x07;
inline constexpr std::uint16_t MI_VALUE = 0x00;
inline constexpr std::uint16_t MI_SUBMENU = 0x01;
inline constexpr std::uint16_t MI_CALL = 0x02;
inline constexpr std::uint16_t MI_TYPE_MASK = 0x38;
inline constexpr std::uint16_t MI_TEXT = 0x00;
inline constexpr std::uint16_t MI_SEPARATOR = 0x08;
inline constexpr std::uint16_t MI_BITMAP = 0x10;
inline constexpr std::uint16_t MI_GREYED = 0x40;
inline constexpr std::uint16_t MI_SKIP = 0x80;

// The character after the first '&' of an item text is its hot key.
inline constexpr char HOTKEY_MARKER = '&';
// At most this many characters in an item text, not counting its marker.
inline constexpr std::size_t ITEM_TEXT_MAX = 79;

// Menu flags.
inline constexpr std::uint16_t MF_BAR = 0x01;
inline constexpr std::uint16_t MF_STRETCH = 0x02;
inline constexpr std::uint16_t MF_PULLDOWN = 0x04;
inline constexpr std::uint16_t MF_OWNS_TEXTS = 0x10;
inline constexpr std::uint16_t MF_OWNS_SUBMENUS = 0x20;

// The window flags of every pop-up menu: background saved, shadow, frame 1.
inline constexpr std::uint16_t MENU_WINDOW_FLAGS = 0x51;

// What choosing an item gives; which member counts is chosen by the kind.
struct MenuItemValue {
    std::int16_t number = 0;          // MI_VALUE
    Menu* submenu = nullptr;          // MI_SUBMENU
    MenuFunction function = nullptr;  // MI_CALL
};

struct MenuItem {
    // The text (for MI_BITMAP: the ImageRecord's bytes). With MF_OWNS_TEXTS
    // it must come from platform::program_alloc.
    const char* text = nullptr;
    std::uint16_t flags = 0;
    MenuItemValue value = {};

    std::uint16_t kind() const { return flags & MI_KIND_MASK; }
    std::uint16_t type() const { return flags & MI_TYPE_MASK; }
    const std::uint8_t* image() const { return reinterpret_cast<const std::uint8_t*>(text); }
};

class Menu {
public:
    // Keeps its own copy of `items` (nullptr: the array is left zeroed).
    // When the copy cannot be had, `items` is nullptr and `count` 0.
    Menu(const MenuItem* items, std::int16_t count, std::int16_t rows, std::uint16_t flags, std::int16_t current,
         std::int16_t top, std::uint16_t window_flags, Window* window);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    // menu_destroy: frees owned texts and owned sub-menus, then the items.
    virtual ~Menu();

    // Where the key loop gets its next key. Default: the key queue's get_key.
    virtual KeyCode read_key();
    // Asked about every key the menu does not handle. Default: MENU_CONTINUE.
    virtual MenuResult unhandled_key(KeyCode key);

    // Menus live in the program's memory; a new-expression yields nullptr
    // (and constructs nothing) when it is spent.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    Window* window = nullptr;
    std::uint16_t flags = 0;
    std::uint16_t window_flags = MENU_WINDOW_FLAGS;
    std::int16_t current = 0;
    std::int16_t top = 0;
    std::int16_t layout_count = 0;
    std::int16_t visible = 0;
    std::int16_t count = 0;
    MenuItem* items = nullptr;
};

// nullptr when there is no memory for the menu object.
Menu* menu_create(const MenuItem* items, std::int16_t count, std::int16_t rows, std::uint16_t flags,
                  std::int16_t current, std::int16_t top, std::uint16_t window_flags, Window* window);
// Deletes the menu through its destructor; nullptr does nothing.
void menu_destroy(Menu* menu);

}  // namespace toolkit
