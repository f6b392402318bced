// What a terminal may send that is no key, and modifiers it never lets go,
// as `quolex` on a pseudo-terminal meets them: nothing launches, nothing
// leaves, and a launch waits for a held key without burning the processor.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "frontends/terminal/pty_quolex.h"

namespace terminal_test {
namespace {

using namespace std::chrono_literals;

// The first item launches at once; `c` is the hot key of the second.
const std::string MENU =
    "[MSDOS]\n"
    "&Greeting=echo hello\n"
    "&Calendar=echo calendar\n";

std::vector<std::string> args(const TestDrive& drive, bool once = true) {
    std::vector<std::string> list = {"--display", "terminal", "--terminal-method",
                                     "text",      "--drive",  "c=" + drive.folder.string()};
    if (once) list.insert(list.begin(), "--once");
    return list;
}

bool menu_shown(const PtyQuolex& pty) { return pty.shows("Calendar"); }

// The processor time a process has used so far (none once it is gone).
std::optional<std::chrono::milliseconds> cpu_time(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name (which may hold spaces) in parentheses.
    const std::size_t name_end = text.rfind(')');
    if (name_end == std::string::npos || name_end + 2 > text.size()) return std::nullopt;
    std::istringstream fields(text.substr(name_end + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stol(field);  // utime, stime
    }
    return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

struct Arrival {
    const char* what;
    std::vector<std::string> pieces;  // each a read, 300 ms after the one before
};

std::ostream& operator<<(std::ostream& os, const Arrival& c) { return os << c.what; }

class TerminalNoKey : public ::testing::TestWithParam<Arrival> {};

// Each would launch an item or leave the menu if it were taken as keys.
TEST_P(TerminalNoKey, NeitherLaunchesNorLeaves) {
    TestDrive drive(MENU);
    PtyQuolex pty(80, 25, args(drive), {}, PtyOptions{.silent = true});
    ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); })) << pty.screen();
    for (const std::string& piece : GetParam().pieces) {
        pty.type(piece);
        pty.settle(300ms);
    }
    EXPECT_EQ(pty.wait_exit(500ms), std::nullopt) << "it launched or left";
    EXPECT_TRUE(menu_shown(pty));
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Hostile, TerminalNoKey,
                         ::testing::Values(Arrival{"an X10 mouse click", {"\x1b[M #!", "\x1b[M##!"}},
                                           Arrival{"urxvt mouse clicks", {"\x1b[32;5;3M\x1b[35;5;3M"}},
                                           Arrival{"device attributes cut after the ESC", {"\x1b", "[?62;22c"}},
                                           Arrival{"device attributes cut before the c", {"\x1b[?62", ";22c"}},
                                           Arrival{"a DCS string cut", {"\x1bP1$r", "0m\x1b", "\\"}},
                                           Arrival{"an OSC string cut", {"\x1b]11;rgb:ff", "ff/ffff/ffff\x07"}},
                                           Arrival{"a bracketed paste", {"\x1b[200~c\r\x1b[201~"}}));

TEST(TerminalInputModes, TakingTheTerminalBackTurnsMouseTrackingOffAndPastesBracketed) {
    TestDrive drive(MENU);
    PtyQuolex pty(80, 25, args(drive, false));
    const std::string modes = "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?2004h";
    ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty) && pty.bytes_seen(modes); })) << "at the start";
    pty.take_bytes();
    pty.type("\r");  // echo hello, then the menu again
    ASSERT_TRUE(pty.read_until([&] { return pty.bytes_seen("hello") && pty.bytes_seen(modes); }))
        << "after the program";
    const std::string after = pty.take_bytes();
    EXPECT_LT(after.find("\x1b[?2004l"), after.find("hello")) << "the program got the terminal without them";
    pty.type("\x1a");  // Ctrl-Z, then fg
    ASSERT_TRUE(pty.read_until([&] { return pty.stopped(); }));
    pty.take_bytes();
    pty.continue_program();
    ASSERT_TRUE(pty.read_until([&] { return pty.bytes_seen(modes); })) << "after fg";
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

struct HeldCase {
    const char* what;
    const char* after_enter;  // what the terminal sends once Enter is in
    std::chrono::milliseconds launch_within;
};

std::ostream& operator<<(std::ostream& os, const HeldCase& c) { return os << c.what; }

class TerminalHeldModifier : public ::testing::TestWithParam<HeldCase> {};

// The launch waits for Ctrl and Alt to be let go; a terminal that says Alt
// went down and never says it came up neither holds it for ever nor makes
// it spin meanwhile.
TEST_P(TerminalHeldModifier, ALaunchWaitsWithoutSpinningAndNotForEver) {
    TestDrive drive(MENU);
    PtyQuolex pty(80, 25, args(drive), {}, PtyOptions{.kitty_keyboard = true});
    ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty) && pty.bytes_seen("\x1b[>11u"); })) << pty.screen();
    pty.type("\x1b[57443;3:1u");  // left Alt down
    pty.settle(100ms);
    pty.type("\x1b[13u");  // Enter
    pty.type(GetParam().after_enter);
    const auto entered = std::chrono::steady_clock::now();
    const pid_t pid = pty.program_group();
    const std::optional<std::chrono::milliseconds> before = cpu_time(pid);
    ASSERT_TRUE(before);
    std::chrono::milliseconds used{};
    std::optional<int> status;
    // Its processor time while it waits, looked at until it ends.
    while (!(status = pty.wait_exit(100ms)) && std::chrono::steady_clock::now() - entered < 6s) {
        if (const std::optional<std::chrono::milliseconds> now = cpu_time(pid)) used = *now - *before;
    }
    const auto took = std::chrono::steady_clock::now() - entered;
    EXPECT_EQ(status, 51) << "launched";
    EXPECT_LT(took, GetParam().launch_within);
    // Asleep between its looks at the keyboard, not polling without pause.
    EXPECT_LT(used, 300ms);
}

INSTANTIATE_TEST_SUITE_P(Hostile, TerminalHeldModifier,
                         ::testing::Values(HeldCase{"no release ever", "", 6000ms},
                                           HeldCase{"focus lost", "\x1b[O", 1000ms}));

}  // namespace
}  // namespace terminal_test
