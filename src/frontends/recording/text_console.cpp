/*
 * Keeps the characters in cells_ and their pixels in screen_, changing both together. write() and
 * write_machine() feed bytes to put(), which moves the cursor or draws one cell, and new_line()
 * scrolls.
 */
#include "frontends/recording/text_console.h"

#include <algorithm>

#include "machine/bitmap_font.h"

namespace frontends {

void TextConsole::write(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) put(static_cast<std::uint8_t>(text[i]));
}

void TextConsole::write_machine(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') column_ = 0;
        put(static_cast<std::uint8_t>(text[i]));
    }
}

void TextConsole::clear() {
    cells_.fill(0);
    column_ = 0;
    row_ = 0;
    screen_.clear();
}

void TextConsole::put(std::uint8_t character) {
    switch (character) {
        case '\r': column_ = 0; return;
        case '\n': new_line(); return;
        case '\b':
            if (column_ > 0) --column_;
            return;
        case '\t':
            // From column 5 three spaces reach column 8; from column 79 the space wraps to column
            // 0, which also ends the loop.
            do put(' ');
            while (column_ % 8 != 0);
            return;
        case '\a': return;
        default: break;
    }
    cells_[static_cast<std::size_t>(row_ * COLUMNS + column_)] = character;
    draw_cell(column_, row_);
    // Wrapping as soon as column 79 is filled keeps column_ a valid index for the next character.
    if (++column_ == COLUMNS) {
        column_ = 0;
        new_line();
    }
}

void TextConsole::new_line() {
    if (row_ + 1 < ROWS) {
        ++row_;
        return;
    }
    // Only the cells are moved, so every cell must be drawn again for the pixels to follow.
    std::copy(cells_.begin() + COLUMNS, cells_.end(), cells_.begin());
    std::fill(cells_.end() - COLUMNS, cells_.end(), std::uint8_t{0});
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLUMNS; ++c) draw_cell(c, r);
    }
}

void TextConsole::draw_cell(int column, int row) {
    const machine::BitmapFont& font = machine::FONT_8X8_GLYPHS;
    const std::uint8_t character = cell(column, row);
    for (int y = 0; y < font.height; ++y) {
        for (int x = 0; x < font.width; ++x) {
            screen_.set_pixel(column * font.width + x, row * font.height + y, font.pixel(character, x, y));
        }
    }
}

}  // namespace frontends
