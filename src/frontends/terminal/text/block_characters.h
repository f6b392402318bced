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
    std::uint8_t column_left = 0;    // bit y: pixel (x - 1, y)
    std::uint8_t column_right = 0;   // bit y: pixel (x + 8, y)
    std::uint8_t column_left2 = 0;   // bit y: pixel (x - 2, y)
    std::uint8_t column_right2 = 0;  // bit y: pixel (x + 9, y)
    // Bit 7 - x: the block's column x is set all down, and going on up (or
    // down) through set pixels it meets a frame's line within LINE_REACH
    // rows: there a bar, a fill or a shadow lies over the line.
    std::uint8_t line_above = 0;
    std::uint8_t line_below = 0;
    bool operator==(const PixelBlock&) const = default;
};

// How far beyond a block a line is looked for (a highlight bar's height and
// its frame), the rows a line must run thin to count, and so the rows beyond
// its edges that a block's character depends on.
inline constexpr int LINE_REACH = 18;
inline constexpr int LINE_ROWS = 4;
inline constexpr int ROWS_A_BLOCK_READS = LINE_REACH + LINE_ROWS;

struct BlockCharacter {
    char32_t character = U' ';
    bool reverse = false;
    bool operator==(const BlockCharacter&) const = default;
};

// A frame's line that a bar, a fill or a shadow meets in the block keeps
// its glyph, in reverse video where most of the block is dark. A line two
// pixels wide across the edge between two blocks is the left block's, heavy.
BlockCharacter block_character(const PixelBlock& block, TextCharset charset);

// Code page 437 as Unicode (0 and 255 as spaces); in the ASCII set, the
// nearest ASCII character.
char32_t cp437_character(std::uint8_t code, TextCharset charset);

}  // namespace frontends
