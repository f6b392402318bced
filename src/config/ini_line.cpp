/*
 * Splits one line into offsets and lengths without changing or copying it. The first character
 * that is not a space decides the kind; only then are the bounds of name and value worked out.
 */
#include "config/ini_line.h"

#include <cstring>

#include "config/char_class.h"

namespace config {
namespace {

const char* skip_space(const char* p) {
    while (is_space(*p)) ++p;
    return p;
}

// Stops at `begin`, so a piece made only of spaces gets length 0.
const char* trim_end(const char* begin, const char* end) {
    while (end > begin && is_space(end[-1])) --end;
    return end;
}

std::size_t offset(const char* line, const char* p) { return static_cast<std::size_t>(p - line); }

}  // namespace

IniLine parse_ini_line(const char* line) {
    IniLine parsed;
    const char* p = skip_space(line);
    if (*p == '\0' || *p == ';') return parsed;

    if (*p == '[') {
        const char* name = skip_space(p + 1);
        // The first "]" ends the name and the rest of the line is ignored. Spaces before it stay
        // in the name: "[ main ]" gives `name_begin` 2 and `name_length` 5.
        const char* close = std::strchr(name, ']');
        if (close == nullptr) {
            parsed.kind = IniLineKind::bad_header;
            return parsed;
        }
        parsed.kind = IniLineKind::section;
        parsed.name_begin = offset(line, name);
        parsed.name_length = offset(name, close);
        return parsed;
    }

    // Trimming the key never goes before its first character.
    const char* equals = std::strchr(p, '=');
    // Only the first "=" divides the line, so "a=b=c" has the value "b=c".
    const char* key_end = trim_end(p, equals != nullptr ? equals : p + std::strlen(p));
    parsed.name_begin = offset(line, p);
    parsed.name_length = offset(p, key_end);
    if (equals == nullptr) {
        parsed.kind = IniLineKind::key;
        return parsed;
    }
    parsed.kind = IniLineKind::key_value;
    // Inner spaces survive: " key = a b " gives the name at 1 with length 3 and the value at 7
    // with length 3.
    const char* value = skip_space(equals + 1);
    const char* value_end = trim_end(value, value + std::strlen(value));
    parsed.value_begin = offset(line, value);
    parsed.value_length = offset(value, value_end);
    return parsed;
}

}  // namespace config
