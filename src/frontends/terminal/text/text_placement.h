#pragma once
// Where the standing text goes in the text method: each glyph of a text
// record that still stands as drawn (or inverted) puts its character on the
// record's cell row and leaves only its background in the erased pixels,
// from which the other cells are drawn. A glyph's verdict depends only on the
// screen's pixels under it and the row below (its underline), so a band of
// rows can be placed again on its own.

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <vector>

#include "frontends/terminal/text/text_cell_grid.h"
#include "machine/screen.h"
#include "machine/text_log.h"

namespace frontends {

using PixelRows = std::bitset<machine::Screen::HEIGHT>;

// The bytes of a pixel row that pixels x..x+width-1 (width at most 16) cover.
struct ByteMasks {
    int first_column = 0;
    std::array<std::uint8_t, 3> bytes{};
};
ByteMasks byte_masks(int x, int width);

// The screen's pixels with the standing text taken out.
class ErasedPixels {
public:
    // Row y as it stands on the screen again.
    void reset_row(const machine::Screen& screen, int y);
    // The pixels `masks` covers of row y set or cleared.
    void fill(const ByteMasks& masks, int y, bool on);
    const std::uint8_t* row(int y) const { return bits_.data() + y * machine::Screen::ROW_BYTES; }
    // Zero outside the screen.
    std::uint8_t byte(int column, int y) const {
        if (column < 0 || column >= machine::Screen::ROW_BYTES || y < 0 || y >= machine::Screen::HEIGHT) return 0;
        return bits_[static_cast<std::size_t>(y * machine::Screen::ROW_BYTES + column)];
    }

private:
    // Not cleared: each row is reset from the screen before it is read.
    std::array<std::uint8_t, machine::Screen::SIZE_BYTES> bits_;
};

// The screen rows a record's glyphs are checked against and erased from
// (its cells and the row below them, clipped to the screen) and the cell row
// its characters go on (see text_rows_of); no rows for a record that can
// place nothing.
struct RecordSpan {
    int top = 0;
    int bottom = -1;
    int cell_row = -1;
    bool empty() const { return bottom < top; }
};
RecordSpan record_span(const machine::TextRecord& record, int cell_row);

// Places the records (oldest first, as the log holds them: newer text wins a
// cell; `cell_rows` their rows, text_rows_of) on the cell rows `rows` of `text` and takes their glyphs out of the
// pixel rows `pixel_rows` of `erased`; records that reach neither are passed
// over. Those rows of `text` must be blank and those of `erased` as on the
// screen before.
void place_records(const machine::Screen& screen, const std::deque<machine::TextRecord>& records,
                   const std::vector<int>& cell_rows, TextCharset charset, const TextRows& rows,
                   const PixelRows& pixel_rows, TextCellGrid& text, ErasedPixels& erased);

}  // namespace frontends
