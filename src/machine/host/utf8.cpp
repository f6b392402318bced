/*
 * Decodes and encodes UTF-8 and splits byte streams where characters end. lead_byte sorts the
 * first byte, decode_utf8 checks the rest against it, and the other readers build on its answer:
 * next_code_point steps through a text, whole_utf8_length finds where a cut character begins, and
 * WholeCharacters keeps that tail in held_ until later bytes complete it.
 */
#include "machine/host/utf8.h"

#include <cstdint>

namespace machine {
namespace {

struct LeadByte {
    std::size_t length = 0;  // 0: no character starts with it
    char32_t bits = 0;
    // The second byte's range, which rules out overlong forms, surrogates
    // and code points past U+10FFFF; later bytes are 80h to BFh.
    std::uint8_t second_low = 0x80;
    std::uint8_t second_high = 0xBF;
};

LeadByte lead_byte(std::uint8_t byte) {
    if (byte < 0x80) return {1, byte};
    if (byte >= 0xC2 && byte <= 0xDF) return {2, static_cast<char32_t>(byte & 0x1FU)};
    if (byte == 0xE0) return {3, 0, 0xA0, 0xBF};
    // Tested before the E1h to EFh range, which also holds EDh and would let surrogates through.
    if (byte == 0xED) return {3, 0x0D, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, static_cast<char32_t>(byte & 0x0FU)};
    if (byte == 0xF0) return {4, 0, 0x90, 0xBF};
    if (byte == 0xF4) return {4, 4, 0x80, 0x8F};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, static_cast<char32_t>(byte & 0x07U)};
    return {};
}

}  // namespace

Utf8Character decode_utf8(std::string_view bytes) {
    if (bytes.empty()) return {Utf8Status::cut, REPLACEMENT_CHARACTER, 0};
    const LeadByte lead = lead_byte(static_cast<std::uint8_t>(bytes[0]));
    if (lead.length == 0) return {Utf8Status::malformed, REPLACEMENT_CHARACTER, 1};
    char32_t code = lead.bits;
    for (std::size_t i = 1; i < lead.length; ++i) {
        if (i == bytes.size()) return {Utf8Status::cut, REPLACEMENT_CHARACTER, i};
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        const std::uint8_t low = i == 1 ? lead.second_low : 0x80;
        const std::uint8_t high = i == 1 ? lead.second_high : 0xBF;
        // The offending byte is not counted, as it may start the next character: E2h 41h gives
        // length 1, and 41h is decoded next.
        if (byte < low || byte > high) return {Utf8Status::malformed, REPLACEMENT_CHARACTER, i};
        // E2h 82h ACh builds up as 2h, 82h, 20ACh.
        code = (code << 6U) | (byte & 0x3FU);
    }
    return {Utf8Status::valid, code, lead.length};
}

std::size_t utf8_length(char32_t character) {
    if (character < 0x80) return 1;
    if (character < 0x800) return 2;
    if (character < 0x10000) return 3;
    return character <= 0x10FFFF ? 4 : 3;
}

void append_code_point(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = REPLACEMENT_CHARACTER;
    const auto put = [&out](char32_t byte) { out += static_cast<char>(static_cast<unsigned char>(byte)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6U));
        put(0x80 | (c & 0x3FU));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12U));
        put(0x80 | ((c >> 6U) & 0x3FU));
        put(0x80 | (c & 0x3FU));
    } else {
        put(0xF0 | (c >> 18U));
        put(0x80 | ((c >> 12U) & 0x3FU));
        put(0x80 | ((c >> 6U) & 0x3FU));
        put(0x80 | (c & 0x3FU));
    }
}

// At the end of `text` this returns REPLACEMENT_CHARACTER and leaves `at` where it is, so a loop
// must test for the end itself. An `at` beyond the end makes substr throw.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const Utf8Character character = decode_utf8(text.substr(at));
    at += character.length;
    return character.code;
}

std::size_t whole_utf8_length(std::string_view bytes) {
    // A cut character starts within the last three bytes, or none is cut.
    const std::size_t from = bytes.size() > 3 ? bytes.size() - 3 : 0;
    for (std::size_t start = from; start < bytes.size(); ++start) {
        const Utf8Character character = decode_utf8(bytes.substr(start));
        if (character.status == Utf8Status::cut && lead_byte(static_cast<std::uint8_t>(bytes[start])).length > 1)
            return start;
    }
    return bytes.size();
}

// E2h 82h returns nothing and is held; ACh then releases all three bytes. Malformed bytes pass
// through, so at most three stay held between calls.
std::string WholeCharacters::take(std::string_view bytes) {
    held_.append(bytes);
    const std::size_t whole = whole_utf8_length(held_);
    std::string out = held_.substr(0, whole);
    held_.erase(0, whole);
    return out;
}

}  // namespace machine
