/*
 * Finds key codes in two ways: a name is searched for in a fixed table, while a single character
 * goes through the host keyboard table in key_mapping, so that it gives the same code as the key
 * pressed in a front end. Neither way falls back on the other, and both answer nullopt when
 * nothing matches.
 */
#include "frontends/kit/key_names.h"

#include "frontends/kit/key_mapping.h"

#include <array>
#include <cstddef>

namespace frontends {
namespace {

// clang-format off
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
// clang-format on

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
    // Lets the loop index both texts by one length, and keeps "F1" from matching "F10".
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    }
    return true;
}

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const KeyName> key_names() { return NAMED_KEYS; }

std::optional<std::uint16_t> key_code_for_name(std::string_view name) {
    for (const KeyName& key : NAMED_KEYS) {
        if (same_ignoring_case(key.name, name)) return key.code;
    }
    return std::nullopt;
}

// Typed as the US keyboard types it, through the front ends' own key table.
std::optional<std::uint16_t> key_code_for_char(char character) {
    const std::optional<HostKeyStroke> stroke = host_key_for_char(character);
    if (!stroke) return std::nullopt;
    KeyModifiers modifiers;
    modifiers.shift = stroke->shift;
    // '?' becomes the slash key with Shift: scan code 35h and character 3Fh make 353Fh.
    return key_code_for(stroke->key, modifiers);
}

}  // namespace frontends
