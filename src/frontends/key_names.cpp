/*
 * Translates key names and characters into 16-bit key codes: scan code in the high byte, character
 * in the low byte, or zero there for keys such as Up. Names are looked up in a fixed table without
 * regard to case; for characters, the US layout table supplies the scan code and make_code joins
 * the two. Both lookups give nullopt when nothing matches.
 */
#include "frontends/key_names.h"

#include <array>
#include <cstddef>

namespace frontends {
namespace {

// Enter is scan code 0x1C with carriage return 0x0D; CtrlC pairs the scan code of C, 0x2E, with
// control character 3.
constexpr KeyName NAMED_KEYS[] = {
    {"Enter", 0x1C0D},  {"Esc", 0x011B},   {"Space", 0x3920}, {"Tab", 0x0F09},
    {"Backspace", 0x0E08},
    {"Up", 0x4800},     {"Down", 0x5000},  {"Left", 0x4B00},  {"Right", 0x4D00},
    {"Home", 0x4700},   {"End", 0x4F00},   {"PgUp", 0x4900},  {"PgDn", 0x5100},
    {"Ins", 0x5200},    {"Del", 0x5300},
    {"F1", 0x3B00},     {"F2", 0x3C00},    {"F3", 0x3D00},    {"F4", 0x3E00},
    {"F5", 0x3F00},     {"F6", 0x4000},    {"F7", 0x4100},    {"F8", 0x4200},
    {"F9", 0x4300},     {"F10", 0x4400},
    {"CtrlC", 0x2E03},
    {"App0", 0xA400},   {"App1", 0xA800},  {"App2", 0xAC00},  {"App3", 0xB000},
    {"App4", 0xB400},   {"App5", 0xB800},  {"App6", 0xBC00},  {"App7", 0xC000},
};

// Unshifted and shifted characters of each scan code of the US layout's
// printing keys; a zero means the key has no such character.
struct ScanKey {
    std::uint8_t scan = 0;
    char plain = 0;
    char shifted = 0;
};

constexpr ScanKey PRINTING_KEYS[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'},
    {0x06, '5', '%'}, {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'},
    {0x0A, '9', '('}, {0x0B, '0', ')'}, {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'},
    {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'},
    {0x22, 'g', 'G'}, {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'},
    {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x29, '`', '~'},
    {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'},
    {0x33, ',', '<'}, {0x34, '.', '>'}, {0x35, '/', '?'}, {0x39, ' ', 0},
};

char lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    }
    return true;
}

std::uint16_t make_code(std::uint8_t scan, char character) {
    // The unsigned cast keeps a negative char from spreading its sign bits over the scan code.
    return static_cast<std::uint16_t>((scan << 8) | static_cast<unsigned char>(character));
}

}  // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const KeyName> key_names() { return NAMED_KEYS; }

std::optional<std::uint16_t> key_code_for_name(std::string_view name) {
    for (const KeyName& key : NAMED_KEYS) {
        if (same_ignoring_case(key.name, name)) return key.code;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> key_code_for_char(char character) {
    // Zero marks a missing character in the table; without this test it would match the shifted
    // slot of the space key and give 0x3900.
    if (character == 0) return std::nullopt;
    for (const ScanKey& key : PRINTING_KEYS) {
        // The character itself goes into the code, so 'a' gives 0x1E61 and 'A' gives 0x1E41 from
        // the same key.
        if (key.plain == character || key.shifted == character) return make_code(key.scan, character);
    }
    return std::nullopt;
}

}  // namespace frontends
