// What the machine writes to the host's terminal (ECHO, a line echoed with
// ECHO ON, PAUSE, the banner) read as bytes from a pseudo-terminal: code
// page 437 turned into UTF-8, control characters shown as their glyphs,
// and not one byte that a terminal would take as the start of a sequence.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frontends/terminal/pty_quolex.h"
#include "machine/host/utf8.h"

namespace terminal_test {
namespace {

// A title, a clipboard write and a C1 control sequence introducer (9Bh),
// with code page 437's e acute (82h) among them.
const std::string HOSTILE =
    "A\x1b]0;x\aB\x1b]52;c;aGk=\aC\x9b"
    "31mD\x82";
// The same as the console shows it: ESC is a left arrow, 9Bh a cent sign,
// the bell silent.
const std::string SHOWN = "A\u2190]0;xB\u2190]52;c;aGk=C\u00a231mD\u00e9";

struct TextCase {
    const char* name;
    std::string entry;  // the menu's one entry: TEXT=COMMAND
    std::string batch;  // C:\T.BAT
    std::string shown;  // a part of what reaches the terminal
};

// Every character of the bytes, or why they are not text for a terminal.
std::string control_in(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t start = at;
        const char32_t c = machine::next_code_point(bytes, at);
        const bool acts = c == '\r' || c == '\n' || c == '\b' || c == '\t';
        if (c == 0xFFFD || (c < 0x20 && !acts) || (c >= 0x7F && c < 0xA0)) {
            return "U+" + std::to_string(static_cast<std::uint32_t>(c)) + " at byte " + std::to_string(start);
        }
    }
    return "";
}

TEST(MachineTextOnTheTerminal, ControlBytesOfACommandReachTheTerminalAsGlyphs) {
    const std::vector<TextCase> cases = {
        {"ECHO of a command's text", "&Say=echo " + HOSTILE, "", SHOWN},
        {"a line echoed with ECHO ON", "&Run=C:\\T.BAT", "ECHO ON\r\nREM " + HOSTILE + "\r\n", "REM " + SHOWN},
        {"PAUSE after a command of display option 1", "&Wait=rem " + HOSTILE + "|C:\\|1", "",
         "Press any key to continue . . ."},
    };
    for (const TextCase& c : cases) {
        TestDrive drive("[Options]\r\nseparator=|\r\n[MSDOS]\r\n" + c.entry + "\r\n");
        if (!c.batch.empty()) std::ofstream(drive.folder / "T.BAT", std::ios::binary) << c.batch;
        // Headless under the key script: all the terminal gets is the machine's text.
        PtyQuolex pty(
            80, 25, {"--display", "none", "--drive", "c=" + drive.folder.string(), "--keys", "Enter Space Space Esc"});
        const std::optional<int> status = pty.wait_exit();
        pty.settle(std::chrono::milliseconds(100));
        EXPECT_EQ(status, 0) << c.name;
        const std::string bytes = pty.take_bytes();
        EXPECT_NE(bytes.find(c.shown), std::string::npos) << c.name << "\n" << bytes;
        EXPECT_EQ(control_in(bytes), "") << c.name << "\n" << bytes;
        // The closing banner comes through the same way.
        EXPECT_NE(bytes.find("Quolex"), std::string::npos) << c.name << "\n" << bytes;
    }
}

}  // namespace
}  // namespace terminal_test
