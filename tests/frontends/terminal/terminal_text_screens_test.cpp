// Whole screens of the text method as a user at an 80 x 25 or 80 x 24
// terminal sees them: the demo's top menu, a sub-menu over it and the error
// box, cell by cell. The rows follow from the pixels: cell row r holds pixel
// rows 8r to 8r + 7, cell column c pixel columns 8c to 8c + 7.
//
// Where windows meet the text stays clean: the top menu's left frame line
// (x = 0) and right one (x = 192, a shadow's pattern beside it) and the
// sub-menu's (x = 21, x = 196) keep their glyph through the highlight bars
// (rows 1 to 3 and 3 to 5); the parent's entries under the sub-menu, and
// "Application key" under its shadow (pixel rows 97 to 100), are gone whole,
// no fragments of their letters left; the error box's frame, two pixels wide
// across cells 12 and 13 (x = 103, 104), is one heavy line; the entries
// stand one blank row apart at 25 rows, and at 24 rows the row left out is a
// blank one below the menu. The bottom lines keep their glyph where the
// shadow's shade lies under them in the same cells (the top menu's, y = 113,
// the sub-menu's, y = 96, the error box's, y = 144 and 145, heavy), with
// their corners; the error box's title bar (y = 54 to 65) meets its frame as
// a corner above and tees below, its shadow beside it taken for no arm.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontends/terminal/pty_quolex.h"

