// The terminal front end as a user meets it: `quolex` on a pseudo-terminal
// of a given size, its drawing read back as cells through libvterm.

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstring>
#include <termios.h>

#include "frontends/terminal/pty_quolex.h"

namespace terminal_test {
namespace {

using namespace std::chrono_literals;

// The demo's top menu: items 17 pixels apart from y = 13, their text from
// x = 21 in the 10 x 11 font. A string's cells start at 21 / 8 = 2; each
// lies on the cell row that holds most of its 11 pixel rows.
const std::string DEMO_MENU =
    "[MSDOS]\n"
    "&Files=*\n"
    "&System=*\n"
    "&Greeting=echo hello\n"
    "&Calendar=cal\n"
    "&Date and time=date\n"
    "&Application key=echo key\n"
    "[&Files]\n"
    "&List=ls\n"
    "[&System]\n"
    "&Kernel=uname\n";

struct ItemCell {
    const char* text;
    int row;  // y = 13 + 17 i; rows y..y+10
};
// 13..23: 3 rows in cell row 1, 8 in row 2. 30..40: 8 in row 4. 47..57: 8 in
// row 6. 64..74: 8 in row 8. 81..91: 7 in row 10, 4 in row 11. 98..108: 6 in
// row 12, 5 in row 13.
constexpr ItemCell DEMO_ITEMS[] = {{"Files", 2},    {"System", 4},         {"Greeting", 6},
                                   {"Calendar", 8}, {"Date and time", 10}, {"Application key", 12}};

std::vector<std::string> quolex_args(const TestDrive& drive) {
    return {"--once", "--display", "terminal", "--terminal-method", "text", "--drive", "c=" + drive.folder.string()};
}

std::string cells_text(const PtyQuolex& pty, int row, int column, std::size_t length) {
    std::u32string text;
    for (std::size_t i = 0; i < length; ++i) text += pty.cell(row, column + static_cast<int>(i)).text;
    std::string out;
    for (char32_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

bool menu_shown(const PtyQuolex& pty, int row_offset = 0) {
    return cells_text(pty, 12 + row_offset, 2, 15) == "Application key";
}

TEST(TerminalText, TheDemoMenuShowsItsItemsAsTextAtTheirCells) {
    TestDrive drive(DEMO_MENU);
    PtyQuolex pty(80, 25, quolex_args(drive));
    ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); })) << pty.screen();
    for (const ItemCell& item : DEMO_ITEMS) {
        EXPECT_EQ(cells_text(pty, item.row, 2, std::strlen(item.text)), item.text) << pty.screen();
        // The hot key, the first letter, underlined; the next letter not.
        EXPECT_TRUE(pty.cell(item.row, 2).underline) << item.text;
        EXPECT_FALSE(pty.cell(item.row, 3).underline) << item.text;
    }
    // The first item is highlighted: its text in reverse video, the others not.
    EXPECT_TRUE(pty.cell(2, 3).reverse);
    EXPECT_FALSE(pty.cell(4, 3).reverse);
    // The title bar's text, white on black in the 8 x 8 font at y = 1.
    EXPECT_NE(pty.row(0).find("MSDOS"), std::string::npos) << pty.row(0);
    EXPECT_TRUE(pty.cell(0, 40).reverse);
    // No line feed, which the terminal's line discipline would turn into a
    // write of its own for every row.
    EXPECT_EQ(pty.take_bytes_peek().find('\n'), std::string::npos);
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

TEST(TerminalText, AHighlightMoveReversesJustTheNewItemInAFewHundredBytes) {
    TestDrive drive(DEMO_MENU);
    PtyQuolex pty(80, 25, quolex_args(drive));
    ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); }));
    pty.settle();
    const std::size_t first_frame = pty.take_bytes().size();
    pty.type("\x1b[B");  // Down
    ASSERT_TRUE(pty.read_until([&] { return pty.cell(4, 3).reverse; })) << pty.screen();
    pty.settle();
    const std::string move = pty.take_bytes();
    for (const ItemCell& item : DEMO_ITEMS) {
        const bool highlighted = item.row == 4;
        for (std::size_t i = 0; i < std::strlen(item.text); ++i) {
            EXPECT_EQ(pty.cell(item.row, 2 + static_cast<int>(i)).reverse, highlighted) << item.text << " " << i;
        }
    }
    // The first frame sends no blanks onto the erased screen, so it is no
    // longer many times a move's size.
    EXPECT_LT(move.size(), 500u) << "a move; the first frame was " << first_frame;
    EXPECT_GT(first_frame, 2 * move.size());
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

