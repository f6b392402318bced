#pragma once
// The window's console: an 80 x 25 terminal (libvterm) that host programs
// run on through a pseudo-terminal and the machine writes its own text to,
// drawn with the machine's 8x8 font onto a 640 x 200 screen, one cell a
// byte column. Reverse video (or a coloured background) inverts a cell,
// bold thickens it, underline sets its last row; the cursor is its last two
// rows inverted.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontends/console/console_input_filter.h"
#include "frontends/kit/dos_text.h"
#include "frontends/kit/key_modifiers.h"
#include "machine/screen.h"

struct VTerm;
struct VTermScreen;

namespace frontends {

// Keys that are not characters, as a terminal sends them.
// clang-format off
enum class ConsoleKey : std::uint8_t {
    enter, tab, backspace, escape, up, down, left, right, insert, del, home, end, page_up, page_down,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};
// clang-format on

class VtermConsole {
public:
    static constexpr int COLUMNS = DOS_TEXT_COLUMNS;
    static constexpr int ROWS = DOS_TEXT_ROWS;

    VtermConsole();
    ~VtermConsole();
    VtermConsole(const VtermConsole&) = delete;
    VtermConsole& operator=(const VtermConsole&) = delete;

    // Output of a program on the pseudo-terminal: UTF-8 and escape sequences
    // (what libvterm cannot take safely is filtered out first).
    void write_terminal(const char* bytes, std::size_t length);
    // Text the machine writes: code page 437, taken by the DOS console's
    // rules (frontends/kit/dos_text.h). It is the host's standard output
    // too, where a line feed starts a new line as the host's terminal shows
    // it: here it returns the carriage as well.
    void write_machine(const char* text, std::size_t length);
    // Blank, cursor home, attributes off.
    void clear();

    // Typing: what a terminal sends for these goes to take_input().
    void type_text(std::string_view utf8);
    void type_character(char32_t character, KeyModifiers modifiers);
    void type_key(ConsoleKey key, KeyModifiers modifiers);
    // The bytes typed (and the terminal's answers to queries) since the last call.
    std::string take_input();

    // The cells drawn as they stand now.
    const machine::Screen& screen();
    // The character in a cell (0 for an empty one) and whether it is inverted.
    char32_t character(int column, int row) const;
    bool inverted(int column, int row) const;
    int cursor_column() const;
    int cursor_row() const;

private:
    void draw_cell(int column, int row);

    VTerm* vterm_ = nullptr;
    VTermScreen* vscreen_ = nullptr;
    std::string input_;
    ConsoleInputFilter filter_;  // a program's output, a read at a time
    machine::Screen screen_;
    bool damaged_ = true;
    int drawn_cursor_column_ = -1;
    int drawn_cursor_row_ = -1;
    bool cursor_visible_ = true;

    friend struct VtermCallbacks;
};

}  // namespace frontends
