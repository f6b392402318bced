// Key events of the kitty keyboard protocol never outlive Quolex: the
// releases a terminal sent before it saw the mode popped are read and
// dropped, so the shell's next line starts clean.

#include <gtest/gtest.h>

#include <csignal>

#include "frontends/terminal/pty_quolex.h"

namespace terminal_test {
namespace {

// Leaving by the last Esc, or by SIGTERM (the signal handler puts the
// terminal back), while the terminal still sends the Esc's release and a
// last Down.
TEST(TerminalKittyKeys, ReleasesPendingAsQuolexLeavesNeverReachTheShell) {
    struct Case {
        const char* way_out;
        bool by_signal;
        int status;
    };
    for (const Case& c : {Case{"Esc", false, 0}, Case{"SIGTERM", true, -1}}) {
        TestDrive drive("[MSDOS]\n&Files=ls\n&System=uname\n&Greeting=echo hello\n");
        const PtyOptions options{.kitty_keyboard = true,
                                 .sent_at_pop = "\x1b[27;1:3u\x1b[1;1:1B\x1b[1;1:3B",
                                 .read_what_is_left = true};
        PtyQuolex pty(
            80, 25,
            {"--once", "--display", "terminal", "--terminal-method", "text", "--drive", "c=" + drive.folder.string()},
            {}, options);
        ASSERT_TRUE(pty.read_until([&] { return pty.row(6).find("Greeting") != std::string::npos; })) << pty.screen();
        ASSERT_TRUE(pty.read_until([&] { return pty.bytes_seen("\x1b[>11u"); })) << c.way_out;
        pty.type("\x1b[1;1:1B\x1b[1;1:3B");  // Down
        ASSERT_TRUE(pty.read_until([&] { return pty.cell(4, 3).reverse; })) << pty.screen();
        if (c.by_signal) {
            pty.signal(SIGTERM);
        } else {
            pty.type("\x1b[27u");  // Esc pressed
        }
        EXPECT_EQ(pty.wait_exit(), c.status) << c.way_out;
        EXPECT_TRUE(pty.bytes_seen("\x1b[<u")) << c.way_out;
        EXPECT_EQ(pty.left_for_shell(), "") << c.way_out;
    }
}

}  // namespace
}  // namespace terminal_test
