/*
 * Reads and changes single pixels in the packed rows, counting a write only when the stored bit
 * differs.
 */
#include "machine/screen.h"

namespace machine {

bool Screen::pixel(int x, int y) const {
    if (!contains(x, y)) return false;
    // Pixel (10, 2) is in byte 2 * 80 + 1 = 161, at bit 5.
    const std::uint8_t byte = bits_[static_cast<std::size_t>(y * ROW_BYTES + x / 8)];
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

void Screen::clear() {
    bits_.fill(0);
    // Counts once, even if the screen was already blank.
    ++change_count_;
}

}  // namespace machine
