#pragma once
// How a DOS console of 80 x 25 cells takes the text written to it, in one
// place for every console that shows the machine's text: carriage return,
// line feed, backspace and tab act as on a DOS console, bell is silent, and
// every other byte is a code page 437 character put at the cursor, which
// moves on and wraps to the next line at once after the last column. A
// line feed on the last line scrolls the cells up.

#include <cstdint>
#include <string_view>

namespace frontends {

inline constexpr int DOS_TEXT_COLUMNS = 80;
inline constexpr int DOS_TEXT_ROWS = 25;

// The cells the rules act on, and their cursor.
class DosTextCells {
public:
    virtual ~DosTextCells() = default;
    virtual int cursor_column() const = 0;
    // The character at the cursor, which moves one column right (the rules
    // wrap the line before it could pass the last).
    virtual void put(std::uint8_t character) = 0;
    virtual void carriage_return() = 0;
    // The next line, in the same column; on the last line the cells scroll up.
    virtual void line_feed() = 0;
    // One column left; the rules never ask it at column 0.
    virtual void back_space() = 0;
};

enum class LineFeed : std::uint8_t {
    keeps_column,      // as DOS has it
    returns_carriage,  // as the host's terminal shows the machine's standard output
};

void write_dos_text(DosTextCells& cells, std::string_view text, LineFeed line_feed);

}  // namespace frontends
