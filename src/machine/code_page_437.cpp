/*
 * Translates between code page 437 bytes and Unicode, and between Unicode and UTF-8. Two tables
 * give the glyph of a byte outside printable ASCII, and a sorted table built from them answers the
 * opposite question. The UTF-8 part reads and writes one character at a time, and can cut a stream
 * of bytes so that no character is split between two pieces.
 */
#include "machine/code_page_437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace machine {

namespace {

// Bytes 00h to 1Fh and 7Fh to FFh; 20h to 7Eh are ASCII.
constexpr char16_t LOW[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char16_t HIGH[129] = {
    0x2302,  // 7Fh
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

using ReverseEntry = std::pair<char32_t, std::uint8_t>;

// Unicode to byte for every byte outside ASCII, sorted for a binary search.
const std::array<ReverseEntry, 256 - 95>& reverse_table() {
    // Built at the first call and kept; C++ makes that initialisation happen once even with
    // several threads. The size is 256 less the 95 printable ASCII bytes, so 161 entries: 32 low
    // ones and 129 high ones.
    static const auto table = [] {
        std::array<ReverseEntry, 256 - 95> entries{};
        std::size_t n = 0;
        for (int byte = 0; byte < 256; ++byte) {
            if (byte >= 0x20 && byte <= 0x7E) continue;
            entries[n++] = {cp437_to_unicode(static_cast<std::uint8_t>(byte)), static_cast<std::uint8_t>(byte)};
        }
        // Pairs sort by character first, which is the order the search in unicode_to_cp437 relies
        // on.
        std::sort(entries.begin(), entries.end());
        return entries;
    }();
    return table;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t byte) {
    if (byte < 0x20) return LOW[byte];
    if (byte < 0x7F) return byte;
    // 7Fh is the first entry, so its house glyph comes from the table and not from ASCII.
    return HIGH[byte - 0x7F];
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t character) {
    // Printable ASCII must be answered here, as the reverse table leaves it out.
    if (character >= 0x20 && character <= 0x7E) return static_cast<std::uint8_t>(character);
    const auto& table = reverse_table();
    // Byte 0 is the lowest partner a character can have, so the search stops on the character's
    // own entry or, if it has none, on the next higher one.
    auto found = std::lower_bound(table.begin(), table.end(), ReverseEntry{character, 0});
    if (found != table.end() && found->first == character) return found->second;
    return std::nullopt;
}

// The lead byte tells the length and the rest carry six bits each: 00E9h becomes C3h A9h.
void append_code_point(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads one character and moves `at` past it; `at` must lie inside the text on entry. Malformed
// bytes give FFFDh, and since the lead byte is taken first, each call makes progress.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        value = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < more; ++i) {
        // The byte that breaks the sequence is left unread: C3h 41h gives FFFDh, then "A" at the
        // next call.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
        value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return value;
}

// The length of `bytes` without an unfinished character at its end. For 61h E2h 82h the lead E2h
// needs three bytes and has two, so the answer is 1.
std::size_t whole_utf8_length(std::string_view bytes) {
    // The last lead byte, within the three continuation bytes a character may still lack.
    std::size_t at = bytes.size();
    for (int back = 0; back < 3 && at > 0; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[at - 1]);
        if ((byte & 0xC0) != 0x80) break;
        --at;
    }
    // Nothing but continuation bytes, with no lead to wait for: they are passed on as they are.
    if (at == 0) return bytes.size();
    const auto lead = static_cast<unsigned char>(bytes[at - 1]);
    // ASCII and bytes that cannot lead need 0, so malformed input counts as whole and is not held
    // back forever.
    const std::size_t needs = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    const std::size_t has = bytes.size() - (at - 1);
    return needs > has ? at - 1 : bytes.size();
}

// Adds the new bytes to those held back and gives out what is whole. At most three bytes stay
// behind, since a character has four at most, and they come out once later bytes complete or break
// them.
std::string WholeCharacters::take(std::string_view bytes) {
    held_.append(bytes);
    const std::size_t whole = whole_utf8_length(held_);
    std::string out = held_.substr(0, whole);
    held_.erase(0, whole);
    return out;
}

}  // namespace machine
