#pragma once
// The 80 x 25 text screen shown while the program is in text
// mode: what it writes to standard output, drawn with the 8x8 font into the
// 640 x 200 screen area, scrolling up when the last line is full.

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/screen.h"

namespace frontends {

class TextConsole {
public:
    static constexpr int COLUMNS = 80;
    static constexpr int ROWS = 25;

    // Carriage return, line feed, backspace, tab and bell act as on a DOS
    // console; every other byte is a code page 437 character.
    void write(const char* text, std::size_t length);
    // What the machine writes to standard output, which is the host's too:
    // there a line feed starts a new line, as the host's terminal shows it,
    // so here it returns the carriage as well.
    void write_machine(const char* text, std::size_t length);
    void clear();

    // The cells drawn; change_count() grows with every change.
    const machine::Screen& screen() const { return screen_; }
    std::uint8_t cell(int column, int row) const { return cells_[static_cast<std::size_t>(row * COLUMNS + column)]; }
    int column() const { return column_; }
    int row() const { return row_; }

private:
    void put(std::uint8_t character);
    void new_line();
    void draw_cell(int column, int row);

    std::array<std::uint8_t, std::size_t{COLUMNS * ROWS}> cells_{};
    int column_ = 0;
    int row_ = 0;
    machine::Screen screen_;
};

}  // namespace frontends
