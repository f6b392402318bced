#include <gtest/gtest.h>

#include <string>

#include "frontends/kit/dos_text_console.h"
#include "launcher/leaving.h"

namespace {

using frontends::DosTextConsole;

std::string row_text(const DosTextConsole& console, int row, int columns) {
    std::string text;
    for (int column = 0; column < columns; ++column) {
        const std::uint8_t cell = console.cell(column, row);
        text += cell == 0 ? '_' : static_cast<char>(cell);
    }
    return text;
}

void write(DosTextConsole& console, const std::string& text) { console.write(text.data(), text.size()); }

TEST(DosTextConsoleTest, ControlCharactersMoveTheCursorAsOnADosConsole) {
    DosTextConsole console;
    write(console, "abc\bX\rY");
    EXPECT_EQ(row_text(console, 0, 4), "YbX_");
    // A tab writes spaces up to the next multiple of eight.
    write(console, "\ttab\a\n");
    EXPECT_EQ(row_text(console, 0, 12), "Y       tab_");
    EXPECT_EQ(console.row(), 1);
    // A line feed alone keeps the column.
    EXPECT_EQ(console.column(), 11);
    write(console, "\r\b");
    EXPECT_EQ(console.column(), 0);
}

// The program's standard output is the host's, where a line feed starts a
// new line: the closing banner stands as two lines at column 0.
TEST(DosTextConsoleTest, TheMachinesLineFeedStartsANewLine) {
    DosTextConsole console;
    for (const std::string line : {launcher::BANNER_LINE, launcher::CREDIT_LINE}) {
        console.write_machine(line.data(), line.size());
        console.write_machine("\n", 1);
    }
    const std::string banner = launcher::BANNER_LINE;
    const std::string credit = launcher::CREDIT_LINE;
    EXPECT_EQ(row_text(console, 0, 80), banner + std::string(80 - banner.size(), '_'));
    EXPECT_EQ(row_text(console, 1, 80), credit + std::string(80 - credit.size(), '_'));
    EXPECT_EQ(console.column(), 0);
    EXPECT_EQ(console.row(), 2);
    // A carriage return before the line feed makes no blank line.
    const std::string prompt = "C:\\>\r\nnext";
    console.write_machine(prompt.data(), prompt.size());
    EXPECT_EQ(row_text(console, 2, 5), "C:\\>_");
    EXPECT_EQ(row_text(console, 3, 5), "next_");
}

TEST(DosTextConsoleTest, ALongLineWrapsAndTheLastLineScrollsUp) {
    DosTextConsole console;
    write(console, std::string(80, 'w') + "next");
    EXPECT_EQ(row_text(console, 1, 5), "next_");
    console.clear();
    for (int line = 0; line < 26; ++line) write(console, std::string(1, static_cast<char>('A' + line)) + "\r\n");
    // 26 lines and the line the cursor sits on: the first two scrolled away.
    EXPECT_EQ(row_text(console, 0, 2), "C_");
    EXPECT_EQ(row_text(console, 23, 2), "Z_");
    EXPECT_EQ(row_text(console, 24, 2), "__");
    EXPECT_EQ(console.row(), 24);
    // The pixels follow the cells: row 0 now shows C, and the bottom cell row is blank.
    const machine::Screen& screen = console.screen();
    bool any_set_at_bottom = false;
    for (int y = 192; y < 200; ++y)
        for (int x = 0; x < 640; ++x) any_set_at_bottom = any_set_at_bottom || screen.pixel(x, y);
    EXPECT_FALSE(any_set_at_bottom);
    bool any_set_at_top = false;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) any_set_at_top = any_set_at_top || screen.pixel(x, y);
    EXPECT_TRUE(any_set_at_top);
}

}  // namespace
