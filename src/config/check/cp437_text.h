#pragma once
// The palmtop's fonts draw code page 437. The checker shows texts as the
// menu will, and tells when bytes were probably meant as UTF-8.

#include <cstddef>
#include <string>

namespace config {

// Bytes as the menu draws them, written as UTF-8 for the host's terminal;
// control characters as \xNN.
std::string cp437_as_utf8(const std::string& bytes);

struct Utf8Run {
    bool found = false;
    std::size_t offset = 0;
    std::size_t length = 0;  // bytes of the one character found
    char32_t code = 0;
};

// The first well-formed UTF-8 sequence of two or more bytes at or after `from`.
Utf8Run find_utf8_run(const std::string& bytes, std::size_t from = 0);

// The code page 437 byte of a character, or -1 when it has none.
int cp437_byte_of(char32_t code);

}  // namespace config
