#include "frontends/console/vterm_console.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "launcher/leaving.h"

namespace {

using frontends::VtermConsole;

// A cell holding 0 reads as a blank and a character outside ASCII as "?", so box characters have
// to be checked through character() itself.
std::string row_text(const VtermConsole& console, int row, int columns) {
    std::string text;
    for (int column = 0; column < columns; ++column) {
        const char32_t c = console.character(column, row);
        text += c == 0 ? ' ' : c < 0x80 ? static_cast<char>(c) : '?';
    }
    return text;
}

TEST(VtermConsoleTest, ProgramOutputAndTheMachinesTextShareTheCellsInOrder) {
    VtermConsole console;
    // The two line ends leave the cursor at the start of row 2, where the program's text goes on.
    const std::string echoed = "C:\\>ECHO hi\r\nhi\r\n";
    console.write_machine(echoed.data(), echoed.size());
    const std::string program = "\x1b[7mtop\x1b[0m line\r\n\xE2\x94\x82";  // reverse "top", then U+2502
    console.write_terminal(program.data(), program.size());
    console.write_machine("\xB3", 1);  // the same box line, from code page 437
    EXPECT_EQ(row_text(console, 0, 12), "C:\\>ECHO hi ");
    EXPECT_EQ(row_text(console, 1, 3), "hi ");
    EXPECT_EQ(row_text(console, 2, 9), "top line ");
    // The arguments are column, then row: "top" covers columns 0 to 2, and the blank after it is
    // already normal.
    EXPECT_TRUE(console.inverted(0, 2));
    EXPECT_TRUE(console.inverted(2, 2));
    EXPECT_FALSE(console.inverted(3, 2));
    EXPECT_EQ(console.character(0, 3), U'\u2502');
    EXPECT_EQ(console.character(1, 3), U'\u2502');
    EXPECT_EQ(console.cursor_column(), 2);
    EXPECT_EQ(console.cursor_row(), 3);
}

// The program ends in plain DOS with two lines, each ended by a bare line
// feed, as the host's standard output has them.
TEST(VtermConsoleTest, TheClosingBannerStandsAsTwoLinesAtColumnZero) {
    VtermConsole console;
    for (const std::string line : {launcher::BANNER_LINE, launcher::CREDIT_LINE}) {
        console.write_machine(line.data(), line.size());
        console.write_machine("\n", 1);
    }
    const std::string banner = launcher::BANNER_LINE;
    const std::string credit = launcher::CREDIT_LINE;
    EXPECT_EQ(row_text(console, 0, 80), banner + std::string(80 - banner.size(), ' '));
    EXPECT_EQ(row_text(console, 1, 80), credit + std::string(80 - credit.size(), ' '));
    EXPECT_EQ(console.cursor_column(), 0);
    EXPECT_EQ(console.cursor_row(), 2);
    // Drawn: the second line's first letter in the first cell of row 1, and
    // nothing after its last one.
    const machine::Screen& screen = console.screen();
    int first_cell_ink = 0;
    int ink_after_credit = 0;
    for (int y = 8; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) first_cell_ink += screen.pixel(x, y) ? 1 : 0;
        for (int x = static_cast<int>(credit.size()) * 8; x < 640; ++x) ink_after_credit += screen.pixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(first_cell_ink, 0);
    EXPECT_EQ(ink_after_credit, 0);
}

// A program's output reaches the console a read at a time, and a read can
// end inside a character.
TEST(VtermConsoleTest, ACharacterCutBetweenTwoReadsStandsWhole) {
    VtermConsole console;
    // U+2551 is E2 95 91 in UTF-8, so this read ends one byte short and the console must keep the
    // first two.
    console.write_terminal("x\xE2\x95", 3);
    console.write_terminal("\x91\x1b[Cy", 5);  // U+2551 completed, then a cursor move
    EXPECT_EQ(console.character(0, 0), U'x');
    EXPECT_EQ(console.character(1, 0), U'\u2551');
    // The completed character takes column 1, and the cursor move skips column 2.
    EXPECT_EQ(console.character(3, 0), U'y');
}

TEST(VtermConsoleTest, CellsAreDrawnWithTheEightByEightFont) {
    VtermConsole console;
    console.write_machine("\xDB", 1);                              // full block at column 0
    const std::string reverse_space = "\x1b[7m \x1b[0m\x1b[?25l";  // inverted blank at column 1, cursor hidden
    console.write_terminal(reverse_space.data(), reverse_space.size());
    const machine::Screen& screen = console.screen();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(screen.pixel(x, y), y < 8 && x < 16) << x << "," << y;
        }
    }
}

struct FirstOutput {
    const char* what;
    std::string bytes;
};

std::ostream& operator<<(std::ostream& os, const FirstOutput& c) { return os << c.what; }

class VtermConsoleFirstOutputTest : public ::testing::TestWithParam<FirstOutput> {};

// Bytes that sent libvterm 0.1.4 into an endless loop or out of its memory,
// as the first a program prints: the console takes each in a child process
// that must end within a bound, and goes on showing what follows.
TEST_P(VtermConsoleFirstOutputTest, NeverWedgesTheConsole) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        VtermConsole console;
        const std::string bytes = GetParam().bytes + "\x1b[H\x1b[2Kok";
        console.write_terminal(bytes.data(), bytes.size());
        console.screen();
        _exit(row_text(console, 0, 3) == "ok " ? 0 : 1);
    }
    int status = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the console still works on them after 5 s";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the console died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "what followed did not show";
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, VtermConsoleFirstOutputTest,
    ::testing::Values(FirstOutput{"REP first", "\x1b[b"}, FirstOutput{"REP after a cursor move", "\x1b[H\x1b[b"},
                      FirstOutput{"REP after a scroll region", "\x1b[r\x1b[b"},
                      FirstOutput{"REP after a zero-width space", "\xe2\x80\x8b\x1b[9b"},
                      FirstOutput{"REP after a C1 character", "x\xc2\x9b\x1b[b"},
                      FirstOutput{"a C1 character, then erase", "\xc2\x85\x1b[K"},
                      FirstOutput{"a C1 character cut by a sequence", "\xc2\x1b[H\x85\x1b[K"},
                      FirstOutput{"a C1 character cut by malformed bytes", "\xc2\xff\x1b[H\x85\x1b[K"},
                      FirstOutput{"REP after an intermediate byte", "\x1b([5b"},
                      FirstOutput{"seventeen parameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17m"},
                      FirstOutput{"a PM string holding a C1 character", "\x1b^\xc2\x9b\x07\x1b[K"}));

TEST(VtermConsoleTest, AnApcStringIsNotPrinted) {
    VtermConsole console;
    const std::string bytes = "a\x1b_Gf=100;AAAA\x1b\\b";
    console.write_terminal(bytes.data(), bytes.size());
    EXPECT_EQ(row_text(console, 0, 3), "ab ");
}

TEST(VtermConsoleTest, KeysAreSentAsATerminalSendsThem) {
    VtermConsole console;
    console.type_text("h\xC3\xA9");
    console.type_key(frontends::ConsoleKey::up, {});
    console.type_character(U'c', frontends::KeyModifiers{false, true, false});
    console.type_key(frontends::ConsoleKey::enter, {});
    console.type_key(frontends::ConsoleKey::f1, {});
    EXPECT_EQ(console.take_input(), "h\xC3\xA9\x1b[A\x03\r\x1bOP");
    EXPECT_EQ(console.take_input(), "");
}


}  // namespace