// The demo's start picture draws its logo in whole 8 x 8 cells: 5 x 7
// letters from x = 208, y = 16, 48 pixels (six cells) apart, so a letter
// pixel is one solid (reverse-video) cell.
TEST(TerminalText, TheDemoLogoStandsInSolidCells) {
    const TestDrive drive{TestDrive::Demo{}};
    PtyQuolex pty(80, 25, quolex_args(drive));
    ASSERT_TRUE(pty.read_until([&] { return pty.shows("Application key"); })) << pty.screen();
    // Q: ".###." on cell row 2 (y = 16), "#...#" on rows 3 to 5, from column 26.
    EXPECT_FALSE(pty.cell(2, 26).reverse);
    for (int column : {27, 28, 29}) EXPECT_TRUE(pty.cell(2, column).reverse) << column;
    for (int row : {3, 4, 5}) {
        EXPECT_TRUE(pty.cell(row, 26).reverse) << row;
        EXPECT_FALSE(pty.cell(row, 28).reverse) << row;
        EXPECT_TRUE(pty.cell(row, 30).reverse) << row;
    }
    // X, the sixth letter, from column 56: "#...#" on row 2, "..#.." on row 5.
    EXPECT_TRUE(pty.cell(2, 56).reverse);
    EXPECT_FALSE(pty.cell(2, 58).reverse);
    EXPECT_TRUE(pty.cell(2, 60).reverse);
    EXPECT_TRUE(pty.cell(5, 58).reverse);
    EXPECT_FALSE(pty.cell(5, 56).reverse);
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

TEST(TerminalText, At80x24NoTextIsLost) {
    const TestDrive drive{TestDrive::Demo{}};
    PtyQuolex pty(80, 24, quolex_args(drive));
    pty.read_until([&] { return pty.shows("Application key"); });
    pty.settle();
    for (const char* text : {"MSDOS", "Files", "System", "Greeting", "Calendar", "Date and time", "Application key",
                             "Quolex menu shell", "demo drive C:", "Enter picks, Esc leaves"}) {
        EXPECT_TRUE(pty.shows(text)) << text << "\n" << pty.screen();
    }
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

// What a new user meets in a plain 80 x 24 terminal: the menu as text when
// nothing is chosen, and a way out when a cell method was chosen.
TEST(TerminalText, At80x24TheDefaultShowsTheMenuAndACellMethodSaysWhatToUse) {
    const TestDrive drive{TestDrive::Demo{}};
    const std::vector<std::string> plain = {"--once", "--display", "terminal", "--drive", "c=" + drive.folder.string()};
    {
        PtyQuolex pty(80, 24, plain);
        EXPECT_TRUE(pty.read_until([&] { return pty.shows("Application key"); })) << pty.screen();
        pty.type("\x1b");
        EXPECT_EQ(pty.wait_exit(), 0);
    }
    for (const char* method : {"braille", "sextant"}) {
        PtyQuolex pty(80, 24, plain, {{"QUOLEX_TERMINAL_METHOD", method}});
        EXPECT_TRUE(pty.read_until([&] { return pty.shows("--terminal-method text"); })) << method << "\n"
                                                                                         << pty.screen();
        pty.type("\x03");
        EXPECT_EQ(pty.wait_exit(), 0) << method;
    }
}

TEST(TerminalText, ASizeOf0x0DrawsAt80x24) {
    TestDrive drive(DEMO_MENU);
    PtyQuolex pty(0, 0, quolex_args(drive));
    ASSERT_TRUE(pty.read_until([&] { return pty.shows("Application key"); })) << pty.screen();
    EXPECT_NE(pty.row(0).find("MSDOS"), std::string::npos);
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

const std::string ONE_LAUNCH = "[MSDOS]\n&Run=echo launched\n";

TEST(TerminalText, TooSmallShowsWhatItNeedsAndLaunchesNothingUnseen) {
    TestDrive drive(ONE_LAUNCH);
    PtyQuolex pty(60, 20, quolex_args(drive));
    ASSERT_TRUE(pty.read_until([&] { return pty.shows("80 x 24"); })) << pty.screen();
    EXPECT_TRUE(pty.shows("this terminal is 60 x 20")) << pty.screen();
    pty.type("\r");
    pty.settle();
    EXPECT_FALSE(pty.wait_exit(300ms).has_value()) << "the Enter reached the program";
    // Made large enough, the menu shows; the Enter typed before is gone.
    pty.resize(80, 25);
    ASSERT_TRUE(pty.read_until([&] { return pty.shows("Run"); })) << pty.screen();
    EXPECT_FALSE(pty.wait_exit(300ms).has_value());
    pty.resize(60, 20);
    ASSERT_TRUE(pty.read_until([&] { return pty.shows("80 x 24"); })) << pty.screen();
    pty.type("\x03");  // Ctrl-C
    EXPECT_EQ(pty.wait_exit(), 0);
}

TEST(TerminalText, CtrlZStopsWithTheTerminalPutBackAndFgRedrawsAll) {
    TestDrive drive(DEMO_MENU);
    PtyQuolex pty(80, 25, quolex_args(drive));
    ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); }));
    pty.settle();
    for (const bool from_outside : {false, true}) {
        if (from_outside) {
            pty.signal(SIGTSTP);
        } else {
            pty.type("\x1a");  // Ctrl-Z, a byte in raw mode
        }
        ASSERT_TRUE(pty.read_until([&] { return pty.stopped(); })) << from_outside;
        pty.settle(100ms);
        EXPECT_FALSE(pty.alternate_screen()) << from_outside;
        termios mode{};
        ASSERT_EQ(tcgetattr(pty.master(), &mode), 0);
        EXPECT_NE(mode.c_lflag & ICANON, 0u) << from_outside;
        EXPECT_NE(mode.c_lflag & ECHO, 0u) << from_outside;
        EXPECT_FALSE(pty.shows("Application key")) << from_outside;

        pty.continue_program();
        ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); })) << from_outside << "\n" << pty.screen();
        ASSERT_EQ(tcgetattr(pty.master(), &mode), 0);
        EXPECT_EQ(mode.c_lflag & (ICANON | ECHO), 0u) << from_outside;
        // And it answers keys again.
        pty.type("\x1b[B");
        ASSERT_TRUE(pty.read_until([&] { return pty.cell(4, 3).reverse; })) << from_outside;
        pty.type("\x1b[A");
        ASSERT_TRUE(pty.read_until([&] { return pty.cell(2, 3).reverse; })) << from_outside;
    }
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

}  // namespace
}  // namespace terminal_test

