#pragma once
// The 80 x 25 DOS text screen shown while the program is in text mode (the
// recorder's picture of it): what the machine writes, taken by the DOS
// console's rules (frontends/kit/dos_text.h) and drawn with the 8x8 font
// into the 640 x 200 screen area.

#include <array>
#include <cstddef>
#include <cstdint>

#include "frontends/kit/dos_text.h"
#include "machine/screen.h"

namespace frontends {

class DosTextConsole : private DosTextCells {
public:
    static constexpr int COLUMNS = DOS_TEXT_COLUMNS;
    static constexpr int ROWS = DOS_TEXT_ROWS;

    // Text as DOS takes it: a line feed keeps the column.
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
    int cursor_column() const override { return column_; }
    void put(std::uint8_t character) override;
    void carriage_return() override { column_ = 0; }
    void line_feed() override;
    void back_space() override { --column_; }
    void draw_cell(int column, int row);

    std::array<std::uint8_t, std::size_t{COLUMNS * ROWS}> cells_{};
    int column_ = 0;
    int row_ = 0;
    machine::Screen screen_;
};

}  // namespace frontends
