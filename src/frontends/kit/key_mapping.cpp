/*
 * Turns a host key with its modifiers into a 16-bit key code, and a character back into the key
 * that types it, both from one constexpr table. The helper functions build the rows at compile
 * time in two kinds: rows with a scan code, whose plain and Shift codes are composed from the
 * characters, and rows without one, which store these codes whole. key_code_for first asks for an
 * application key and turns to the table only when there is none. A result of nullopt means that
 * the combination gives no code.
 */
#include "frontends/kit/key_mapping.h"

namespace frontends {
namespace {

// One row a key: a zero means the key gives no code with that modifier.
// Keys with characters take the plain and Shift codes from the scan code and
// the characters; the others give them whole.
struct KeyRow {
    HostKey key = HostKey::none;
    // Also tells the two kinds of row apart: key_code_for and host_key_for_char take zero to mean
    // a key without characters, so a character key needs a scan code other than zero here.
    std::uint8_t scan = 0;
    char plain = 0;
    char shifted = 0;
    std::uint16_t plain_code = 0;  // keys without a character
    std::uint16_t shift_code = 0;
    std::uint16_t ctrl_code = 0;
    std::uint16_t alt_code = 0;
};

// The scan code goes in the high byte and the character byte stays zero: 1Eh becomes 1E00h.
constexpr std::uint16_t scan_only(std::uint8_t scan) { return static_cast<std::uint16_t>(scan << 8); }

// Ctrl with a letter gives its place in the alphabet as the character, and Alt gives a zero
// character. For 'c' with scan code 2Eh, control is 3, so the codes are 2E03h and 2E00h. The plain
// character must be lower case for this arithmetic to hold.
constexpr KeyRow letter(HostKey key, std::uint8_t scan, char plain) {
    const auto control = static_cast<std::uint16_t>(plain - 'a' + 1);
    return {key,
            scan,
            plain,
            static_cast<char>(plain - 'a' + 'A'),
            0,
            0,
            static_cast<std::uint16_t>(scan_only(scan) | control),
            scan_only(scan)};
}

// The Ctrl and Alt codes are passed in whole because they don't follow from the scan code: '1' has
// scan code 02h but its Alt code is 7800h. The two zeros are plain_code and shift_code, which are
// not read for a row with a scan code.
constexpr KeyRow printing(HostKey key, std::uint8_t scan, char plain, char shifted, std::uint16_t ctrl,
                          std::uint16_t alt) {
    return {key, scan, plain, shifted, 0, 0, ctrl, alt};
}

// The scan code stays zero even though the codes contain one, which makes key_code_for use the
// four whole codes.
constexpr KeyRow special(HostKey key, std::uint16_t plain, std::uint16_t shift, std::uint16_t ctrl, std::uint16_t alt) {
    return {key, 0, 0, 0, plain, shift, ctrl, alt};
}

// The index counts from 0 for F1. Index 9 (F10) adds 0900h to each start, giving 4400h plain;
// index 11 (F12) adds 0100h to the second set of starts, giving 8600h plain.
constexpr KeyRow function_row(HostKey key, int index) {
    // F1..F10 are contiguous in each of the four ranges; F11 and F12 sit apart.
    if (index < 10) {
        const auto step = static_cast<std::uint16_t>(index << 8);
        return special(key, static_cast<std::uint16_t>(0x3B00 + step), static_cast<std::uint16_t>(0x5400 + step),
                       static_cast<std::uint16_t>(0x5E00 + step), static_cast<std::uint16_t>(0x6800 + step));
    }
    const auto step = static_cast<std::uint16_t>((index - 10) << 8);
    return special(key, static_cast<std::uint16_t>(0x8500 + step), static_cast<std::uint16_t>(0x8700 + step),
                   static_cast<std::uint16_t>(0x8900 + step), static_cast<std::uint16_t>(0x8B00 + step));
}

// clang-format off
constexpr KeyRow KEY_ROWS[] = {
    letter(HostKey::a, 0x1E, 'a'), letter(HostKey::b, 0x30, 'b'), letter(HostKey::c, 0x2E, 'c'),
    letter(HostKey::d, 0x20, 'd'), letter(HostKey::e, 0x12, 'e'), letter(HostKey::f, 0x21, 'f'),
    letter(HostKey::g, 0x22, 'g'), letter(HostKey::h, 0x23, 'h'), letter(HostKey::i, 0x17, 'i'),
    letter(HostKey::j, 0x24, 'j'), letter(HostKey::k, 0x25, 'k'), letter(HostKey::l, 0x26, 'l'),
    letter(HostKey::m, 0x32, 'm'), letter(HostKey::n, 0x31, 'n'), letter(HostKey::o, 0x18, 'o'),
    letter(HostKey::p, 0x19, 'p'), letter(HostKey::q, 0x10, 'q'), letter(HostKey::r, 0x13, 'r'),
    letter(HostKey::s, 0x1F, 's'), letter(HostKey::t, 0x14, 't'), letter(HostKey::u, 0x16, 'u'),
    letter(HostKey::v, 0x2F, 'v'), letter(HostKey::w, 0x11, 'w'), letter(HostKey::x, 0x2D, 'x'),
    letter(HostKey::y, 0x15, 'y'), letter(HostKey::z, 0x2C, 'z'),

    printing(HostKey::digit_1, 0x02, '1', '!', 0, 0x7800),
    printing(HostKey::digit_2, 0x03, '2', '@', 0x0300, 0x7900),
    printing(HostKey::digit_3, 0x04, '3', '#', 0, 0x7A00),
    printing(HostKey::digit_4, 0x05, '4', '$', 0, 0x7B00),
    printing(HostKey::digit_5, 0x06, '5', '%', 0, 0x7C00),
    printing(HostKey::digit_6, 0x07, '6', '^', 0x071E, 0x7D00),
    printing(HostKey::digit_7, 0x08, '7', '&', 0, 0x7E00),
    printing(HostKey::digit_8, 0x09, '8', '*', 0, 0x7F00),
    printing(HostKey::digit_9, 0x0A, '9', '(', 0, 0x8000),
    printing(HostKey::digit_0, 0x0B, '0', ')', 0, 0x8100),
    printing(HostKey::minus, 0x0C, '-', '_', 0x0C1F, 0x8200),
    printing(HostKey::equals, 0x0D, '=', '+', 0, 0x8300),
    printing(HostKey::left_bracket, 0x1A, '[', '{', 0x1A1B, 0x1A00),
    printing(HostKey::right_bracket, 0x1B, ']', '}', 0x1B1D, 0x1B00),
    printing(HostKey::semicolon, 0x27, ';', ':', 0, 0x2700),
    printing(HostKey::apostrophe, 0x28, '\'', '"', 0, 0x2800),
    printing(HostKey::grave, 0x29, '`', '~', 0, 0x2900),
    printing(HostKey::backslash, 0x2B, '\\', '|', 0x2B1C, 0x2B00),
    printing(HostKey::comma, 0x33, ',', '<', 0, 0x3300),
    printing(HostKey::period, 0x34, '.', '>', 0, 0x3400),
    printing(HostKey::slash, 0x35, '/', '?', 0, 0x3500),

    special(HostKey::enter, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00),
    special(HostKey::escape, 0x011B, 0x011B, 0x011B, 0x0100),
    special(HostKey::space, 0x3920, 0x3920, 0x3920, 0x3920),
    special(HostKey::tab, 0x0F09, 0x0F00, 0x9400, 0xA500),
    special(HostKey::backspace, 0x0E08, 0x0E08, 0x0E7F, 0x0E00),
    special(HostKey::up, 0x4800, 0x4800, 0x8D00, 0x9800),
    special(HostKey::down, 0x5000, 0x5000, 0x9100, 0xA000),
    special(HostKey::left, 0x4B00, 0x4B00, 0x7300, 0x9B00),
    special(HostKey::right, 0x4D00, 0x4D00, 0x7400, 0x9D00),
    special(HostKey::home, 0x4700, 0x4700, 0x7700, 0x9700),
    special(HostKey::end, 0x4F00, 0x4F00, 0x7500, 0x9F00),
    special(HostKey::page_up, 0x4900, 0x4900, 0x8400, 0x9900),
    special(HostKey::page_down, 0x5100, 0x5100, 0x7600, 0xA100),
    special(HostKey::insert, 0x5200, 0x5200, 0x9200, 0xA200),
    special(HostKey::del, 0x5300, 0x5300, 0x9300, 0xA300),

    function_row(HostKey::f1, 0), function_row(HostKey::f2, 1), function_row(HostKey::f3, 2),
    function_row(HostKey::f4, 3), function_row(HostKey::f5, 4), function_row(HostKey::f6, 5),
    function_row(HostKey::f7, 6), function_row(HostKey::f8, 7), function_row(HostKey::f9, 8),
    function_row(HostKey::f10, 9), function_row(HostKey::f11, 10), function_row(HostKey::f12, 11),
};
// clang-format on

const KeyRow* find_row(HostKey key) {
    for (const KeyRow& row : KEY_ROWS) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

std::uint16_t with_char(std::uint8_t scan, char character) {
    // Going through unsigned char keeps a negative char from sign-extending into the scan code
    // byte.
    return static_cast<std::uint16_t>(scan_only(scan) | static_cast<unsigned char>(character));
}

std::optional<std::uint16_t> present(std::uint16_t code) {
    // Zero is the table's mark for no code, so it must not reach a caller as a key code.
    if (code == 0) return std::nullopt;
    return code;
}

std::optional<std::uint16_t> app_key_code(HostKey key, KeyModifiers modifiers) {
    // Relies on f1 to f8 being consecutive in HostKey. Keys declared before f1 give a negative
    // index, and F9 to F12 give 8 or more, so both are turned away.
    const int index = static_cast<int>(key) - static_cast<int>(HostKey::f1);
    if (index < 0 || index > 7) return std::nullopt;
    // Without a modifier these keys are ordinary function keys, which the table answers.
    if (!modifiers.alt && !modifiers.ctrl && !modifiers.shift) return std::nullopt;
    // F3 has index 2, so its base is A400h + 2 * 400h = AC00h; Ctrl gives that, Shift AF00h and
    // Alt B200h.
    const auto base = static_cast<std::uint16_t>(APP_KEY_BASE + APP_KEY_STEP * index);
    if (modifiers.alt) return static_cast<std::uint16_t>(base + APP_KEY_ALT_VARIANT);
    if (modifiers.ctrl) return base;
    return static_cast<std::uint16_t>(base + APP_KEY_SHIFT_VARIANT);
}

}  // namespace

std::optional<std::uint16_t> key_code_for(HostKey key, KeyModifiers modifiers) {
    // Must come before the table, whose rows for F1 to F8 also hold codes for Shift, Ctrl and Alt
    // that would otherwise be returned.
    if (std::optional<std::uint16_t> app = app_key_code(key, modifiers)) return app;
    const KeyRow* row = find_row(key);
    // HostKey::none has no row and ends here.
    if (row == nullptr) return std::nullopt;
    // The first modifier held decides alone: a zero in its column gives nullopt and does not fall
    // back to another column. Ctrl with '1' therefore gives nothing rather than a plain '1'.
    if (modifiers.alt) return present(row->alt_code);
    if (modifiers.ctrl) return present(row->ctrl_code);
    if (row->scan != 0) return with_char(row->scan, modifiers.shift ? row->shifted : row->plain);
    return present(modifiers.shift ? row->shift_code : row->plain_code);
}

std::optional<HostKeyStroke> host_key_for_char(char character) {
    // Space is answered here because its row has no scan code and the loop skips such rows.
    if (character == ' ') return HostKeyStroke{HostKey::space, false};
    if (character == 0) return std::nullopt;
    for (const KeyRow& row : KEY_ROWS) {
        // These rows hold zero for both characters, so there is nothing to compare.
        if (row.scan == 0) continue;
        if (row.plain == character) return HostKeyStroke{row.key, false};
        // '&' is found as the shifted character of digit_7, so the stroke is that key with Shift.
        // No character stands in two rows, so the order of the rows does not affect the answer.
        if (row.shifted == character) return HostKeyStroke{row.key, true};
    }
    return std::nullopt;
}

HostKey function_key(int number) {
    // The cast below would make a wrong key, or a value outside the enumeration, from any other
    // number. It also needs f1 to f12 to stay consecutive in HostKey.
    if (number < 1 || number > 12) return HostKey::none;
    return static_cast<HostKey>(static_cast<int>(HostKey::f1) + number - 1);
}

}  // namespace frontends
