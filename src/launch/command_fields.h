#pragma once
// Cutting a command line into its three fields: command, directory and
// display option.

#include <cstdint>

namespace launch {

inline constexpr int COMMAND_FIELD_COUNT = 3;

struct CommandFields {
    // Pieces of the cut text, nullptr for a field that is absent.
    char* field[COMMAND_FIELD_COUNT] = {};
};

// Cuts `text` in place: separators before the first field are skipped, a run
// of separators ends a field, and text after the third field is ignored.
CommandFields cut_fields(char* text, const char* separators);

// Trims whitespace at both ends in place; returns the start of what is left.
char* trim_field(char* field);

bool is_blank(const char* text);

// An optional sign and decimal digits, stopping at any other character; no
// digits give 0. Only the low 16 bits are kept.
std::int16_t parse_display_option(const char* text);

}  // namespace launch
