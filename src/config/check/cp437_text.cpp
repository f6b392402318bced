#include "config/check/cp437_text.h"

#include <optional>

#include "machine/code_page_437.h"

namespace config {
namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string cp437_as_utf8(const std::string& bytes) {
    std::string out;
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80) {
            machine::append_code_point(out, machine::cp437_to_unicode(c));
        } else if (c < 0x20 || c == 0x7F) {
            static constexpr char HEX[] = "0123456789ABCDEF";
            out += "\\x";
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0xF]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

Utf8Run find_utf8_run(const std::string& bytes, std::size_t from) {
    Utf8Run run;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        }
        if (length == 0 || i + length > bytes.size()) continue;
        bool valid = true;
        for (std::size_t k = 1; k < length && valid; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = continuation(next);
            code = (code << 6) | (next & 0x3F);
        }
        const bool shortest = (length == 2) || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
        if (!valid || !shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) continue;
        run.found = true;
        run.offset = i;
        run.length = length;
        run.code = code;
        return run;
    }
    return run;
}

int cp437_byte_of(char32_t code) {
    if (code < 0x80) return static_cast<int>(code);
    // Only the upper half: a text in a file has no use for the control glyphs.
    const std::optional<std::uint8_t> byte = machine::unicode_to_cp437(code);
    return byte && *byte >= 0x80 ? *byte : -1;
}

}  // namespace config
