#pragma once
// Code page 437, the palmtop's character set, and Unicode: what the front
// ends show as text, and what they turn typed text into (in UTF-8 through
// machine/host/utf8.h).

#include <cstdint>
#include <optional>

namespace machine {

// The character a code page 437 byte shows; the control bytes give their glyphs.
char32_t cp437_to_unicode(std::uint8_t byte);
// The code page 437 byte that shows `character`, if any.
std::optional<std::uint8_t> unicode_to_cp437(char32_t character);

}  // namespace machine
