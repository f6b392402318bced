/*
 * Keeps the text twice, as character codes in cells_ and as pixels in screen_. write_dos_text
 * drives the private cell operations, and put and line_feed change the codes first, then redraw
 * from them.
 */
#include "frontends/kit/dos_text_console.h"

#include <algorithm>

#include "machine/bitmap_font.h"

namespace frontends {

void DosTextConsole::write(const char* text, std::size_t length) {
    write_dos_text(*this, {text, length}, LineFeed::keeps_column);
}

void DosTextConsole::write_machine(const char* text, std::size_t length) {
    write_dos_text(*this, {text, length}, LineFeed::returns_carriage);
}

void DosTextConsole::clear() {
    cells_.fill(0);
    column_ = 0;
    row_ = 0;
    screen_.clear();
}

// Leaves column_ at 80 after the last cell; write_dos_text returns the carriage and feeds the line
// straight afterwards, before another put could index the next row.
void DosTextConsole::put(std::uint8_t character) {
    cells_[static_cast<std::size_t>(row_ * COLUMNS + column_)] = character;
    draw_cell(column_, row_);
    ++column_;
}

void DosTextConsole::line_feed() {
    if (row_ + 1 < ROWS) {
        ++row_;
        return;
    }
    // The ranges overlap, but copying forwards is sound because the destination starts before the
    // source.
    std::copy(cells_.begin() + COLUMNS, cells_.end(), cells_.begin());
    std::fill(cells_.end() - COLUMNS, cells_.end(), std::uint8_t{0});
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLUMNS; ++c) draw_cell(c, r);
    }
}

void DosTextConsole::draw_cell(int column, int row) {
    const machine::BitmapFont& font = machine::FONT_8X8_GLYPHS;
    const std::uint8_t character = cell(column, row);
    // Background pixels are written too, so the old character is erased.
    for (int y = 0; y < font.height; ++y) {
        for (int x = 0; x < font.width; ++x) {
            screen_.set_pixel(column * font.width + x, row * font.height + y, font.pixel(character, x, y));
        }
    }
}

}  // namespace frontends
