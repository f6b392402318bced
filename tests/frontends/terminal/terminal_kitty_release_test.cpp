// Key events of the kitty keyboard protocol never outlive Quolex: the
// releases a terminal sent before it saw the mode popped are read and
// dropped, so the shell's next line starts clean.

#include <gtest/gtest.h>

#include "frontends/terminal/pty_quolex.h"

namespace terminal_test {
namespace {

TEST(TerminalKittyKeys, ReleasesPendingAtTheLastEscNeverReachTheShell) {
    TestDrive drive("[MSDOS]\n&Files=ls\n&System=uname\n&Greeting=echo hello\n");
    // The Esc released (and a last Down pressed and released) while Quolex was leaving.
    const PtyOptions options{.kitty_keyboard = true,
                             .sent_at_pop = "\x1b[27;1:3u\x1b[1;1:1B\x1b[1;1:3B",
                             .read_what_is_left = true};
    PtyQuolex pty(80, 25,
                  {"--once", "--display", "terminal", "--terminal-method", "text", "--drive",
                   "c=" + drive.folder.string()},
                  {}, options);
    ASSERT_TRUE(pty.read_until([&] { return pty.row(6).find("Greeting") != std::string::npos; })) << pty.screen();
    ASSERT_TRUE(pty.read_until([&] { return pty.bytes_seen("\x1b[>11u"); }));
    pty.type("\x1b[1;1:1B\x1b[1;1:3B");  // Down
    ASSERT_TRUE(pty.read_until([&] { return pty.cell(4, 3).reverse; })) << pty.screen();
    pty.type("\x1b[27u");  // Esc pressed
    EXPECT_EQ(pty.wait_exit(), 0);
    EXPECT_TRUE(pty.bytes_seen("\x1b[<u"));
    EXPECT_EQ(pty.left_for_shell(), "");
}

}  // namespace
}  // namespace terminal_test
