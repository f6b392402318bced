/*
 * Cuts and reads the fields of a command in the caller's own buffer, without copying, so the text
 * must be writable and outlive the fields.
 */
#include "launch/command_fields.h"

#include <cstring>

#include "launch/text_chars.h"

namespace launch {

namespace {

bool is_separator(char c, const char* separators) {
    // strchr also matches the closing NUL, so without the first test skipping separators would run
    // past the end.
    return c != '\0' && separators != nullptr && std::strchr(separators, c) != nullptr;
}

}  // namespace

// A run of separators counts as one: "A,,B" cut at commas gives "A" and "B", with no empty field
// between.
CommandFields cut_fields(char* text, const char* separators) {
    CommandFields fields;
    char* p = text;
    for (int n = 0; n < COMMAND_FIELD_COUNT && p != nullptr; ++n) {
        while (is_separator(*p, separators)) ++p;
        if (*p == '\0') break;
        fields.field[n] = p;
        while (*p != '\0' && !is_separator(*p, separators)) ++p;
        if (*p == '\0') break;
        *p++ = '\0';
    }
    return fields;
}

char* trim_field(char* field) {
    while (is_space(*field)) ++field;
    std::size_t length = std::strlen(field);
    while (length > 0 && is_space(field[length - 1])) --length;
    field[length] = '\0';
    return field;
}

bool is_blank(const char* text) {
    if (text == nullptr) return true;
    for (; *text != '\0'; ++text) {
        if (!is_space(*text)) return false;
    }
    return true;
}

// Stops at the first non-digit, giving 0 if there are none. Values wrap at 16 bits: "70000" gives
// 4464 and "40000" gives -25536.
std::int16_t parse_display_option(const char* text) {
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    std::uint16_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
    }
    if (negative) value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

}  // namespace launch