namespace terminal_test {
namespace {

TEST(TerminalText, LaunchedOutputStaysOnTheMainScreenAndCtrlOShowsIt) {
    TestDrive drive("[MSDOS]\n&Say=echo said-by-the-command\n&Other=echo other\n");
    // The launch loop: the command runs, then the menu comes back.
    PtyQuolex pty(80, 25,
                  {"--display", "terminal", "--terminal-method", "text", "--drive", "c=" + drive.folder.string()});
    ASSERT_TRUE(pty.read_until([&] { return pty.shows("Other"); })) << pty.screen();
    pty.type("\r");
    ASSERT_TRUE(pty.read_until([&] { return pty.bytes_seen("said-by-the-command"); })) << pty.screen();
    ASSERT_TRUE(pty.read_until([&] { return pty.alternate_screen() && pty.shows("Other"); })) << pty.screen();
    pty.settle();
    EXPECT_FALSE(pty.shows("said-by-the-command"));

    pty.type("\x0f");  // Ctrl-O
    ASSERT_TRUE(pty.read_until([&] { return !pty.alternate_screen(); }));
    pty.settle(100ms);
    EXPECT_TRUE(pty.shows("said-by-the-command")) << pty.screen();
    EXPECT_FALSE(pty.shows("Other"));
    // The next key brings the menu back and is not the program's: an Enter
    // here launches nothing.
    pty.take_bytes();
    pty.type("\r");
    ASSERT_TRUE(pty.read_until([&] { return pty.alternate_screen() && pty.shows("Other"); })) << pty.screen();
    pty.settle();
    EXPECT_FALSE(pty.bytes_seen("said-by-the-command"));
    pty.type("\x0f");
    ASSERT_TRUE(pty.read_until([&] { return !pty.alternate_screen(); }));
    pty.type("\x0f");
    ASSERT_TRUE(pty.read_until([&] { return pty.alternate_screen() && pty.shows("Other"); }));
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

}  // namespace
}  // namespace terminal_test

namespace terminal_test {
namespace {

TEST(TerminalText, ACommandStoppedWithCtrlZStopsQuolexAndFgContinuesBoth) {
    TestDrive drive("[MSDOS]\n&Wait=sleep 1\n&Other=echo other\n");
    PtyQuolex pty(80, 25,
                  {"--display", "terminal", "--terminal-method", "text", "--drive", "c=" + drive.folder.string()});
    ASSERT_TRUE(pty.read_until([&] { return pty.shows("Other"); })) << pty.screen();
    pty.type("\r");
    ASSERT_TRUE(pty.read_until([&] { return !pty.alternate_screen(); }));
    pty.settle(200ms);
    termios mode{};
    ASSERT_EQ(tcgetattr(pty.master(), &mode), 0);
    EXPECT_NE(mode.c_lflag & ICANON, 0u) << "the command runs in cooked mode";
    // Ctrl-Z in cooked mode: the terminal stops its foreground group, the command.
    pty.type("\x1a");
    ASSERT_TRUE(pty.read_until([&] { return pty.stopped(); })) << "Quolex stops with its command";
    pty.continue_program();
    // The command finishes its second, the batch file ends, the menu is back.
    ASSERT_TRUE(pty.read_until([&] { return pty.alternate_screen() && pty.shows("Other"); }, 8000ms)) << pty.screen();
    ASSERT_EQ(tcgetattr(pty.master(), &mode), 0);
    EXPECT_EQ(mode.c_lflag & ICANON, 0u);
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

TEST(TerminalText, TheKittyKeyboardProtocolIsUsedAndPoppedOnTheWayOut) {
    TestDrive drive(DEMO_MENU);
    PtyQuolex pty(80, 25, quolex_args(drive), {}, PtyOptions{.kitty_keyboard = true});
    ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); })) << pty.screen();
    // On the alternate screen: with the first frame, or as soon as the answer came.
    EXPECT_TRUE(pty.read_until([&] { return pty.bytes_seen("\x1b[>11u"); })) << "pushed on the alternate screen";
    pty.take_bytes();
    pty.type("\x1b[1;1:1B\x1b[1;1:3B");  // Down pressed and released
    ASSERT_TRUE(pty.read_until([&] { return pty.cell(4, 3).reverse; }));
    pty.type("\x1b[27u");  // Esc: whole at once
    EXPECT_EQ(pty.wait_exit(), 0);
    pty.settle(100ms);
    const std::string last = pty.take_bytes();
    const std::size_t pop = last.find("\x1b[<u");
    ASSERT_NE(pop, std::string::npos);
    EXPECT_LT(pop, last.find("\x1b[?1049l")) << "popped before leaving the alternate screen";
}

