/*
 * Turns the palmtop's screen into terminal cells in two passes: the logged text is placed first,
 * working on a copy of the pixels, and only then is each row composed from the placed text and
 * that copy.
 */
#include "frontends/terminal/text_screen.h"

#include "frontends/terminal/glyph_memo.h"
#include "frontends/terminal/text_list_rows.h"
#include "frontends/terminal/text_placement.h"
#include "frontends/terminal/text_row.h"

namespace frontends {

bool TextScreen::row_has_text(int row) const {
    for (int column = 0; column < COLUMNS; ++column) {
        if (at(row, column).text) return true;
    }
    return false;
}

TextScreen compose_text_screen(const machine::Screen& screen, const machine::TextLog& log, TextCharset charset) {
    ErasedPixels erased;
    for (int y = 0; y < machine::Screen::HEIGHT; ++y) erased.reset_row(screen, y);
    TextScreen text;
    place_records(screen, log.records(), text_rows_of(log.records()), charset, TextRows().set(), PixelRows().set(),
                  text, erased);
    // Lives outside the loop so that all the rows share one memo.
    GlyphMemo memo;
    TextScreen cells;
    for (int row = 0; row < TextScreen::ROWS; ++row) compose_row(erased, text, row, charset, memo, cells);
    return cells;
}

}  // namespace frontends
