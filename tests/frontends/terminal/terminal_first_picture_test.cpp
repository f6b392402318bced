// The terminal's first picture under the automatic method, its colours, and
// what it sends while nothing changes: `quolex` on a pseudo-terminal whose
// answers the test gives (or withholds) itself.

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "frontends/terminal/pty_quolex.h"

namespace terminal_test {
namespace {

using namespace std::chrono_literals;

const std::string MENU = "[MSDOS]\n&Files=ls\n&System=uname\n&Greeting=echo hello\n";

// The items from y = 13, 17 pixels apart, text from x = 21: "Greeting" on cell row 6.
bool menu_shown(const PtyQuolex& pty) { return pty.row(6).find("Greeting") != std::string::npos; }

std::vector<std::string> auto_args(const TestDrive& drive, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {
        "--once", "--display", "terminal", "--clock", "2027-01-02 10:00:00", "--drive", "c=" + drive.folder.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}


// The parameters of every SGR sequence (CSI ... m) in `bytes`.
std::set<std::string> sgr_parameters(const std::string& bytes) {
    std::set<std::string> found;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 2)) {
        std::size_t end = at + 2;
        while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) ++end;
        if (end >= bytes.size() || bytes[end] != 'm') continue;
        const std::string list = bytes.substr(at + 2, end - at - 2);
        std::size_t start = 0;
        for (;;) {
            const std::size_t semicolon = list.find(';', start);
            found.insert(list.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
            if (semicolon == std::string::npos) break;
            start = semicolon + 1;
        }
    }
    return found;
}

TEST(TerminalFirstPicture, ALateSixelAnswerRepaintsTheTextFrameAsAnImageOnce) {
    TestDrive drive(MENU);
    PtyQuolex pty(80, 25, auto_args(drive), {}, PtyOptions{.silent = true, .width_px = 1280, .height_px = 800});
    // Nothing answered yet: the menu stands as text, the queries went with it.
    ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); })) << pty.screen();
    EXPECT_TRUE(pty.bytes_seen("\x1b[c")) << "the device attributes query";
    EXPECT_FALSE(pty.bytes_seen("\x1bP")) << "no image before the answer";
    pty.take_bytes();
    pty.type("\x1b[?2;0;2000;2000S\x1b[?62;4;22c");
    ASSERT_TRUE(pty.read_until([&] { return !sixel_size(pty.take_bytes_peek()).empty(); })) << pty.screen();
    EXPECT_EQ(sixel_size(pty.take_bytes_peek()), "1280;400");
    pty.settle();
    const std::string after = pty.take_bytes();
    const std::size_t first = after.find("\x1bP0;1;0q");
    EXPECT_EQ(after.find("\x1bP0;1;0q", first + 1), std::string::npos) << "painted once";
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

TEST(TerminalFirstPicture, ATerminalThatNeverAnswersKeepsText) {
    TestDrive drive(MENU);
    PtyQuolex pty(80, 25, auto_args(drive), {}, PtyOptions{.silent = true, .width_px = 1280, .height_px = 800});
    ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); })) << pty.screen();
    pty.settle(500ms);
    EXPECT_FALSE(pty.bytes_seen("\x1bP"));
    EXPECT_TRUE(menu_shown(pty));
    pty.type("\x1b[B");
    ASSERT_TRUE(pty.read_until([&] { return pty.cell(4, 3).reverse; })) << pty.screen();
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

// 480 x 312 pixels (xterm -ti vt340 at 80 x 24) hold the screen only at 3/4:
// auto keeps the sharper text; sixel by name still draws, scaled down.
TEST(TerminalFirstPicture, BelowAWholeScaleAutoKeepsTextAndANamedSixelScales) {
    TestDrive drive(MENU);
    {
        PtyQuolex pty(80, 24, auto_args(drive), {}, PtyOptions{.silent = true, .width_px = 480, .height_px = 312});
        ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); })) << pty.screen();
        pty.type("\x1b[?62;4;22c");
        pty.settle(400ms);
        EXPECT_FALSE(pty.bytes_seen("\x1bP0;1;0q"));
        EXPECT_TRUE(menu_shown(pty)) << pty.screen();
        pty.type("\x1b");
        EXPECT_EQ(pty.wait_exit(), 0);
    }
    PtyQuolex pty(80, 24, auto_args(drive, {"--terminal-method", "sixel"}), {},
                  PtyOptions{.width_px = 480, .height_px = 312});
    ASSERT_TRUE(pty.read_until([&] { return !sixel_size(pty.take_bytes_peek()).empty(); }));
    EXPECT_EQ(sixel_size(pty.take_bytes_peek()), "480;150");
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

