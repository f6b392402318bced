/*
 * Edits packed pixel rows, by single pixels or runs of whole bytes, and keeps one running count of
 * the pixels that changed. The run methods find changes by exclusive or of old and new bytes,
 * taking eight bytes at once and the rest singly. Single-pixel access checks its coordinates; the
 * run methods do not, so their callers must stay on the screen.
 */
#include "machine/screen.h"

#include <cstring>

namespace machine {
namespace {

// The set bits of a word by adding neighbouring fields, as the target's
// baseline has no population-count instruction and the library's fallback
// is a call per word.
std::uint64_t bits_set(std::uint64_t word) {
    word -= (word >> 1) & 0x5555555555555555ULL;
    word = (word & 0x3333333333333333ULL) + ((word >> 2) & 0x3333333333333333ULL);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    // The product gathers the eight byte counts in the top byte; their sum is at most 64, so it
    // fits.
    return (word * 0x0101010101010101ULL) >> 56;
}

}  // namespace

bool Screen::pixel(int x, int y) const {
    if (!contains(x, y)) return false;
    const std::uint8_t byte = bits_[static_cast<std::size_t>(y * ROW_BYTES + x / 8)];
    // For x = 10 this takes byte 1 of the row and shifts it by 5.
    return ((byte >> (7 - x % 8)) & 1U) != 0;
}

void Screen::set_pixel(int x, int y, bool on) {
    if (!contains(x, y)) return;
    std::uint8_t& byte = bits_[static_cast<std::size_t>(y * ROW_BYTES + x / 8)];
    const auto mask = static_cast<std::uint8_t>(0x80U >> (x % 8));
    const auto changed = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
    if (changed != byte) {
        byte = changed;
        ++change_count_;
    }
}

void Screen::change_bytes(int first, int last, int y, SpanChange change, std::uint8_t pattern) {
    std::uint8_t* at = bits_.data() + static_cast<std::size_t>(y * ROW_BYTES);
    // The pattern repeated in all eight bytes, 0xF0 giving 0xF0F0F0F0F0F0F0F0, so the machine's
    // byte order does not matter.
    const std::uint64_t wide = pattern * 0x0101010101010101ULL;
    const auto changed = [&](auto bytes, auto mask) -> decltype(bytes) {
        switch (change) {
            case SpanChange::set: return bytes | mask;
            case SpanChange::clear: return bytes & static_cast<decltype(bytes)>(~mask);
            case SpanChange::flip: break;
        }
        return bytes ^ mask;
    };
    std::uint64_t count = 0;
    int column = first;
    // With first = 0 and last = 9, one word covers 0 to 7 and the loop below does 8 and 9.
    for (; column + 8 <= last + 1; column += 8) {
        std::uint64_t was = 0;
        std::memcpy(&was, at + column, sizeof was);
        const std::uint64_t now = changed(was, wide);
        count += bits_set(was ^ now);
        std::memcpy(at + column, &now, sizeof now);
    }
    for (; column <= last; ++column) {
        const std::uint8_t was = at[column];
        // Both operands are zero above bit 7, so the cast back loses no changed pixel.
        const auto now = static_cast<std::uint8_t>(changed(std::uint32_t{was}, std::uint32_t{pattern}));
        count += BITS_SET[static_cast<std::uint8_t>(was ^ now)];
        at[column] = now;
    }
    change_count_ += count;
}

void Screen::store_bytes(int first, int last, int y, const std::uint8_t* bytes) {
    std::uint8_t* at = bits_.data() + static_cast<std::size_t>(y * ROW_BYTES);
    std::uint64_t count = 0;
    int column = first;
    for (; column + 8 <= last + 1; column += 8, bytes += 8) {
        std::uint64_t was = 0;
        std::uint64_t now = 0;
        std::memcpy(&was, at + column, sizeof was);
        std::memcpy(&now, bytes, sizeof now);
        count += bits_set(was ^ now);
        std::memcpy(at + column, &now, sizeof now);
    }
    for (; column <= last; ++column, ++bytes) {
        count += BITS_SET[static_cast<std::uint8_t>(at[column] ^ *bytes)];
        at[column] = *bytes;
    }
    change_count_ += count;
}

void Screen::clear() {
    bits_.fill(0);
    // Counts one even when the screen was already blank.
    ++change_count_;
}

}  // namespace machine
