// Whole screens of the text method as a user at an 80 x 25 or 80 x 24
// terminal sees them: the demo's top menu, a sub-menu over it and the error
// box, cell by cell. The rows follow from the pixels: cell row r holds pixel
// rows 8r to 8r + 7, cell column c pixel columns 8c to 8c + 7.
//
// Where windows meet the text stays clean: the top menu's left frame line
// (x = 0) and right one (x = 192, a shadow's pattern beside it) and the
// sub-menu's (x = 21, x = 196) keep their glyph through the highlight bars
// (rows 1 to 3 and 3 to 5); the parent's "Greeting" and "Calendar" under
// the sub-menu and its shadow are gone whole, no fragments of their letters
// left; the entries stand one blank row apart at 25 rows, and at 24 rows the
// row left out is a blank one below the menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/terminal/pty_quolex.h"

namespace terminal_test {
namespace {

using Screen = std::vector<std::string>;

std::vector<std::string> text_args(const std::filesystem::path& drive) {
    return {"--once", "--display", "terminal", "--terminal-method", "text", "--clock", "2027-01-02 10:00:00",
            "--drive", "c=" + drive.string()};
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

const Screen TOP_MENU_25 = {
        "                                     MSDOS                      02-Jan-27 10:00",
        "│                       │▆━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━╣",
        "│ Files               ► │▏                                                     ║",
        "│▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀│▏                                                     ║",
        "│ System              ► │▏                                                     ║",
        "│                       │▏                                                     ║",
        "│ Greeting              │▏                                                     ║",
        "│                       │▏                                                     ║",
        "│ Calendar              │▏                                                     ║",
        "│                       │▏   Quolex menu shell                                 ║",
        "│ Date and time         │▏                                                     ║",
        "│                       │▏                                                     ║",
        "│ Application key       │▏     demo drive C:                                   ║",
        "│                       │▏                                                     ║",
        "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▏                                                     ║",
        "║                        Enter picks, Esc leaves                               ║",
        "║                                                                              ║",
        "║              ━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━              ║",
        "║                                                                              ║",
        "║                                                                              ║",
        "║                                                                              ║",
        "║                                                                              ║",
        "║    ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒    ║",
        "║    ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░    ║",
        "▒══════════════════════════════════════════════════════════════════════════════▒",
};

const Screen TOP_MENU_24 = {
        "                                     MSDOS                      02-Jan-27 10:00",
        "│                       │▆━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━╣",
        "│ Files               ► │▏                                                     ║",
        "│▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀│▏                                                     ║",
        "│ System              ► │▏                                                     ║",
        "│                       │▏                                                     ║",
        "│ Greeting              │▏                                                     ║",
        "│                       │▏                                                     ║",
        "│ Calendar              │▏                                                     ║",
        "│                       │▏   Quolex menu shell                                 ║",
        "│ Date and time         │▏                                                     ║",
        "│                       │▏                                                     ║",
        "│ Application key       │▏     demo drive C:                                   ║",
        "│                       │▏                                                     ║",
        "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▏                                                     ║",
        "║                        Enter picks, Esc leaves                               ║",
        "║                                                                              ║",
        "║              ━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━              ║",
        "║                                                                              ║",
        "║                                                                              ║",
        "║                                                                              ║",
        "║    ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒    ║",
        "║    ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░    ║",
        "▒══════════════════════════════════════════════════════════════════════════════▒",
};

const Screen SUB_MENU_25 = {
        "                                     MSDOS                      02-Jan-27 10:00",
        "│                       ▌▆━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━╣",
        "│ Files               ► ▓▏                                                     ║",
        "│▀│                     ▓▏                                                     ║",
        "│ │  List drive C:      │▏                                                     ║",
        "│ │▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃│▏                                                     ║",
        "│ │  List BIN           │▏                                                     ║",
        "│ │                     │▏                                                     ║",
        "│ │  Disk usage         │▏                                                     ║",
        "│ │                     │▏   Quolex menu shell                                 ║",
        "│ │  Tree             ► │▏                                                     ║",
        "│ │                     │▏                                                     ║",
        "│ ▇▇▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▏     demo drive C:                                   ║",
        "│                       │▏                                                     ║",
        "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▏                                                     ║",
        "║                        Enter picks, Esc leaves                               ║",
        "║                                                                              ║",
        "║              ━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━              ║",
        "║                                                                              ║",
        "║                                                                              ║",
        "║                                                                              ║",
        "║                                                                              ║",
        "║    ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒    ║",
        "║    ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░    ║",
        "▒══════════════════════════════════════════════════════════════════════════════▒",
};

const Screen SUB_MENU_24 = {
        "                                     MSDOS                      02-Jan-27 10:00",
        "│                       ▌▆━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━╣",
        "│ Files               ► ▓▏                                                     ║",
        "│▀│                     ▓▏                                                     ║",
        "│ │  List drive C:      │▏                                                     ║",
        "│ │▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃▃│▏                                                     ║",
        "│ │  List BIN           │▏                                                     ║",
        "│ │                     │▏                                                     ║",
        "│ │  Disk usage         │▏                                                     ║",
        "│ │                     │▏   Quolex menu shell                                 ║",
        "│ │  Tree             ► │▏                                                     ║",
        "│ │                     │▏                                                     ║",
        "│ ▇▇▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▏     demo drive C:                                   ║",
        "│                       │▏                                                     ║",
        "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▏                                                     ║",
        "║                        Enter picks, Esc leaves                               ║",
        "║                                                                              ║",
        "║              ━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━              ║",
        "║                                                                              ║",
        "║                                                                              ║",
        "║                                                                              ║",
        "║    ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒    ║",
        "║    ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░    ║",
        "▒══════════════════════════════════════════════════════════════════════════════▒",
};

const Screen ERROR_BOX_25 = {
        "",
        "",
        "",
        "",
        "",
        "",
        "             ━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━",
        "            │                      Error!                          ░",
        "            │╋━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━╋▒",
        "            ││ Unable to find file QUOLEX.INI on drives           ┃▒",
        "            ││                                                    ┃▒",
        "            ││                                                    ┃▒",
        "            ││ ac                                                 ┃▒",
        "            ││                                                    ┃▒",
        "            ││                                              ▆▆▆▆▒ ┃▒",
        "            ││                                              ▏Ok ▊ ┃▒",
        "            ││                                              ▏   ▊ ┃▒",
        "            ││                                                    ┃▒",
        "             ▆▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒░",
        "",
        "",
        "",
        "",
        "",
        "",
};

const Screen ERROR_BOX_24 = {
        "",
        "",
        "",
        "",
        "",
        "",
        "             ━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━",
        "            │                      Error!                          ░",
        "            │╋━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━╋▒",
        "            ││ Unable to find file QUOLEX.INI on drives           ┃▒",
        "            ││                                                    ┃▒",
        "            ││                                                    ┃▒",
        "            ││ ac                                                 ┃▒",
        "            ││                                                    ┃▒",
        "            ││                                              ▆▆▆▆▒ ┃▒",
        "            ││                                              ▏Ok ▊ ┃▒",
        "            ││                                              ▏   ▊ ┃▒",
        "            ││                                                    ┃▒",
        "             ▆▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒░",
        "",
        "",
        "",
        "",
        "",
};

struct ScreenCase {
    int rows;
    const Screen* top;
    const Screen* sub;
};

TEST(TerminalTextScreens, TheDemosTopMenuAndASubMenuOverIt) {
    for (const ScreenCase& c : {ScreenCase{25, &TOP_MENU_25, &SUB_MENU_25}, ScreenCase{24, &TOP_MENU_24, &SUB_MENU_24}}) {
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

}  // namespace
}  // namespace terminal_test
