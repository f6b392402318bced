/*
 * Turns an SDL key event into a 16-bit key code by the key's physical position, so the host's
 * keyboard layout plays no part. The scancode first becomes a HostKey, by arithmetic for letters
 * and function keys and by table lookup for the rest. The event's modifier bits are then read with
 * that key in hand, and key_code_for combines the two. Ctrl and Alt as keys in their own right
 * take a separate path, modifier_key_for. No state is kept between calls.
 */
#include "frontends/window/window_keys.h"

namespace frontends {

namespace {

// A key that means the same whatever Num Lock says. Several scancodes may share one HostKey, as
// both Enter keys do, but the first entry for a scancode wins.
struct ScancodeKey {
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    HostKey key = HostKey::none;
};

// clang-format off
constexpr ScancodeKey SCANCODE_KEYS[] = {
    {SDL_SCANCODE_1, HostKey::digit_1}, {SDL_SCANCODE_2, HostKey::digit_2},
    {SDL_SCANCODE_3, HostKey::digit_3}, {SDL_SCANCODE_4, HostKey::digit_4},
    {SDL_SCANCODE_5, HostKey::digit_5}, {SDL_SCANCODE_6, HostKey::digit_6},
    {SDL_SCANCODE_7, HostKey::digit_7}, {SDL_SCANCODE_8, HostKey::digit_8},
    {SDL_SCANCODE_9, HostKey::digit_9}, {SDL_SCANCODE_0, HostKey::digit_0},
    {SDL_SCANCODE_MINUS, HostKey::minus}, {SDL_SCANCODE_EQUALS, HostKey::equals},
    {SDL_SCANCODE_LEFTBRACKET, HostKey::left_bracket}, {SDL_SCANCODE_RIGHTBRACKET, HostKey::right_bracket},
    {SDL_SCANCODE_SEMICOLON, HostKey::semicolon}, {SDL_SCANCODE_APOSTROPHE, HostKey::apostrophe},
    {SDL_SCANCODE_GRAVE, HostKey::grave}, {SDL_SCANCODE_BACKSLASH, HostKey::backslash},
    {SDL_SCANCODE_NONUSBACKSLASH, HostKey::backslash},
    {SDL_SCANCODE_COMMA, HostKey::comma}, {SDL_SCANCODE_PERIOD, HostKey::period},
    {SDL_SCANCODE_SLASH, HostKey::slash},
    {SDL_SCANCODE_RETURN, HostKey::enter}, {SDL_SCANCODE_KP_ENTER, HostKey::enter},
    {SDL_SCANCODE_ESCAPE, HostKey::escape}, {SDL_SCANCODE_SPACE, HostKey::space},
    {SDL_SCANCODE_TAB, HostKey::tab}, {SDL_SCANCODE_BACKSPACE, HostKey::backspace},
    {SDL_SCANCODE_UP, HostKey::up}, {SDL_SCANCODE_DOWN, HostKey::down},
    {SDL_SCANCODE_LEFT, HostKey::left}, {SDL_SCANCODE_RIGHT, HostKey::right},
    {SDL_SCANCODE_HOME, HostKey::home}, {SDL_SCANCODE_END, HostKey::end},
    {SDL_SCANCODE_PAGEUP, HostKey::page_up}, {SDL_SCANCODE_PAGEDOWN, HostKey::page_down},
    {SDL_SCANCODE_INSERT, HostKey::insert}, {SDL_SCANCODE_DELETE, HostKey::del},
    {SDL_SCANCODE_KP_MINUS, HostKey::minus}, {SDL_SCANCODE_KP_DIVIDE, HostKey::slash},
};
// clang-format on

// The keypad keys that double as cursor keys: the key with Num Lock off, the
// digit (or point) with it on.
struct KeypadKey {
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    // Keypad 5 has none here, so with Num Lock off it gives no key code.
    HostKey cursor = HostKey::none;
    HostKey digit = HostKey::none;
};

// clang-format off
constexpr KeypadKey KEYPAD_KEYS[] = {
    {SDL_SCANCODE_KP_0, HostKey::insert, HostKey::digit_0}, {SDL_SCANCODE_KP_1, HostKey::end, HostKey::digit_1},
    {SDL_SCANCODE_KP_2, HostKey::down, HostKey::digit_2}, {SDL_SCANCODE_KP_3, HostKey::page_down, HostKey::digit_3},
    {SDL_SCANCODE_KP_4, HostKey::left, HostKey::digit_4}, {SDL_SCANCODE_KP_5, HostKey::none, HostKey::digit_5},
    {SDL_SCANCODE_KP_6, HostKey::right, HostKey::digit_6}, {SDL_SCANCODE_KP_7, HostKey::home, HostKey::digit_7},
    {SDL_SCANCODE_KP_8, HostKey::up, HostKey::digit_8}, {SDL_SCANCODE_KP_9, HostKey::page_up, HostKey::digit_9},
    {SDL_SCANCODE_KP_PERIOD, HostKey::del, HostKey::period},
};
// clang-format on

bool is_letter(HostKey key) { return key >= HostKey::a && key <= HostKey::z; }

}  // namespace

// The letter arithmetic needs HostKey's a to z to be consecutive and in SDL's order:
// SDL_SCANCODE_C is two past A, so it gives HostKey::a + 2. Digits go through the table because
// SDL places 0 after 9.
HostKey host_key_for_scancode(SDL_Scancode scancode, std::uint16_t sdl_modifiers) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<HostKey>(static_cast<int>(HostKey::a) + (scancode - SDL_SCANCODE_A));
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return function_key(static_cast<int>(scancode - SDL_SCANCODE_F1) + 1);
    }
    for (const ScancodeKey& entry : SCANCODE_KEYS) {
        if (entry.scancode == scancode) return entry.key;
    }
    for (const KeypadKey& entry : KEYPAD_KEYS) {
        // Num Lock alone decides; Shift does not swap the two meanings, it only reaches the key
        // code as a modifier.
        if (entry.scancode == scancode) return (sdl_modifiers & KMOD_NUM) != 0 ? entry.digit : entry.cursor;
    }
    return HostKey::none;
}

