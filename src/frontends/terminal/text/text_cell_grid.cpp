/*
 * Works out the whole screen in one pass, keeping nothing between calls: the pixels are copied,
 * the records' text is placed and taken out of that copy, and each cell row is composed from the
 * two.
 */
#include "frontends/terminal/text/text_cell_grid.h"

#include "frontends/terminal/text/block_character_cache.h"
#include "frontends/terminal/text/text_list_rows.h"
#include "frontends/terminal/text/text_placement.h"
#include "frontends/terminal/text/text_row.h"

namespace frontends {

bool TextCellGrid::row_has_text(int row) const {
    for (int column = 0; column < COLUMNS; ++column) {
        if (at(row, column).text) return true;
    }
    return false;
}

TextCellGrid compose_text_screen(const machine::Screen& screen, const machine::TextLog& log, TextCharset charset) {
    ErasedPixels erased;
    // Every row is filled first, because placing the records changes this copy.
    for (int y = 0; y < machine::Screen::HEIGHT; ++y) erased.reset_row(screen, y);
    TextCellGrid text;
    place_records(screen, log.records(), text_rows_of(log.records()), charset, TextRows().set(), PixelRows().set(),
                  text, erased);
    BlockCharacterCache memo;
    TextCellGrid cells;
    for (int row = 0; row < TextCellGrid::ROWS; ++row) compose_row(erased, text, row, charset, memo, cells);
    return cells;
}

}  // namespace frontends
