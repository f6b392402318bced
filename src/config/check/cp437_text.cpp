/*
 * Converts between code page 437 and Unicode one character at a time, and searches bytes for UTF-8
 * sequences. The table and the decoder belong to the machine; the code here adds the rules for
 * control characters and for the lower half.
 */
#include "config/check/cp437_text.h"

#include <optional>
#include <string_view>

#include "machine/code_page_437.h"
#include "machine/host/utf8.h"

namespace config {
std::string cp437_as_utf8(const std::string& bytes) {
    std::string out;
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80) {
            machine::append_code_point(out, machine::cp437_to_unicode(c));
        } else if (c < 0x20 || c == 0x7F) {
            static constexpr char HEX[] = "0123456789ABCDEF";
            out += "\\x";
            // The high half of the byte comes first: 0x1B is written \x1B, from the digits at 1
            // and 11.
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0xF]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

Utf8Run find_utf8_run(const std::string& bytes, std::size_t from) {
    const std::string_view text = bytes;
    for (std::size_t i = from; i < text.size(); ++i) {
        // ASCII bytes look the same in both encodings and so tell nothing. A higher byte that
        // starts no valid sequence moves the search on by one byte.
        if (static_cast<unsigned char>(text[i]) < 0x80) continue;
        const machine::Utf8Character character = machine::decode_utf8(text.substr(i));
        if (character.status == machine::Utf8Status::valid) return {true, i, character.length, character.code};
    }
    return {};
}

int cp437_byte_of(char32_t code) {
    if (code < 0x80) return static_cast<int>(code);
    // Only the upper half: a text in a file has no use for the control glyphs.
    const std::optional<std::uint8_t> byte = machine::unicode_to_cp437(code);
    return byte && *byte >= 0x80 ? *byte : -1;
}

}  // namespace config
