#pragma once
// How one line of the configuration file is understood: the rules that the
// reader applies, kept in one place so that the configuration checker finds
// what the reader finds.

#include <cstddef>
#include <cstdint>

namespace config {

enum class IniLineKind : std::uint8_t {
    ignored,     // empty, only whitespace, or a comment
    section,     // "[name]": `name`
    bad_header,  // "[" with no "]"
    key,         // a bare key: `name`
    key_value,   // `name` = `value`; an empty value has length 0
};

// Pieces are offsets into the line given to parse_ini_line.
struct IniLine {
    IniLineKind kind = IniLineKind::ignored;
    std::size_t name_begin = 0;
    std::size_t name_length = 0;
    std::size_t value_begin = 0;
    std::size_t value_length = 0;
};

// `line` is NUL-terminated and already folded under the folding case modes.
IniLine parse_ini_line(const char* line);

}  // namespace config
