// Findings about the configuration, for a person at the terminal: made once
// the menu stands, and shown on the terminal's own screen, never over the
// menu.

#include <gtest/gtest.h>

#include <string>

#include "frontends/terminal/pty_quolex.h"

namespace terminal_test {
namespace {

using namespace std::chrono_literals;

// Line 2's command is nowhere.
const std::string WITH_A_FINDING = "[MSDOS]\nAlpha=no-such-command-q\nBeta=echo b\n";
const std::string FINDING = "QUOLEX.INI:2:7: warning: command \"NO-SUCH-COMMAND-Q\" of entry \"Alpha\"";

TEST(TerminalNotices, FindingsFollowTheMenuOnTheTerminalsOwnScreen) {
    TestDrive drive(WITH_A_FINDING);
    PtyQuolex pty(
        80, 25,
        {"--once", "--display", "terminal", "--terminal-method", "text", "--drive", "c=" + drive.folder.string()});
    ASSERT_TRUE(pty.read_until([&] { return pty.alternate_screen() && pty.shows("Alpha"); })) << pty.screen();
    const std::string until_menu = pty.take_bytes();
    EXPECT_EQ(until_menu.find("NO-SUCH-COMMAND-Q"), std::string::npos) << "not before the menu";
    // The person reads the menu: the findings are made, and held.
    pty.settle(300ms);
    EXPECT_FALSE(pty.bytes_seen("NO-SUCH-COMMAND-Q"));
    EXPECT_TRUE(pty.shows("Alpha"));

    pty.type("\x1b");
    ASSERT_TRUE(pty.wait_exit().has_value());
    pty.settle(100ms);
    const std::string after = pty.take_bytes();
    const std::size_t left = after.find("\x1b[?1049l");
    const std::size_t finding = after.find((drive.folder / FINDING).string());
    ASSERT_NE(left, std::string::npos) << after;
    ASSERT_NE(finding, std::string::npos) << after;
    EXPECT_LT(left, finding);
    EXPECT_NE(after.find("0 errors, 1 warning", finding), std::string::npos) << after;
    EXPECT_FALSE(pty.alternate_screen());
}

// Launched at once, before any pause: the findings still come, after the
// menu is gone.
TEST(TerminalNotices, AQuickLaunchStillShowsTheFindings) {
    TestDrive drive(WITH_A_FINDING);
    PtyQuolex pty(
        80, 25,
        {"--once", "--display", "terminal", "--terminal-method", "text", "--drive", "c=" + drive.folder.string()});
    ASSERT_TRUE(pty.read_until([&] { return pty.alternate_screen() && pty.shows("Alpha"); })) << pty.screen();
    pty.take_bytes();
    pty.type("\x1b[B\r");  // Beta
    EXPECT_EQ(pty.wait_exit(), 51);
    pty.settle(100ms);
    EXPECT_FALSE(pty.alternate_screen());
    // The bytes, not the screen: a long folder name wraps the line.
    const std::string after = pty.take_bytes();
    const std::size_t left = after.find("\x1b[?1049l");
    const std::size_t finding = after.find(FINDING);
    ASSERT_NE(finding, std::string::npos) << after;
    EXPECT_LT(left, finding);
}

}  // namespace
}  // namespace terminal_test