// With the method given, the first picture waits for no answer: a terminal
// that answers late (here: only once the menu stands) still gets the
// keyboard protocol it then says it has.
TEST(TerminalText, WithTheMethodGivenTheMenuStandsBeforeTheTerminalAnswers) {
    TestDrive drive(DEMO_MENU);
    PtyQuolex pty(80, 25, quolex_args(drive), {}, PtyOptions{.silent = true});
    ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); })) << pty.screen();
    EXPECT_FALSE(pty.bytes_seen("\x1b[>11u"));
    pty.take_bytes();
    pty.type("\x1b[?0u\x1b[?62;22c");
    ASSERT_TRUE(pty.read_until([&] { return pty.bytes_seen("\x1b[>11u"); })) << "pushed once it said so";
    pty.type("\x1b[1;1:1B\x1b[1;1:3B");  // Down pressed and released, in that protocol
    ASSERT_TRUE(pty.read_until([&] { return pty.cell(4, 3).reverse; })) << pty.screen();
    pty.type("\x1b[27u");
    EXPECT_EQ(pty.wait_exit(), 0);
    pty.settle(100ms);
    const std::string last = pty.take_bytes();
    const std::size_t pop = last.find("\x1b[<u");
    ASSERT_NE(pop, std::string::npos);
    EXPECT_LT(pop, last.find("\x1b[?1049l"));
}

}  // namespace
}  // namespace terminal_test

namespace terminal_test {
namespace {

TEST(TerminalText, KeysTypedBeforeTheMenuStandsAreKept) {
    TestDrive drive(DEMO_MENU);
    PtyQuolex pty(80, 25, quolex_args(drive));
    pty.type("\x1b[B\x1b[B");  // Down Down, at once, as a script or a quick typist does
    ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty) && pty.cell(6, 3).reverse; })) << pty.screen();
    EXPECT_FALSE(pty.cell(2, 3).reverse);
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

}  // namespace
}  // namespace terminal_test

namespace terminal_test {
namespace {


TEST(TerminalImages, SixelFitsTheTerminalsPixelsAtAWholeScaleOrBelowOne) {
    struct Case {
        int width_px;
        int height_px;
        const char* size;
    };
    for (const Case& c : {Case{1280, 800, "1280;400"}, Case{960, 500, "640;200"}, Case{480, 300, "480;150"}}) {
        TestDrive drive(DEMO_MENU);
        PtyQuolex pty(
            80, 25,
            {"--once", "--display", "terminal", "--terminal-method", "sixel", "--drive", "c=" + drive.folder.string()},
            {}, PtyOptions{.width_px = c.width_px, .height_px = c.height_px});
        ASSERT_TRUE(pty.read_until([&] { return !sixel_size(pty.take_bytes_peek()).empty(); })) << c.size;
        EXPECT_EQ(sixel_size(pty.take_bytes_peek()), c.size);
        // Resized: the whole picture again, at the new size.
        pty.take_bytes();
        pty.resize_pixels(80, 25, 640, 400);
        ASSERT_TRUE(pty.read_until([&] { return !sixel_size(pty.take_bytes_peek()).empty(); })) << c.size;
        EXPECT_EQ(sixel_size(pty.take_bytes_peek()), "640;200");
        pty.type("\x1b");
        EXPECT_EQ(pty.wait_exit(), 0);
    }
}

}  // namespace
}  // namespace terminal_test
