#include "frontends/terminal/text_row.h"

#include <array>

namespace frontends {
namespace {

bool pixel(const ErasedPixels& pixels, int x, int y) {
    return x >= 0 && (pixels.byte(x / 8, y) & (0x80U >> (x % 8))) != 0;
}

// Of the block's columns `full` (set all down), those that going on from
// the block's edge at row `from` by `step` through set pixels meet a line:
// LINE_ROWS rows running where the pixels on one side are clear and on the
// other clear too, or a shadow's pattern (alternate rows); a bar's edge has
// its bar beside it.
std::uint8_t lines_beyond(const ErasedPixels& pixels, int column, std::uint8_t full, int from, int step) {
    std::uint8_t found = 0;
    for (int i = 0; i < 8; ++i) {
        const auto bit = static_cast<std::uint8_t>(0x80U >> i);
        if ((full & bit) == 0) continue;
        const int x = column * 8 + i;
        unsigned left = 0;   // bit k: the pixel left of the column set k rows back
        unsigned right = 0;
        constexpr unsigned WINDOW = (1U << LINE_ROWS) - 1U;
        constexpr unsigned ALTERNATE = 0x55555555U & WINDOW;
        const auto clear_or_pattern = [&](unsigned side) {
            return side == 0 || side == ALTERNATE || side == (~ALTERNATE & WINDOW);
        };
        for (int k = 0, y = from; k < ROWS_A_BLOCK_READS && pixel(pixels, x, y); ++k, y += step) {
            left = ((left << 1) | (pixel(pixels, x - 1, y) ? 1U : 0U)) & WINDOW;
            right = ((right << 1) | (pixel(pixels, x + 1, y) ? 1U : 0U)) & WINDOW;
            if (k + 1 >= LINE_ROWS && ((left == 0 && clear_or_pattern(right)) || (right == 0 && clear_or_pattern(left)))) {
                found = static_cast<std::uint8_t>(found | bit);
                break;
            }
        }
    }
    return found;
}

void find_lines(const ErasedPixels& pixels, int row, int column, PixelBlock& block) {
    std::uint8_t full = 0xFF;
    for (std::uint8_t r : block.rows) full = static_cast<std::uint8_t>(full & r);
    if (full == 0) return;
    block.line_above = lines_beyond(pixels, column, full, row * 8 - 1, -1);
    block.line_below = lines_beyond(pixels, column, full, row * 8 + 8, 1);
}

PixelBlock block_at(const ErasedPixels& pixels, int row, int column) {
    PixelBlock block;
    const int top = row * 8;
    constexpr int STRIDE = machine::Screen::ROW_BYTES;
    if (row > 0 && row + 1 < TextScreen::ROWS && column > 0 && column + 1 < TextScreen::COLUMNS) {
        // Inside the screen's edges every neighbour is there to read.
        const std::uint8_t* at = pixels.row(top) + column;
        for (int y = 0; y < 8; ++y) {
            const std::uint8_t* line = at + y * STRIDE;
            block.rows[static_cast<std::size_t>(y)] = line[0];
            block.column_left = static_cast<std::uint8_t>(block.column_left | ((line[-1] & 0x01U) << y));
            block.column_right = static_cast<std::uint8_t>(block.column_right | (((line[1] >> 7) & 0x01U) << y));
        }
        block.row_above = at[-STRIDE];
        block.row_below = at[8 * STRIDE];
        find_lines(pixels, row, column, block);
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
    }
    find_lines(pixels, row, column, block);
    return block;
}

}  // namespace

void compose_row(const ErasedPixels& erased, const TextScreen& text, int row, TextCharset charset, GlyphMemo& memo,
                 TextScreen& cells) {
    // The row's blocks all clear or all set, found a pixel row at a time.
    std::array<std::uint8_t, TextScreen::COLUMNS> any{};
    std::array<std::uint8_t, TextScreen::COLUMNS> all{};
    all.fill(0xFF);
    for (int y = row * 8; y < row * 8 + 8; ++y) {
        const std::uint8_t* bytes = erased.row(y);
        for (std::size_t c = 0; c < any.size(); ++c) {
            any[c] = static_cast<std::uint8_t>(any[c] | bytes[c]);
            all[c] = static_cast<std::uint8_t>(all[c] & bytes[c]);
        }
    }
    for (int column = 0; column < TextScreen::COLUMNS; ++column) {
        const TextCell& placed = text.at(row, column);
        if (placed.text) {
            cells.at(row, column) = placed;
            continue;
        }
        const auto c = static_cast<std::size_t>(column);
        BlockGlyph glyph{U' ', false};
        if (any[c] != 0) {
            const PixelBlock block = block_at(erased, row, column);
            const bool solid = all[c] == 0xFF && block.line_above == 0 && block.line_below == 0;
            glyph = solid ? BlockGlyph{U' ', true} : memo.glyph(block, charset);
        }
        cells.at(row, column) = TextCell{glyph.character, glyph.reverse, false, false};
    }
}

}  // namespace frontends
