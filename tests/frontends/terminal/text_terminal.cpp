/*
 * Runs bytes through a libvterm emulator and compares the screen it ends up with, cell by cell,
 * against a frame. Writes accumulate in one terminal, so a check sees the result of everything
 * written so far.
 */
#include "frontends/terminal/text_terminal.h"

#include <gtest/gtest.h>

#include <vterm.h>

namespace frontends {

TextTerminal::TextTerminal(int rows, int columns) : vt_(vterm_new(rows, columns)) {
    // Without UTF-8 mode, a multi-byte character such as U+2500 would be taken as separate bytes.
    vterm_set_utf8(vt_, 1);
    // The screen belongs to vt_ and goes with it in vterm_free.
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
}

TextTerminal::~TextTerminal() { vterm_free(vt_); }

void TextTerminal::write(const std::string& bytes) {
    std::string wire;
    for (char c : bytes) wire += c == '\n' ? std::string("\r\n") : std::string(1, c);
    vterm_input_write(vt_, wire.data(), wire.size());
}

TextCell TextTerminal::cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    // libvterm gives 0 for a cell never written or erased; a written space must compare equal to
    // it.
    const char32_t shown = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
    return TextCell{shown, c.attrs.reverse != 0, c.attrs.underline != 0, false};
}

bool TextTerminal::default_background(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    // Tests how the colour was set, not its RGB value.
    return VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
}

void expect_shown(const TextTerminal& terminal, const TextCellGrid& s, int origin_row, int origin_column, int left_out,
                  const std::string& what) {
    int wrong = 0;
    // Advances only past rows that are compared: with origin_row 1 and left_out 3, grid row 4 is
    // sought on terminal row 3.
    int terminal_row = origin_row - 1;
    for (int row = 0; row < TextCellGrid::ROWS; ++row) {
        if (row == left_out) continue;
        for (int column = 0; column < TextCellGrid::COLUMNS; ++column) {
            const TextCell shown = terminal.cell(terminal_row, origin_column - 1 + column);
            const TextCell& want = s.at(row, column);
            if (shown.character() != want.character() || shown.reverse != want.reverse ||
                shown.underline != want.underline) {
                if (++wrong <= 3) ADD_FAILURE() << what << ": cell " << row << "," << column;
            }
        }
        ++terminal_row;
    }
    EXPECT_EQ(wrong, 0) << what;
}

}  // namespace frontends