namespace terminal_test {
namespace {

using Screen = std::vector<std::string>;

std::vector<std::string> text_args(const std::filesystem::path& drive, const std::string& method = "text") {
    return {"--once",  "--display",           "terminal", "--terminal-method",  method,
            "--clock", "2027-01-02 10:00:00", "--drive",  "c=" + drive.string()};
}

void expect_screen(const PtyQuolex& pty, const Screen& expected, const char* what) {
    for (std::size_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(pty.row(static_cast<int>(row)), expected[row]) << what << ", row " << row << "\n" << pty.screen();
    }
}

bool screen_is(const PtyQuolex& pty, const Screen& expected) {
    for (std::size_t row = 0; row < expected.size(); ++row) {
        if (pty.row(static_cast<int>(row)) != expected[row]) return false;
    }
    return true;
}

// At 24 rows one row is left out: here a blank row of the start picture
// (row 21) or the screen's last, blank row.
Screen without_row(Screen screen, std::size_t row) {
    screen.erase(screen.begin() + static_cast<std::ptrdiff_t>(row));
    return screen;
}

// Row 1: the top menu's top border lies where the title bar meets the
// highlighted Files bar; it shows as a line with its corners, the left one
// on the screen's edge.
const Screen TOP_MENU_25 = {
    "                                     MSDOS                      02-Jan-27 10:00",
    "┌───────────────────────┐━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━╗",
    "│ Files               ► │░                                                     ║",
    "│                       │░                                                     ║",
    "│ System              ► │░                                                     ║",
    "│                       │░                                                     ║",
    "│ Greeting              │░                                                     ║",
    "│                       │░                                                     ║",
    "│ Calendar              │░                                                     ║",
    "│                       │░   Quolex menu shell                                 ║",
    "│ Date and time         │░                                                     ║",
    "│                       │░                                                     ║",
    "│ Application key       │░     demo drive C:                                   ║",
    "│                       │░                                                     ║",
    "├───────────────────────┘░                                                     ║",
    "║                        Enter picks, Esc leaves                               ║",
    "║                                                                              ║",
    "║              ━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║    ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒    ║",
    "║    ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░    ║",
    "╚══════════════════════════════════════════════════════════════════════════════╝",
};

// The sub-menu changes rows 1 to 14; the rest is the top menu's screen.
Screen with_rows(Screen screen, std::size_t first, const Screen& rows) {
    std::copy(rows.begin(), rows.end(), screen.begin() + static_cast<std::ptrdiff_t>(first));
    return screen;
}

const Screen SUB_MENU_25 =
    with_rows(TOP_MENU_25, 1,
              {
                  "┌───────────────────────┐━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━╗",
                  "│ Files               ► │░                                                     ║",
                  "│ ┌─────────────────────┐░                                                     ║",
                  "│ │  List drive C:      │░                                                     ║",
                  "│ │                     │░                                                     ║",
                  "│ │  List BIN           │░                                                     ║",
                  "│ │                     │░                                                     ║",
                  "│ │  Disk usage         │░                                                     ║",
                  "│ │                     │░   Quolex menu shell                                 ║",
                  "│ │  Tree             ► │░                                                     ║",
                  "│ │                     │░                                                     ║",
                  "│ └─────────────────────┘░     demo drive C:                                   ║",
                  "│                       │░                                                     ║",
                  "├───────────────────────┘░                                                     ║",
              });

// The System sub-menu: its top border (y = 44) lies in the last row of the
// parent's bar, and its first entry's bar (y = 45 to 61) touches it; the
// border shows as a line with its corners (row 5) where its frame lines
// (x = 21, x = 176) leave the parent's bar, in the bar's reverse video,
// whether or not the sub-menu's first entry is highlighted.
const Screen SYSTEM_MENU_25 =
    with_rows(TOP_MENU_25, 1,
              {
                  "┌───────────────────────┐━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━╗",
                  "│ Files               ► │░                                                     ║",
                  "│                       │░                                                     ║",
                  "│ System              ► │░                                                     ║",
                  "│ ┌───────────────────┐ │░                                                     ║",
                  "│ │  Kernel           │ │░                                                     ║",
                  "│ │                   │ │░                                                     ║",
                  "│ │  Who am I         │ │░                                                     ║",
                  "│ │                   │ │░   Quolex menu shell                                 ║",
                  "│ │  DOS program      │ │░                                                     ║",
                  "│ │                   │ │░                                                     ║",
                  "│ │  Up time          │ │░     demo drive C:                                   ║",
                  "│ │                   │ │░                                                     ║",
                  "├─┤  Echo             │─┘░                                                     ║",
                  "║ │                   │  Enter picks, Esc leaves                               ║",
                  "║ └───────────────────┘                                                        ║",
              });

const Screen ERROR_BOX_25 = {
    "",
    "",
    "",
    "",
    "",
    "",
    "            ┏━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━┓",
    "            │                      Error!                          ░",
    "            ┣━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━┫▒",
    "            ┃  Unable to find file QUOLEX.INI on drives           ┃▒",
    "            ┃                                                     ┃▒",
    "            ┃                                                     ┃▒",
    "            ┃  ac                                                 ┃▒",
    "            ┃                                                     ┃▒",
    "            ┃                                               ▆▆▆▆▒ ┃▒",
    "            ┃                                               ▏Ok ▊ ┃▒",
    "            ┃                                               ▏   ▊ ┃▒",
    "            ┃                                                     ┃▒",
    "            ┗━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━┛░",
    "",
    "",
    "",
    "",
    "",
    "",
};

const Screen TOP_MENU_24 = without_row(TOP_MENU_25, 21);
const Screen SUB_MENU_24 = without_row(SUB_MENU_25, 21);
const Screen SYSTEM_MENU_24 = without_row(SYSTEM_MENU_25, 21);
const Screen ERROR_BOX_24 = without_row(ERROR_BOX_25, 24);

struct ScreenCase {
    int rows;
    const Screen* top;
    const Screen* sub;
};

TEST(TerminalTextScreens, TheDemosTopMenuAndASubMenuOverIt) {
    for (const ScreenCase& c :
         {ScreenCase{25, &TOP_MENU_25, &SUB_MENU_25}, ScreenCase{24, &TOP_MENU_24, &SUB_MENU_24}}) {
        const TestDrive drive{TestDrive::Demo{}};
        PtyQuolex pty(80, c.rows, text_args(drive.folder));
        pty.read_until([&] { return screen_is(pty, *c.top); });
        expect_screen(pty, *c.top, "the top menu");
        // The highlighted entry and the frame line through its bar in reverse video.
        EXPECT_TRUE(pty.cell(2, 2).reverse);
        EXPECT_TRUE(pty.cell(2, 0).reverse);
        EXPECT_FALSE(pty.cell(4, 2).reverse);
        pty.type("\r");
        pty.read_until([&] { return screen_is(pty, *c.sub); });
        expect_screen(pty, *c.sub, "the sub-menu");
        EXPECT_TRUE(pty.cell(4, 5).reverse) << "its first entry highlighted";
        EXPECT_FALSE(pty.cell(4, 2).reverse) << "its frame beside the bar";
        pty.type("\x1b");
        pty.type("\x1b");
        EXPECT_EQ(pty.wait_exit(), 0);
    }
}

// Each entry's bar (18 pixel rows, y = 10 + 17k to 27 + 17k) reaches a few
// pixel rows into the cell rows beside the entry's; those read as the rest
// of the menu, blank and unlit, and the cell rows the bar covers whole (the
// entry's, and for the fifth and sixth entries the next) in reverse video.
// The top menu's screen stands as it is whichever entry is highlighted:
// the sixth entry's bar (y = 96 to 113) ends on the bottom border (y = 113),
// which shows as the line with its corners, unlit, as it does without the bar.
TEST(TerminalTextScreens, AHighlightBarReadsAsTheCellRowsItCovers) {
    struct Bar {
        int entry_row;
        int last_row;
    };
    const Bar bars[] = {{2, 2}, {4, 4}, {6, 6}, {8, 8}, {10, 11}, {12, 13}};
    for (const int rows : {25, 24}) {
        const TestDrive drive{TestDrive::Demo{}};
        PtyQuolex pty(80, rows, text_args(drive.folder));
        const Screen& top = rows == 25 ? TOP_MENU_25 : TOP_MENU_24;
        pty.read_until([&] { return screen_is(pty, top); });
        for (const Bar& bar : bars) {
            if (bar.entry_row > 2) pty.type("\x1b[B");
            const auto menu_stands = [&] {
                for (int row = 2; row <= bar.last_row + 1; ++row) {
                    if (pty.row(row) != top[static_cast<std::size_t>(row)]) return false;
                }
                return pty.cell(bar.entry_row, 2).reverse;
            };
            EXPECT_TRUE(pty.read_until(menu_stands)) << rows << " rows, entry on row " << bar.entry_row << "\n"
                                                     << pty.screen();
            for (int column = 0; column < 25; ++column) {
                for (int row = bar.entry_row; row <= bar.last_row; ++row) {
                    EXPECT_TRUE(pty.cell(row, column).reverse) << rows << " rows, row " << row << ", column " << column;
                }
                // Row 1 is the menu's top border, drawn in the first bar's reverse video.
                for (const int beside : {bar.entry_row - 1, bar.last_row + 1}) {
                    if (beside == 1) continue;
                    EXPECT_FALSE(pty.cell(beside, column).reverse) << rows << " rows, entry on row " << bar.entry_row
                                                                   << ", row " << beside << ", column " << column;
                }
            }
        }
        pty.type("\x1b");
        EXPECT_EQ(pty.wait_exit(), 0);
    }
}

// The top menu in ASCII, rows 1 to 14, whichever entry is highlighted: the
// top border under the title bar (y = 0 to 10, the line the last of its
// rows) and the bottom border under the last entry's bar are their own
// lines, `+` at the corners and tees, not blank.
const Screen ASCII_TOP_MENU_FROM_ROW_1 = {
    "+-----------------------+------------------------------------------------------+",
    "| Files               > |.                                                     |",
    "|                       |.                                                     |",
    "| System              > |.                                                     |",
    "|                       |.                                                     |",
    "| Greeting              |.                                                     |",
    "|                       |.                                                     |",
    "| Calendar              |.                                                     |",
    "|                       |.   Quolex menu shell                                 |",
    "| Date and time         |.                                                     |",
    "|                       |.                                                     |",
    "| Application key       |.     demo drive C:                                   |",
    "|                       |.                                                     |",
    "+-----------------------+.                                                     |",
};

TEST(TerminalTextScreens, InAsciiTheMenusBordersStandUnderEveryEntrysBar) {
    const int entry_rows[] = {2, 4, 6, 8, 10, 12};
    for (const int rows : {25, 24}) {
        const TestDrive drive{TestDrive::Demo{}};
        PtyQuolex pty(80, rows, text_args(drive.folder, "ascii"));
        for (const int entry_row : entry_rows) {
            if (entry_row > 2) pty.type("\x1b[B");
            const auto menu_stands = [&] {
                for (std::size_t row = 0; row < ASCII_TOP_MENU_FROM_ROW_1.size(); ++row) {
                    if (pty.row(static_cast<int>(row) + 1) != ASCII_TOP_MENU_FROM_ROW_1[row]) return false;
                }
                return pty.cell(entry_row, 2).reverse;
            };
            EXPECT_TRUE(pty.read_until(menu_stands)) << rows << " rows, entry on row " << entry_row << "\n"
                                                     << pty.screen();
            EXPECT_FALSE(pty.cell(14, 10).reverse) << rows << " rows, entry on row " << entry_row;
        }
        pty.type("\x1b");
        EXPECT_EQ(pty.wait_exit(), 0);
    }
}

TEST(TerminalTextScreens, ASubMenuWhoseTopBorderLiesBetweenTwoBars) {
    struct Case {
        int rows;
        const Screen* top;
        const Screen* menu;
    };
    for (const Case& c : {Case{25, &TOP_MENU_25, &SYSTEM_MENU_25}, Case{24, &TOP_MENU_24, &SYSTEM_MENU_24}}) {
        const TestDrive drive{TestDrive::Demo{}};
        PtyQuolex pty(80, c.rows, text_args(drive.folder));
        pty.read_until([&] { return screen_is(pty, *c.top); });
        pty.type("\x1b[B");
        pty.type("\r");
        pty.read_until([&] { return screen_is(pty, *c.menu); });
        expect_screen(pty, *c.menu, "the System sub-menu");
        for (const int column : {2, 10, 22}) EXPECT_TRUE(pty.cell(5, column).reverse) << "column " << column;
        EXPECT_TRUE(pty.cell(6, 5).reverse) << "its first entry highlighted";
        // With the second entry highlighted the border is the parent bar's last row alone.
        pty.type("\x1b[B");
        EXPECT_TRUE(pty.read_until([&] { return !pty.cell(6, 5).reverse; }));
        EXPECT_EQ(pty.row(5), (*c.menu)[5]) << pty.screen();
        pty.type("\x1b");
        pty.type("\x1b");
        EXPECT_EQ(pty.wait_exit(), 0);
    }
}

TEST(TerminalTextScreens, TheErrorBox) {
    struct Case {
        int rows;
        const Screen* box;
    };
    for (const Case& c : {Case{25, &ERROR_BOX_25}, Case{24, &ERROR_BOX_24}}) {
        const test_support::TempFolder empty{"no-configuration"};
        PtyQuolex pty(80, c.rows, text_args(empty.path()));
        pty.read_until([&] { return screen_is(pty, *c.box); });
        expect_screen(pty, *c.box, "the error box");
        EXPECT_TRUE(pty.cell(7, 35).reverse) << "its title";
        pty.type("\r");
        EXPECT_EQ(pty.wait_exit(), 1);
    }
}

// Ten of twelve entries shown, 17 pixels apart: by their pixels alone the
// seventh (y = 115..125, 5 rows in cell row 14 and 6 in row 15) would stand
// two blank rows below the sixth (row 12); a menu's entries stand one apart.
// At 24 rows the row left out is the blank one at the bottom. Row 0, the
// title with its ticking clock, is left out of the comparison.
const Screen TWELVE_ENTRIES_FROM_ROW_1 = {
    "│                 ││━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━▆",
    "│ Program 01      ││░",
    "│                 ││░",
    "│ Program 02      ││░",
    "│                 ││░",
    "│ Program 03      ││░",
    "│                 ││░",
    "│ Program 04      ││░",
    "│                 ││░",
    "│ Program 05      ││░",
    "│                 ││░",
    "│ Program 06      ││░",
    "│                 ││░",
    "│ Program 07      ││░",
    "│                 ││░",
    "│ Program 08      ││░",
    "│                 ││░",
    "│ Program 09      ││░",
    "│                 ││░",
    "│ Program 10      ││░",
    "│                 ││░",
    "└─────────────────▒▒░",
    " ░░░░░░░░░░░░░░░░░░░",
};

TEST(TerminalTextScreens, AMenusEntriesStandOneBlankRowApart) {
    TestDrive drive(
        "[MSDOS]\n"
        "Program 01=echo 1\nProgram 02=echo 2\nProgram 03=echo 3\nProgram 04=echo 4\n"
        "Program 05=echo 5\nProgram 06=echo 6\nProgram 07=echo 7\nProgram 08=echo 8\n"
        "Program 09=echo 9\nProgram 10=echo 10\nProgram 11=echo 11\nProgram 12=echo 12\n");
    for (const int rows : {25, 24}) {
        PtyQuolex pty(80, rows, text_args(drive.folder));
        const auto shown = [&] {
            for (std::size_t row = 0; row < TWELVE_ENTRIES_FROM_ROW_1.size(); ++row) {
                if (pty.row(static_cast<int>(row) + 1) != TWELVE_ENTRIES_FROM_ROW_1[row]) return false;
            }
            return true;
        };
        pty.read_until(shown);
        for (std::size_t row = 0; row < TWELVE_ENTRIES_FROM_ROW_1.size(); ++row) {
            EXPECT_EQ(pty.row(static_cast<int>(row) + 1), TWELVE_ENTRIES_FROM_ROW_1[row])
                << rows << " rows, row " << row + 1 << "\n"
                << pty.screen();
        }
        pty.type("\x1b");
        EXPECT_EQ(pty.wait_exit(), 0);
    }
}

}  // namespace
}  // namespace terminal_test
