#pragma once
// Character tests of the launch writer: the program's one whitespace test and
// ASCII-only case folding, plus the two DOS path separators.

#include "config/char_class.h"

namespace launch {

using config::is_space;

inline char to_upper_ascii(char c) { return config::upper_char(c); }

inline bool is_path_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace launch
