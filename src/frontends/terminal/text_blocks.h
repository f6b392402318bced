#pragma once
// The character that stands for an 8 x 8 block of the palmtop's screen in
// the terminal's text method: blank, box-drawing lines (light, heavy or
// double, with their corners and tees), eighths blocks, and shades by ink
// density; in the ASCII set `+ - | #`, and `.` and `:` for the lighter shades. A dark block is a space in reverse
// video, which a reader or a copy takes as the blank it is.

#include <array>
#include <cstdint>

namespace frontends {

enum class TextCharset {
    unicode,
    ascii,  // terminals without a Unicode font (the Linux console), or a non-UTF-8 locale
};

// The block and the pixels just around it, which tell a line that goes on
// into the next cell from one that ends at the edge.
struct PixelBlock {
    std::array<std::uint8_t, 8> rows{};  // bit 7 leftmost
    std::uint8_t row_above = 0;
    std::uint8_t row_below = 0;
    std::uint8_t column_left = 0;   // bit y: pixel (x - 1, y)
    std::uint8_t column_right = 0;  // bit y: pixel (x + 8, y)
    bool operator==(const PixelBlock&) const = default;
};

struct BlockGlyph {
    char32_t character = U' ';
    bool reverse = false;
    bool operator==(const BlockGlyph&) const = default;
};

BlockGlyph block_glyph(const PixelBlock& block, TextCharset charset);

// Code page 437 as Unicode (0 and 255 as spaces); in the ASCII set, the
// nearest ASCII character.
char32_t cp437_character(std::uint8_t code, TextCharset charset);

}  // namespace frontends
