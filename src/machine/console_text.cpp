/*
 * Maps each byte by itself and keeps no state between calls, so a text may be handed over in
 * pieces. The reserved size is a lower bound: a glyph can take several UTF-8 bytes.
 */
#include "machine/console_text.h"

#include <cstdint>

#include "machine/code_page_437.h"
#include "machine/host/utf8.h"

namespace machine {

std::string console_text_as_utf8(std::string_view text) {
    std::string converted;
    converted.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        switch (byte) {
            case '\r':
            case '\n':
            case '\b':
            case '\t': converted += c; break;
            case '\a': break;
            default: append_code_point(converted, cp437_to_unicode(byte)); break;
        }
    }
    return converted;
}

}  // namespace machine
