#pragma once
// UTF-8, the host's text, read and written in one place and with one
// strictness: only the shortest form of a code point up to U+10FFFF that is
// no surrogate is a character; anything else is malformed, and a sequence
// that the bytes end inside is cut (later bytes may complete it).

#include <cstddef>
#include <string>
#include <string_view>

namespace machine {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

enum class Utf8Status { valid, malformed, cut };

struct Utf8Character {
    Utf8Status status = Utf8Status::malformed;
    // The code point when valid, else U+FFFD.
    char32_t code = REPLACEMENT_CHARACTER;
    // The bytes it takes. Malformed: the lead byte and the continuation
    // bytes that could still have belonged to it (at least one), so that a
    // reader that skips them resumes at the next possible lead. Cut: all of
    // the bytes.
    std::size_t length = 0;
};

// The character at the start of `bytes`; an empty view is cut, with length 0.
Utf8Character decode_utf8(std::string_view bytes);

// The bytes `character` takes in UTF-8; a surrogate or a code point past
// U+10FFFF is written as U+FFFD and counts as it.
std::size_t utf8_length(char32_t character);
// Appends `character` in UTF-8 (see utf8_length).
void append_code_point(std::string& out, char32_t character);
// The code point of UTF-8 `text` at `at`, which moves past it; U+FFFD for a
// malformed or cut sequence, past which `at` moves as decode_utf8 says. `at`
// must be inside the text.
char32_t next_code_point(std::string_view text, std::size_t& at);
// How much of `bytes` ends on a whole UTF-8 character: what follows is the
// start of one that later bytes may complete (a read from a terminal can end
// in the middle of a character). Malformed bytes count as whole.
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
