#pragma once
// The logical keys of a desktop keyboard (as a window or a terminal reports
// them) and the palmtop key code each gives with Shift, Ctrl and Alt. Every
// front end that reads a host keyboard uses this one table, so a key does the
// same in the window and in the terminal. docs/KEYS.md lists it.
//
// Letters, digits and punctuation are the keys of the US layout, named by
// their unshifted character; Shift gives the shifted character.

#include <cstdint>
#include <optional>

#include "frontends/kit/key_modifiers.h"

namespace frontends {

// clang-format off
enum class HostKey : std::uint8_t {
    none = 0,
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    digit_0, digit_1, digit_2, digit_3, digit_4, digit_5, digit_6, digit_7, digit_8, digit_9,
    minus, equals, left_bracket, right_bracket, semicolon, apostrophe, grave, backslash,
    comma, period, slash,
    enter, escape, space, tab, backspace,
    up, down, left, right, home, end, page_up, page_down, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};
// clang-format on

// The application keys k = 0..7 sit on F1..F8: Ctrl gives the base code
// A400h + 400h*k, Shift the base + 300h, Alt the base + 600h.
inline constexpr std::uint16_t APP_KEY_BASE = 0xA400;
inline constexpr std::uint16_t APP_KEY_STEP = 0x0400;
inline constexpr std::uint16_t APP_KEY_SHIFT_VARIANT = 0x0300;
inline constexpr std::uint16_t APP_KEY_ALT_VARIANT = 0x0600;

// The 16-bit code the palmtop's keyboard buffer receives for `key` pressed
// with `modifiers`, or nullopt for a combination the palmtop has no code for
// (the key is then ignored). When several modifiers are held, Alt counts
// before Ctrl, and Ctrl before Shift.
std::optional<std::uint16_t> key_code_for(HostKey key, KeyModifiers modifiers);

// A printable ASCII character as the key and Shift state that type it on the
// US layout: 'A' is HostKey::a with Shift, '!' HostKey::digit_1 with Shift.
struct HostKeyStroke {
    HostKey key = HostKey::none;
    bool shift = false;
};
std::optional<HostKeyStroke> host_key_for_char(char character);

// F1..F12 from a number 1..12 (none outside).
HostKey function_key(int number);

}  // namespace frontends
