/*
 * Sorts a key-down into one of three cases, tried in order: a key the console knows by its
 * position, a key whose character SDL's text input will bring, and Ctrl or left Alt with an ASCII
 * character of the layout. Only the first and last type on the console here. The second must
 * return false, or the character would be typed twice.
 */
#include "frontends/window/console_keys.h"

#include <optional>

#include "frontends/window/layout_keys.h"

namespace frontends {

namespace {

std::optional<ConsoleKey> console_key(SDL_Scancode scancode, std::uint16_t modifiers) {
    const bool num_lock = (modifiers & KMOD_NUM) != 0;
    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return ConsoleKey::enter;
        case SDL_SCANCODE_TAB: return ConsoleKey::tab;
        case SDL_SCANCODE_BACKSPACE: return ConsoleKey::backspace;
        case SDL_SCANCODE_ESCAPE: return ConsoleKey::escape;
        case SDL_SCANCODE_UP: return ConsoleKey::up;
        case SDL_SCANCODE_DOWN: return ConsoleKey::down;
        case SDL_SCANCODE_LEFT: return ConsoleKey::left;
        case SDL_SCANCODE_RIGHT: return ConsoleKey::right;
        case SDL_SCANCODE_INSERT: return ConsoleKey::insert;
        case SDL_SCANCODE_DELETE: return ConsoleKey::del;
        case SDL_SCANCODE_HOME: return ConsoleKey::home;
        case SDL_SCANCODE_END: return ConsoleKey::end;
        case SDL_SCANCODE_PAGEUP: return ConsoleKey::page_up;
        case SDL_SCANCODE_PAGEDOWN: return ConsoleKey::page_down;
        default: break;
    }
    // With Num Lock on, the keypad's digits and period match nothing here and come as text
    // instead.
    if (!num_lock) {
        switch (scancode) {
            case SDL_SCANCODE_KP_8: return ConsoleKey::up;
            case SDL_SCANCODE_KP_2: return ConsoleKey::down;
            case SDL_SCANCODE_KP_4: return ConsoleKey::left;
            case SDL_SCANCODE_KP_6: return ConsoleKey::right;
            case SDL_SCANCODE_KP_7: return ConsoleKey::home;
            case SDL_SCANCODE_KP_1: return ConsoleKey::end;
            case SDL_SCANCODE_KP_9: return ConsoleKey::page_up;
            case SDL_SCANCODE_KP_3: return ConsoleKey::page_down;
            case SDL_SCANCODE_KP_0: return ConsoleKey::insert;
            case SDL_SCANCODE_KP_PERIOD: return ConsoleKey::del;
            default: break;
        }
    }
    // Relies on f1 to f10 being consecutive in ConsoleKey, as F1 to F10 are in SDL: F3 gives f1 +
    // 2. F11 and F12 give nothing.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
        return static_cast<ConsoleKey>(static_cast<int>(ConsoleKey::f1) + (scancode - SDL_SCANCODE_F1));
    return std::nullopt;
}

}  // namespace

bool type_console_key(VtermConsole& console, const SDL_KeyboardEvent& event) {
    const SDL_Keysym& keysym = event.keysym;
    KeyModifiers modifiers;
    modifiers.shift = (keysym.mod & KMOD_SHIFT) != 0;
    modifiers.ctrl = (keysym.mod & KMOD_CTRL) != 0;
    // Left Alt only: right Alt is AltGr on many layouts, where it helps to form characters.
    modifiers.alt = (keysym.mod & KMOD_LALT) != 0;
    if (std::optional<ConsoleKey> key = console_key(keysym.scancode, keysym.mod)) {
        console.type_key(*key, modifiers);
        return true;
    }
    if (key_down_types_text(keysym)) return false;
    // Ctrl or Alt with a character of the layout: Ctrl-C, Alt-x ...
    if ((modifiers.ctrl || modifiers.alt) && keysym.sym >= 0x20 && keysym.sym < 0x7F) {
        // SDL's keycode is that of the key without Shift, so Ctrl-Shift-C arrives as 'c' and is
        // typed just as Ctrl-C is.
        modifiers.shift = false;
        console.type_character(static_cast<char32_t>(keysym.sym), modifiers);
        return true;
    }
    return false;
}

}  // namespace frontends
