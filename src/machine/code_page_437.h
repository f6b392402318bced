#pragma once
// Code page 437, the palmtop's character set, and Unicode: what the front
// ends show as text, and what they turn typed text into.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace machine {

// The character a code page 437 byte shows; the control bytes give their glyphs.
char32_t cp437_to_unicode(std::uint8_t byte);
// The code page 437 byte that shows `character`, if any.
std::optional<std::uint8_t> unicode_to_cp437(char32_t character);
// Appends `character` in UTF-8.
void append_code_point(std::string& out, char32_t character);
// The code point of UTF-8 `text` at `at` (which moves past it); U+FFFD for a
// malformed sequence. `at` must be inside the text.
char32_t next_code_point(std::string_view text, std::size_t& at);
// How much of `bytes` ends on a whole UTF-8 character: what follows is the
// start of one that later bytes complete (a read from a terminal can end in
// the middle of a character). Malformed bytes count as whole.
std::size_t whole_utf8_length(std::string_view bytes);

// Text that comes a read at a time, handed on in whole UTF-8 characters: a
// character cut at the end of one read is held until the next completes it
// (libvterm, for one, decodes each write on its own).
class WholeCharacters {
public:
    std::string take(std::string_view bytes);

private:
    std::string held_;
};

}  // namespace machine
