#pragma once
// Key names shared by every front end and by key scripts, with the 16-bit
// codes the BIOS keyboard buffer holds (scan code high byte, character low).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace frontends {

struct KeyName {
    std::string_view name;
    std::uint16_t code = 0;
};

// Every named key, in a fixed order: editing and cursor keys, F1..F10,
// CtrlC, then the application keys' base codes App0..App7.
std::span<const KeyName> key_names();

// The code of a named key; names are matched ignoring case.
std::optional<std::uint16_t> key_code_for_name(std::string_view name);

// The code a US keyboard produces for a printable ASCII character (space
// included), shifted or not: 'a' 1E61h, 'A' 1E41h, '&' 0826h.
std::optional<std::uint16_t> key_code_for_char(char character);

}  // namespace frontends
