/*
 * Settles a cell row in three ways: placed text is copied, uniform blocks become plain or reversed
 * spaces, and the remaining blocks go through the memo. block_at reads one pixel row beyond the
 * cell row on either side, so those rows of the erased pixels must also be finished before
 * compose_row runs.
 */
#include "frontends/terminal/text_row.h"

#include <array>

namespace frontends {
namespace {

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
            // Bit y stands for pixel row y, the top one in bit 0. The highest bit of a byte is its
            // leftmost pixel, so the left neighbour gives its lowest bit and the right neighbour
            // its highest.
            block.column_left = static_cast<std::uint8_t>(block.column_left | ((line[-1] & 0x01U) << y));
            block.column_right = static_cast<std::uint8_t>(block.column_right | (((line[1] >> 7) & 0x01U) << y));
        }
        block.row_above = at[-STRIDE];
        block.row_below = at[8 * STRIDE];
        return block;
    }
    // At the edges byte() gives zero for what lies outside, so the surroundings of the screen
    // count as clear pixels.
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
    return block;
}

}  // namespace

void compose_row(const ErasedPixels& erased, const TextScreen& text, int row, TextCharset charset, GlyphMemo& memo,
                 TextScreen& cells) {
    // The row's blocks all clear or all set, found a pixel row at a time.
    std::array<std::uint8_t, TextScreen::COLUMNS> any{};
    // Both sums are needed: rows alternating 0xAA and 0x55 give any = 0xFF but all = 0, which is
    // neither clear nor solid.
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
        // Text wins whatever pixels remain under it.
        if (placed.text) {
            cells.at(row, column) = placed;
            continue;
        }
        const auto c = static_cast<std::size_t>(column);
        const BlockGlyph glyph = any[c] == 0      ? BlockGlyph{U' ', false}
                                 : all[c] == 0xFF ? BlockGlyph{U' ', true}
                                                  : memo.glyph(block_at(erased, row, column), charset);
        // Every column is written on one path or the other, so nothing of the row's earlier cells
        // survives.
        cells.at(row, column) = TextCell{glyph.character, glyph.reverse, false, false};
    }
}

}  // namespace frontends