// Braille wants 320 x 50 cells; at half size (160 x 25) the highlighted
// entry and the title's text are lost, so it is not drawn there.
TEST(TerminalFirstPicture, ACellMethodDrawsOnlyAtFullSizeAndElseOffersText) {
    TestDrive drive(MENU);
    PtyQuolex pty(160, 25, auto_args(drive, {"--terminal-method", "braille"}));
    ASSERT_TRUE(pty.read_until([&] { return pty.shows("320 x 50 characters for braille"); })) << pty.screen();
    EXPECT_TRUE(pty.shows("--terminal-method text")) << pty.screen();
    pty.resize(320, 50);
    ASSERT_TRUE(pty.read_until([&] { return !pty.shows("characters for braille"); })) << pty.screen();
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

TEST(TerminalColours, TheDefaultFrameSetsNoColourAndAPalettePaintsItsOwn) {
    TestDrive drive(MENU);
    {
        PtyQuolex pty(80, 25, auto_args(drive, {"--terminal-method", "text"}));
        ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); })) << pty.screen();
        pty.type("\x1b[B");
        ASSERT_TRUE(pty.read_until([&] { return pty.cell(4, 3).reverse; }));
        pty.settle();
        // Plain, reverse and underline, each on and off: nothing else.
        const std::set<std::string> allowed = {"", "0", "7", "27", "4", "24"};
        for (const std::string& p : sgr_parameters(pty.take_bytes())) EXPECT_TRUE(allowed.count(p)) << "SGR " << p;
        pty.type("\x1b");
        EXPECT_EQ(pty.wait_exit(), 0);
    }
    struct Case {
        const char* colorterm;
        const char* colours;
    };
    for (const Case& c :
         {Case{"truecolor", "\x1b[38;2;255;176;0m\x1b[48;2;26;16;0m"}, Case{"", "\x1b[38;5;214m\x1b[48;5;233m"}}) {
        PtyQuolex pty(80, 25, auto_args(drive, {"--terminal-method", "text", "--palette", "amber"}),
                      {{"COLORTERM", c.colorterm}});
        ASSERT_TRUE(pty.read_until([&] { return menu_shown(pty); })) << pty.screen();
        EXPECT_TRUE(pty.bytes_seen(c.colours)) << c.colorterm;
        pty.type("\x1b");
        EXPECT_EQ(pty.wait_exit(), 0);
    }
}

// While the menu waits, the title bar's clock is drawn again every second;
// with the demo's settings it shows minutes, so for seconds nothing changes
// and nothing is sent.
TEST(TerminalImages, AnIdleSixelScreenSendsNothing) {
    const TestDrive drive{TestDrive::Demo{}};
    PtyQuolex pty(80, 25, auto_args(drive, {"--terminal-method", "sixel"}), {},
                  PtyOptions{.width_px = 1280, .height_px = 800});
    ASSERT_TRUE(pty.read_until([&] { return !sixel_size(pty.take_bytes_peek()).empty(); }));
    pty.settle(200ms);
    pty.take_bytes();
    const auto until = std::chrono::steady_clock::now() + 2500ms;
    pty.read_until([&] { return std::chrono::steady_clock::now() >= until; }, 3000ms);
    EXPECT_EQ(pty.take_bytes(), "") << "2.5 s in the same minute";
    pty.type("\x1b");
    EXPECT_EQ(pty.wait_exit(), 0);
}

}  // namespace
}  // namespace terminal_test
