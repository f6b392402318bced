#include "frontends/terminal/text/text_row.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>

namespace frontends {
namespace {

// Of the block's columns `full` (set all down), those that going on from
// the block's edge at row `from` by `step` through set pixels meet a line:
// LINE_ROWS rows running where the pixels on one side are clear and on the
// other clear too, or a shadow's pattern (alternate rows); a bar's edge has
// its bar beside it. All eight columns at once, a bit each.
std::uint8_t lines_beyond(const ErasedPixels& pixels, int column, std::uint8_t full, int from, int step) {
    // The neighbours' bits of the last LINE_ROWS rows, a byte a row, the newest in the low byte.
    static_assert(LINE_ROWS == 4, "four rows of a byte each fill the 32 bits");
    constexpr int STRIDE = machine::Screen::ROW_BYTES;
    if (column < 0 || column >= STRIDE) return 0;
    // Beyond the screen's edge every pixel is clear: there no column is set, and the search ends.
    const int rows_there = step > 0 ? machine::Screen::HEIGHT - from : from + 1;
    const int reads = std::clamp(rows_there, 0, ROWS_A_BLOCK_READS);
    const bool has_left = column > 0;
    const bool has_right = column + 1 < STRIDE;
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::uint8_t alive = full;
    std::uint8_t found = 0;
    for (int k = 0; k < reads && alive != 0; ++k) {
        const std::uint8_t* at = pixels.row(from + k * step) + column;
        const std::uint8_t here = at[0];
        const std::uint8_t before = has_left ? at[-1] : 0;
        const std::uint8_t after = has_right ? at[1] : 0;
        alive &= here;
        left = (left << 8U) | ((here >> 1U) | ((before & 0x01U) << 7U));
        right = (right << 8U) | static_cast<std::uint8_t>((here << 1U) | (after >> 7U));
        if (k + 1 < LINE_ROWS) continue;
        // Any of the rows set, and each row the opposite of the one before.
        const auto any_of = [](std::uint32_t rows) {
            rows |= rows >> 16U;
            return static_cast<std::uint8_t>(rows | (rows >> 8U));
        };
        const auto alternates_of = [](std::uint32_t rows) {
            const std::uint32_t flips = rows ^ (rows >> 8U);
            return static_cast<std::uint8_t>(flips & (flips >> 8U) & (flips >> 16U));
        };
        const auto left_clear = static_cast<std::uint8_t>(~any_of(left));
        const auto right_clear = static_cast<std::uint8_t>(~any_of(right));
        const std::uint8_t left_alternates = alternates_of(left);
        const std::uint8_t right_alternates = alternates_of(right);
        const auto line = static_cast<std::uint8_t>(
            alive & ((left_clear & (right_clear | right_alternates)) | (right_clear & (left_clear | left_alternates))));
        found |= line;
        alive &= static_cast<std::uint8_t>(~line);
    }
    return found;
}

void find_lines(const ErasedPixels& pixels, int row, int column, PixelBlock& block) {
    std::uint8_t full = 0xFF;
    std::uint8_t any = 0;
    for (std::uint8_t r : block.rows) {
        full = static_cast<std::uint8_t>(full & r);
        any = static_cast<std::uint8_t>(any | r);
    }
    // A line passes through the block with more than itself beside it (a
    // line of one or two pixels alone is a line already).
    full = static_cast<std::uint8_t>(full & block.row_above & block.row_below);
    if (full == 0 || (any == full && std::popcount(full) <= 2)) return;
    block.line_above = lines_beyond(pixels, column, full, row * 8 - 1, -1);
    block.line_below = lines_beyond(pixels, column, full, row * 8 + 8, 1);
}

// The block's pixels and those around it, without the lines beyond it.
PixelBlock pixels_at(const ErasedPixels& pixels, int row, int column) {
    PixelBlock block;
    const int top = row * 8;
    constexpr int STRIDE = machine::Screen::ROW_BYTES;
    if (row > 0 && row + 1 < TextCellGrid::ROWS && column > 0 && column + 1 < TextCellGrid::COLUMNS) {
        // Inside the screen's edges every neighbour is there to read.
        // The bytes beside the block, row y in byte y of a word, give each
        // of their pixel columns as one byte by a multiply.
        const std::uint8_t* at = pixels.row(top) + column;
        std::uint64_t left = 0;
        std::uint64_t right = 0;
        for (int y = 0; y < 8; ++y) {
            const std::uint8_t* line = at + y * STRIDE;
            block.rows[static_cast<std::size_t>(y)] = line[0];
            left |= static_cast<std::uint64_t>(line[-1]) << (8U * static_cast<unsigned>(y));
            right |= static_cast<std::uint64_t>(line[1]) << (8U * static_cast<unsigned>(y));
        }
        // Bit y of the result: bit 0 of byte y.
        const auto lowest_bits = [](std::uint64_t bytes) {
            return static_cast<std::uint8_t>(((bytes & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56U);
        };
        block.column_left = lowest_bits(left);
        block.column_left2 = lowest_bits(left >> 1U);
        block.column_right = lowest_bits(right >> 7U);
        block.column_right2 = lowest_bits(right >> 6U);
        block.row_above = at[-STRIDE];
        block.row_below = at[8 * STRIDE];
        return block;
    }
    for (int y = 0; y < 8; ++y) block.rows[static_cast<std::size_t>(y)] = pixels.byte(column, top + y);
    block.row_above = pixels.byte(column, top - 1);
    block.row_below = pixels.byte(column, top + 8);
    for (int y = 0; y < 8; ++y) {
        if ((pixels.byte(column - 1, top + y) & 0x01U) != 0) {
            block.column_left = static_cast<std::uint8_t>(block.column_left | (1U << y));
        }
        if ((pixels.byte(column + 1, top + y) & 0x80U) != 0) {
            block.column_right = static_cast<std::uint8_t>(block.column_right | (1U << y));
        }
        if ((pixels.byte(column - 1, top + y) & 0x02U) != 0) {
            block.column_left2 = static_cast<std::uint8_t>(block.column_left2 | (1U << y));
        }
        if ((pixels.byte(column + 1, top + y) & 0x40U) != 0) {
            block.column_right2 = static_cast<std::uint8_t>(block.column_right2 | (1U << y));
        }
    }
    return block;
}

PixelBlock block_at(const ErasedPixels& pixels, int row, int column) {
    PixelBlock block = pixels_at(pixels, row, column);
    find_lines(pixels, row, column, block);
    return block;
}

// The blocks of a cell row that compose_row read, kept for the passes
// after it that ask about the same blocks again.
class RowBlocks {
public:
    RowBlocks(const ErasedPixels& erased, int row) : erased_(erased), row_(row) {}
    void keep(int column, const PixelBlock& block) {
        blocks_[static_cast<std::size_t>(column)] = block;
        kept_.set(static_cast<std::size_t>(column));
    }
    PixelBlock at(int column) const {
        if (kept_[static_cast<std::size_t>(column)]) return blocks_[static_cast<std::size_t>(column)];
        return block_at(erased_, row_, column);
    }

private:
    const ErasedPixels& erased_;
    int row_;
    std::array<PixelBlock, TextCellGrid::COLUMNS> blocks_;
    std::bitset<TextCellGrid::COLUMNS> kept_;
};

// Where a box's top border lies inside the dark of a bar that its own first
// bar touches, no pixel shows the border; its two sides do. A corner is a
// frame's vertical line in a block whose bar above ends in the block on the
// outer side of the line (clear or shaded below, set above) and is dark
// above on the inner side too; on the screen's edge, where the line begins.
enum class BoxTop { left, right };

bool box_top_corner(const PixelBlock& b, BoxTop side, bool edge_column) {
    const std::uint8_t lines = b.line_below;
    if (std::popcount(lines) != 1) return false;
    const int x = std::countl_zero(lines);
    const auto set = [&](int px, int y) {
        if (px < 0) return ((b.column_left >> y) & 1U) != 0;
        if (px > 7) return ((b.column_right >> y) & 1U) != 0;
        return ((b.rows[static_cast<std::size_t>(y)] >> (7 - px)) & 1U) != 0;
    };
    // A shadow's dots below the bar leave every other pixel clear.
    const auto bar_ends_beside = [&](int px) { return set(px, 0) && (!set(px, 7) || !set(px, 6)); };
    const int outer = side == BoxTop::left ? x - 1 : x + 1;
    const int inner = side == BoxTop::left ? x + 1 : x - 1;
    if (!set(inner, 0)) return false;
    const bool at_screen_edge = edge_column && (side == BoxTop::left ? x == 0 : x == 7);
    // On the screen's edge nothing lies outside the line; there the corner
    // is where the line begins, dark above it (a bar's own frame goes on up).
    if (at_screen_edge) return (b.line_above & lines) == 0 && set(x, 0);
    return bar_ends_beside(outer);
}

// A box's right line that begins inside the block, below rows that are not
// set all across (a shadow's dots there, the box lying over another's
// shadow), with its bar's dark on the inner side, and goes on down as a line.
bool frame_begins_in_block(const ErasedPixels& erased, int row, int column) {
    const int top = row * 8;
    for (int x = 1; x < 8; ++x) {
        const auto bit = static_cast<std::uint8_t>(0x80U >> x);
        const auto inner = static_cast<std::uint8_t>(0xFFU << (8 - x));
        int first = 8;  // the first of the rows from which the line and its inner side are set
        while (first > 0 && (erased.byte(column, top + first - 1) & (bit | inner)) == (bit | inner)) --first;
        if (first == 0 || first > 4 || (erased.byte(column, top) & bit) == bit) continue;
        if (lines_beyond(erased, column, bit, top + 8, 1) != 0) return true;
    }
    return false;
}

// A bar that ends inside the block, beside clear pixels or a shadow's dots
// (no two set side by side, nor down the first column beyond the bar),
// below the top line lying across the block's first rows, and goes on down.
bool bar_edge_beside_shadow(const ErasedPixels& erased, int row, int column) {
    constexpr int LINE_ROWS_ACROSS = 2;
    const int top = row * 8;
    for (int x = 1; x < 7; ++x) {
        const auto bar = static_cast<std::uint8_t>(0xFFU << (7 - x));
        const auto beyond = static_cast<std::uint8_t>(0x80U >> (x + 1));
        bool fits = (erased.byte(column, top + 8) & bar) == bar;
        for (int y = top + LINE_ROWS_ACROSS; fits && y < top + 8; ++y) {
            const std::uint8_t here = erased.byte(column, y);
            const std::uint8_t rest = here & static_cast<std::uint8_t>(~bar);
            const bool dot = (here & beyond) != 0;
            const bool dot_before = (erased.byte(column, y - 1) & beyond) != 0;
            fits = (here & bar) == bar && (rest & (rest >> 1U)) == 0 && !(dot && dot_before);
        }
        if (fits) return true;
    }
    return false;
}

bool is_vertical_line(const TextCell& cell) { return cell.character() == U'\u2502' || cell.character() == U'|'; }

// A box's top border between two corners of BoxTop in one row, the cells
// between them all the same dark blank or bar's edge, is drawn as the line it is, in the bar's
// reverse video. A bar with a frame beside it has no such corners: the
// frame's outer side is not clear below the bar.
void draw_hidden_box_tops(const ErasedPixels& erased, const RowBlocks& blocks, const TextCellGrid& text, int row,
                          TextCharset charset, TextCellGrid& cells) {
    const bool ascii = charset == TextCharset::ascii;
    for (int left = 0; left + 2 < TextCellGrid::COLUMNS; ++left) {
        if (text.at(row, left).text || !is_vertical_line(cells.at(row, left))) continue;
        if (!box_top_corner(blocks.at(left), BoxTop::left, left == 0)) continue;
        int right = left + 1;
        const TextCell inside = cells.at(row, left + 1);
        // ASCII draws a band dark from the block's top as '#' in plain video, Unicode as an eighths block in reverse.
        const bool dark_band =
            inside.reverse || (ascii && inside.character() == U'#' && erased.byte(left + 1, row * 8) == 0xFF);
        while (right < TextCellGrid::COLUMNS && !text.at(row, right).text && dark_band &&
               cells.at(row, right) == inside && !is_vertical_line(inside)) {
            ++right;
        }
        if (right == left + 1 || right == TextCellGrid::COLUMNS || text.at(row, right).text) continue;
        const bool corner = (is_vertical_line(cells.at(row, right)) &&
                             box_top_corner(blocks.at(right), BoxTop::right, right + 1 == TextCellGrid::COLUMNS)) ||
                            frame_begins_in_block(erased, row, right) || bar_edge_beside_shadow(erased, row, right);
        if (!corner) continue;
        cells.at(row, left) = TextCell{ascii ? U'+' : U'\u250C', true, false, false};
        for (int c = left + 1; c < right; ++c)
            cells.at(row, c) = TextCell{ascii ? U'-' : U'\u2500', true, false, false};
        cells.at(row, right) = TextCell{ascii ? U'+' : U'\u2510', true, false, false};
        left = right;
    }
}

// A heavy line along a bar's top that ends at the cell's right edge, with a
// frame's two-pixel line coming out of the bar's bottom under that end,
// is the box's top-right corner whose stem lies inside the bar.
bool stem_below_right_end(const ErasedPixels& erased, int row, int column) {
    constexpr std::uint8_t STEM = 0x03;
    // Clear inside; outside clear, or a shadow's dots on every other row.
    int beside_clear = 0;
    bool outside_was_set = true;
    for (int k = 0, y = row * 8 + 8; k < ROWS_A_BLOCK_READS * 2; ++k, ++y) {
        const std::uint8_t here = erased.byte(column, y);
        if ((here & STEM) != STEM) return false;
        const bool outside_set = (erased.byte(column + 1, y) & 0x80U) != 0;
        const bool clear = (here & 0x04U) == 0 && !(outside_set && outside_was_set);
        outside_was_set = outside_set;
        beside_clear = clear ? beside_clear + 1 : 0;
        if (beside_clear == LINE_ROWS) return true;
    }
    return false;
}

void draw_hidden_right_corners(const ErasedPixels& erased, const TextCellGrid& text, int row, TextCellGrid& cells) {
    for (int column = 0; column + 1 < TextCellGrid::COLUMNS; ++column) {
        TextCell& cell = cells.at(row, column);
        if (text.at(row, column).text || cell.character() != U'\u2501' || cell.reverse) continue;
        if ((erased.byte(column + 1, row * 8 + 7) & 0x80U) != 0) continue;
        if (stem_below_right_end(erased, row, column))
            cell = TextCell{U'\u2513', cell.reverse, cell.underline, cell.text};
    }
}

bool is_box_corner(const TextCell& cell) {
    switch (cell.character()) {
        case U'\u250C':
        case U'\u2510':
        case U'\u250F':
        case U'\u2513':
        case U'+': return true;  // a corner or a tee in ASCII: kept as it is
        default: return false;
    }
}

// ASCII's '+' is a corner or a tee. A box's top border hides in the last
// rows of a bar above it; at a bar's top edge, with the bar below, a '+' is
// the tee where the frame meets the bar.
bool is_corner_beside_bar(const TextCell& cell, int bar_side) {
    return is_box_corner(cell) && !(cell.character() == U'+' && bar_side > 0);
}

// A frame's line that runs down through the cell, on its own or with an arm
// across, or a box's top corner.
bool is_frame_side(const TextCell& cell) {
    if (is_box_corner(cell)) return true;
    switch (cell.character()) {
        case U'\u2502':
        case U'\u2503':
        case U'\u251C':
        case U'\u2524':
        case U'\u2523':
        case U'\u252B':
        case U'|': return true;
        default: return false;
    }
}

// What a dark band across a block is drawn with: an eighths block, or a
// line where the band is one or two pixel rows.
bool is_band(const TextCell& cell) {
    const char32_t c = cell.character();
    return (c >= U'\u2580' && c <= U'\u2588') || c == U'#' || c == U'\u2500' || c == U'\u2501' || c == U'-';
}

// The edge of a bar in the block: its rows dark from the top (or from the
// bottom) down to a row inside it, the rest clear, and the cell row on that
// side dark all across the block. The side's sign: -1 for the row above, 1 below.
bool dark_on_one_edge(const ErasedPixels& erased, int row, int column) {
    const std::uint8_t first = erased.byte(column, row * 8);
    const std::uint8_t last = erased.byte(column, row * 8 + 7);
    return (first == 0xFF && last == 0) || (first == 0 && last == 0xFF);
}

int bar_edge_side(const ErasedPixels& erased, int row, int column) {
    if (!dark_on_one_edge(erased, row, column)) return 0;
    const int top = row * 8;
    int dark_above = 0;
    while (dark_above < 8 && erased.byte(column, top + dark_above) == 0xFF) ++dark_above;
    int dark_below = 0;
    while (dark_below < 8 && erased.byte(column, top + 7 - dark_below) == 0xFF) ++dark_below;
    const int dark = std::max(dark_above, dark_below);
    if (dark == 0 || dark == 8) return 0;
    for (int y = 0; y < 8 - dark; ++y) {
        if (erased.byte(column, dark_above > 0 ? top + dark + y : top + y) != 0) return 0;
    }
    const int side = dark_above > 0 ? -1 : 1;
    const int beside = (row + side) * 8;
    if (beside < 0 || beside + 8 > machine::Screen::HEIGHT) return 0;
    for (int y = beside; y < beside + 8; ++y) {
        if (erased.byte(column, y) != 0xFF) return 0;
    }
    return side;
}

// A bar reads as whole cells: where a bar's edge runs a few pixel rows into
// the cell row beside it, all the way from one frame's side to the other,
// the row shows as it would without it: blank, the sides plain lines.
void drop_bar_edges(const ErasedPixels& erased, const TextCellGrid& text, int row, TextCharset charset,
                    TextCellGrid& cells) {
    const TextCell side_line{charset == TextCharset::ascii ? U'|' : U'\u2502', false, false, false};
    for (int left = 0; left + 2 < TextCellGrid::COLUMNS; ++left) {
        if (text.at(row, left).text || !is_frame_side(cells.at(row, left))) continue;
        const TextCell edge = cells.at(row, left + 1);
        if (edge.text || !is_band(edge)) continue;
        const int side = bar_edge_side(erased, row, left + 1);
        if (side == 0) continue;
        int right = left + 2;
        while (right < TextCellGrid::COLUMNS && !text.at(row, right).text && cells.at(row, right) == edge &&
               bar_edge_side(erased, row, right) == side) {
            ++right;
        }
        // Between two corners the band is a box's top border, drawn as the line it is.
        if (right == TextCellGrid::COLUMNS || text.at(row, right).text || !is_frame_side(cells.at(row, right)) ||
            (is_corner_beside_bar(cells.at(row, left), side) && is_corner_beside_bar(cells.at(row, right), side))) {
            continue;
        }
        for (int c = left + 1; c < right; ++c) cells.at(row, c) = TextCell{};
        for (const int end : {left, right}) {
            if (!is_corner_beside_bar(cells.at(row, end), side)) cells.at(row, end) = side_line;
        }
        left = right - 1;
    }
}

// The dark rows a bar's last pixel rows and a box's bottom line under them
// make along the top of the block: two or more rows set all across, the
// rest clear or a shadow's dots (no two set side by side); else 0.
int bar_on_bottom_line(const ErasedPixels& erased, int row, int column) {
    const int top = row * 8;
    int dark = 0;
    while (dark < 8 && erased.byte(column, top + dark) == 0xFF) ++dark;
    if (dark < 2 || dark == 8) return 0;
    for (int y = top + dark; y < top + 8; ++y) {
        const std::uint8_t here = erased.byte(column, y);
        if ((here & (here >> 1U)) != 0) return 0;
    }
    return dark;
}

// The bit of the frame's vertical line that comes down through the bar
// above into the block's first row (the leftmost, if more), or 0.
std::uint8_t line_through_bar_above(const ErasedPixels& erased, int row, int column) {
    const std::uint8_t first = erased.byte(column, row * 8);
    if (row == 0 || first == 0) return 0;
    const std::uint8_t lines = lines_beyond(erased, column, first, row * 8 - 1, -1);
    if (lines == 0) return 0;
    return static_cast<std::uint8_t>(0x80U >> std::countl_zero(lines));
}

// The block as it stands without the bar's rows above the line (the
// block's first `dark - 1` rows): clear but for the frame's lines running
// down through them.
PixelBlock without_bar_rows(const ErasedPixels& erased, int row, int column, int dark) {
    PixelBlock block = block_at(erased, row, column);
    const std::uint8_t through = line_through_bar_above(erased, row, column);
    const std::uint8_t left = line_through_bar_above(erased, row, column - 1);
    const std::uint8_t right = line_through_bar_above(erased, row, column + 1);
    for (int y = 0; y + 1 < dark; ++y) {
        const auto bit = static_cast<std::uint8_t>(1U << y);
        const auto keep = [&](std::uint8_t column_bits, bool set) {
            return static_cast<std::uint8_t>(set ? column_bits | bit : column_bits & ~bit);
        };
        block.rows[static_cast<std::size_t>(y)] = through;
        block.column_left = keep(block.column_left, (left & 0x01U) != 0);
        block.column_left2 = keep(block.column_left2, (left & 0x02U) != 0);
        block.column_right = keep(block.column_right, (right & 0x80U) != 0);
        block.column_right2 = keep(block.column_right2, (right & 0x40U) != 0);
    }
    block.row_above = through;
    block.line_above = 0;
    block.line_below = 0;
    return block;
}

// Where the last entry's bar reaches down onto the box's bottom line, the
// line with its corners shows as it does without the bar: the row read
// without the bar's rows above the line, from the frame's side on the left
// along the dark band to the corner where the line ends.
void draw_bottom_lines_under_bars(const ErasedPixels& erased, const TextCellGrid& text, int row, TextCharset charset,
                                  TextCellGrid& cells) {
    if (row == 0) return;
    for (int left = 0; left + 2 < TextCellGrid::COLUMNS; ++left) {
        if (text.at(row, left).text || !is_frame_side(cells.at(row, left))) continue;
        const int dark = bar_on_bottom_line(erased, row, left + 1);
        if (dark == 0 || line_through_bar_above(erased, row, left) == 0) continue;
        int right = left + 1;
        while (right < TextCellGrid::COLUMNS && !text.at(row, right).text &&
               bar_on_bottom_line(erased, row, right) == dark && erased.byte(right, row * 8 - 1) == 0xFF) {
            ++right;
        }
        // The line ends in the block of the frame's other side, at its line running down through the bar above.
        const std::uint8_t corner = right == TextCellGrid::COLUMNS || text.at(row, right).text
                                        ? std::uint8_t{0}
                                        : line_through_bar_above(erased, row, right);
        const auto line_to_corner = static_cast<std::uint8_t>(0xFFU << std::countr_zero(corner));
        // There the frame's side ends (a shadow's dots may lie beside it): a
        // bar's edge over a cell row has the side going on below.
        if (corner == 0 || (erased.byte(right, row * 8 + dark - 1) & line_to_corner) != line_to_corner ||
            ((erased.byte(right, row * 8 + dark) & erased.byte(right, row * 8 + dark + 1) & corner) != 0)) {
            continue;
        }
        for (int c = left; c <= right; ++c) {
            const BlockCharacter glyph = block_character(without_bar_rows(erased, row, c, dark), charset);
            cells.at(row, c) = TextCell{glyph.character, glyph.reverse, false, false};
        }
        left = right;
    }
}

}  // namespace

void compose_row(const ErasedPixels& erased, const TextCellGrid& text, int row, TextCharset charset,
                 BlockCharacterCache& memo, TextCellGrid& cells) {
    // The row's blocks all clear or all set, found a pixel row at a time.
    std::array<std::uint8_t, TextCellGrid::COLUMNS> any{};
    std::array<std::uint8_t, TextCellGrid::COLUMNS> all{};
    all.fill(0xFF);
    for (int y = row * 8; y < row * 8 + 8; ++y) {
        const std::uint8_t* bytes = erased.row(y);
        for (std::size_t c = 0; c < any.size(); ++c) {
            any[c] = static_cast<std::uint8_t>(any[c] | bytes[c]);
            all[c] = static_cast<std::uint8_t>(all[c] & bytes[c]);
        }
    }
    RowBlocks blocks(erased, row);
    bool bar_edges = false;       // a block dark along its top or bottom only, as a bar's edge is
    bool dark_top = false;        // a block dark across its first two rows under a bar, as a bar on a line is
    bool vertical_lines = false;  // a frame's vertical line drawn as a cell of its own
    bool heavy_lines = false;     // a heavy line across, in plain video
    for (int column = 0; column < TextCellGrid::COLUMNS; ++column) {
        const TextCell& placed = text.at(row, column);
        if (placed.text) {
            cells.at(row, column) = placed;
            continue;
        }
        const auto c = static_cast<std::size_t>(column);
        BlockCharacter glyph{U' ', false};
        if (all[c] == 0xFF) {
            // Dark all over: a frame's line through it shows (block_characters), else it is a dark blank.
            PixelBlock solid;
            solid.rows.fill(0xFF);
            solid.row_above = erased.byte(column, row * 8 - 1);
            solid.row_below = erased.byte(column, row * 8 + 8);
            find_lines(erased, row, column, solid);
            if (solid.line_above != 0 || solid.line_below != 0) {
                PixelBlock block = pixels_at(erased, row, column);
                block.line_above = solid.line_above;
                block.line_below = solid.line_below;
                blocks.keep(column, block);
                glyph = memo.glyph(block, charset);
            } else {
                glyph = BlockCharacter{U' ', true};
            }
        } else if (any[c] != 0) {
            const PixelBlock block = block_at(erased, row, column);
            blocks.keep(column, block);
            glyph = memo.glyph(block, charset);
            bar_edges = bar_edges || dark_on_one_edge(erased, row, column);
            dark_top = dark_top || (erased.byte(column, row * 8 + 1) == 0xFF && erased.byte(column, row * 8) == 0xFF &&
                                    erased.byte(column, row * 8 - 1) == 0xFF);
        }
        cells.at(row, column) = TextCell{glyph.character, glyph.reverse, false, false};
        vertical_lines = vertical_lines || is_vertical_line(cells.at(row, column));
        heavy_lines = heavy_lines || (glyph.character == U'\u2501' && !glyph.reverse);
    }
    // Each pass below begins at a cell of a kind the loop above drew, and
    // looks no further in a row without one; only the bottom lines under
    // bars draw a heavy line of their own.
    if (vertical_lines) draw_hidden_box_tops(erased, blocks, text, row, charset, cells);
    if (bar_edges) drop_bar_edges(erased, text, row, charset, cells);
    if (dark_top) draw_bottom_lines_under_bars(erased, text, row, charset, cells);
    if (charset != TextCharset::ascii && (heavy_lines || dark_top)) draw_hidden_right_corners(erased, text, row, cells);
}

}  // namespace frontends
