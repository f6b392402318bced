// The DOS console's rules, through both consoles that show the machine's
// text: the recorder's cells and the window's terminal.
#include "frontends/kit/dos_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "frontends/console/vterm_console.h"
#include "frontends/kit/dos_text_console.h"
#include "machine/code_page_437.h"

namespace {

using frontends::DosTextConsole;
using frontends::VtermConsole;

// A cell as a character: '.' blank (never written, or a space), '?' any
// character outside ASCII.
char shown(char32_t character) {
    // Never-written cells and spaces must look the same here, because the two consoles may differ
    // in which of them a blank cell holds.
    if (character == 0 || character == U' ') return '.';
    return character < 0x80 ? static_cast<char>(character) : '?';
}

// What either console shows, in one common form, so that a single expectation can be held against
// both.
struct Shown {
    std::vector<std::string> rows;
    int column = 0;
    int row = 0;
};

// This console's cells hold code page 437 bytes, which are turned into Unicode before they are
// shown. The byte 0x1B thus counts as its glyph, outside ASCII, and appears as '?'.
Shown shown_by(const DosTextConsole& console, int rows, int columns) {
    Shown result{{}, console.column(), console.row()};
    for (int r = 0; r < rows; ++r) {
        std::string text;
        for (int c = 0; c < columns; ++c) text += shown(machine::cp437_to_unicode(console.cell(c, r)));
        result.rows.push_back(text);
    }
    return result;
}

// The terminal's cells are Unicode already and need no conversion.
Shown shown_by(const VtermConsole& console, int rows, int columns) {
    Shown result{{}, console.cursor_column(), console.cursor_row()};
    for (int r = 0; r < rows; ++r) {
        std::string text;
        for (int c = 0; c < columns; ++c) text += shown(console.character(c, r));
        result.rows.push_back(text);
    }
    return result;
}

struct TextCase {
    const char* name;
    std::string text;
    std::vector<std::string> rows;  // the first rows, as many columns as the first has
    int column;
    int row;
};

// Neighbouring letters differ, so a row that is shifted by a column can't pass for the right one.
std::string letters(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

// Twenty-six lines, each ended by a bare line feed, leave the cursor on a twenty-seventh. On 25
// rows that scrolls two lines away: C stands at the top, Z in row 23 and the cursor in row 24.
std::string lines_a_to_z() {
    std::string text;
    for (char c = 'A'; c <= 'Z'; ++c) text += std::string(1, c) + "\n";
    return text;
}

// The list is built on the first call and kept, so the reference stays valid. Two cases by their
// numbers: after 80 letters the cursor is already in row 1, so the line feed that follows leads to
// row 2 and leaves row 1 blank; after 76 letters a tab writes four spaces, wraps to column 0 of
// row 1 and stops there, as that is a tab stop. The case with a NUL passes its length, because a
// string made from the bare literal would end at the NUL.
const std::vector<TextCase>& cases() {
    static const std::vector<TextCase> all = {
        {"backspace and carriage return overwrite", "abc\bX\rY", {"YbX."}, 1, 0},
        {"backspace stops at column 0", "\b\bA", {"A."}, 1, 0},
        {"a tab writes spaces to the next stop", "abcdefghij\r\tZ", {"........Zj."}, 9, 0},
        {"a tab from a stop goes to the next", "ab\t\tc", {"ab..............c."}, 17, 0},
        {"bell is silent", "a\ab", {"ab."}, 2, 0},
        {"a line feed starts a new line", "ab\ncd", {"ab.", "cd."}, 2, 1},
        {"carriage return and line feed make one new line", "ab\r\ncd", {"ab.", "cd.", "..."}, 2, 1},
        {"a NUL shows blank and moves on", std::string("a\0b", 3), {"a.b."}, 3, 0},
        {"escape shows its glyph, never a sequence", "\x1b[2J!", {"?[2J!."}, 5, 0},
        {"the last column wraps at once", letters(80) + "x", {"abcd", "x..."}, 1, 1},
        {"a full line then a line feed leaves a blank line", letters(80) + "\nx", {"abc", "...", "x.."}, 1, 2},
        {"a tab at the last stop wraps and stops", letters(76) + "\tZ", {"abc", "Z.."}, 1, 1},
        {"the last line scrolls up", lines_a_to_z(), {"C.", "D."}, 0, 24},
    };
    return all;
}

// gtest finds this by its name and prints the case's name when a test fails, instead of the raw
// bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class DosTextRules : public ::testing::TestWithParam<TextCase> {};

// Needs at least as many rows in `got` as the case lists. The checks are EXPECTs, so one run
// reports all the rows and the cursor.
void expect_shown(const Shown& got, const TextCase& c, const char* console) {
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        EXPECT_EQ(got.rows[r], c.rows[r]) << console << ": row " << r;
    }
    EXPECT_EQ(got.column, c.column) << console << ": cursor column";
    EXPECT_EQ(got.row, c.row) << console << ": cursor row";
}

TEST_P(DosTextRules, BothConsolesShowTheTextAlike) {
    const TextCase& c = GetParam();
    // The first row sets the width that is read for the whole case, so a case needs at least one
    // row, and its rows must be of equal length.
    const int columns = static_cast<int>(c.rows.front().size());
    const int rows = static_cast<int>(c.rows.size());

    DosTextConsole cells;
    cells.write_machine(c.text.data(), c.text.size());
    expect_shown(shown_by(cells, rows, columns), c, "recorder's console");

    VtermConsole terminal;
    terminal.write_machine(c.text.data(), c.text.size());
    expect_shown(shown_by(terminal, rows, columns), c, "window's console");
}

// gtest takes only letters, digits and underscores in a parameter's name, so "bell is silent"
// becomes bell_is_silent. The results must be unique: two names that differ only in punctuation
// would clash. The cast is needed because isalnum is undefined for negative values.
std::string case_name(const ::testing::TestParamInfo<TextCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p != '\0'; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kit, DosTextRules, ::testing::ValuesIn(cases()), case_name);

// The scrolled-up lines' last row, as both consoles show it after the case
// above: blank.
TEST(DosTextRulesTest, TheRowLeftByScrollingIsBlank) {
    const std::string text = lines_a_to_z();
    DosTextConsole cells;
    cells.write_machine(text.data(), text.size());
    VtermConsole terminal;
    terminal.write_machine(text.data(), text.size());
    EXPECT_EQ(shown_by(cells, 25, 3).rows[23], "Z..");
    EXPECT_EQ(shown_by(terminal, 25, 3).rows[23], "Z..");
    // Row 24 is read over its full 80 columns, so that a remnant of the old line anywhere in it
    // would show.
    EXPECT_EQ(shown_by(cells, 25, 80).rows[24], std::string(80, '.'));
    EXPECT_EQ(shown_by(terminal, 25, 80).rows[24], std::string(80, '.'));
}

}  // namespace