KeyModifiers modifiers_for(HostKey key, std::uint16_t sdl_modifiers) {
    KeyModifiers modifiers;
    modifiers.shift = (sdl_modifiers & KMOD_SHIFT) != 0;
    modifiers.ctrl = (sdl_modifiers & KMOD_CTRL) != 0;
    modifiers.alt = (sdl_modifiers & KMOD_ALT) != 0;
    // Caps Lock inverts Shift instead of setting it, so Caps Lock with Shift gives an unshifted
    // letter. Digits and punctuation ignore it.
    if (is_letter(key) && (sdl_modifiers & KMOD_CAPS) != 0) modifiers.shift = !modifiers.shift;
    return modifiers;
}

std::optional<std::uint16_t> key_code_for_event(const SDL_KeyboardEvent& event) {
    const HostKey key = host_key_for_scancode(event.keysym.scancode, event.keysym.mod);
    // Keys in neither range nor table, Shift and Ctrl among them, end here without a code.
    if (key == HostKey::none) return std::nullopt;
    return key_code_for(key, modifiers_for(key, event.keysym.mod));
}

// Left and right are told apart here, while modifiers_for merges them. Shift keys get nullopt like
// any other key.
std::optional<ModifierKey> modifier_key_for(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_LCTRL: return ModifierKey::left_ctrl;
        case SDL_SCANCODE_RCTRL: return ModifierKey::right_ctrl;
        case SDL_SCANCODE_LALT: return ModifierKey::left_alt;
        case SDL_SCANCODE_RALT: return ModifierKey::right_alt;
        default: return std::nullopt;
    }
}

}  // namespace frontends
