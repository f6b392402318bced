/*
 * Runs a menu item that is a DOS program where no desktop display exists, and follows the session
 * from the menu to the explaining line, back to the menu and out by Esc.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "frontends/terminal/pty_quolex.h"

namespace terminal_test {
namespace {

using namespace std::chrono_literals;

TEST(TerminalDosProgram, WithoutADesktopDisplayTheLineSaysWhatItNeedsAndTheMenuComesBack) {
    TestDrive drive("[MSDOS]\n&Dos=TOOL.COM now\n&Other=echo other\n");
    std::ofstream(drive.folder / "TOOL.COM", std::ios::binary) << "\xB4\x4C\xCD\x21";
    // The options can only add or replace variables, so an inherited display is hidden by setting
    // both to empty.
    PtyQuolex pty(80, 25,
                  {"--display", "terminal", "--terminal-method", "text", "--drive", "c=" + drive.folder.string()},
                  {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    ASSERT_TRUE(pty.read_until([&] { return pty.shows("Other"); })) << pty.screen();
    pty.type("\r");
    // The raw bytes keep the line even if the returning menu has already cleared it from the
    // cells.
    ASSERT_TRUE(pty.read_until([&] {
        return pty.bytes_seen("TOOL.COM is a DOS program: it needs a desktop display ($DISPLAY) for DOSBox");
    })) << pty.take_bytes_peek();
    ASSERT_TRUE(pty.read_until([&] { return pty.alternate_screen() && pty.shows("Other"); })) << pty.screen();
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

}  // namespace
}  // namespace terminal_test
