/*
 * Feeds whole configuration files as strings to the checker and compares what it reports.
 * collect_findings returns the findings as records, whose line, column, severity and order must
 * match before their text is searched for a fragment; check_configuration returns the printed
 * lines, the summary and an error flag. FakeEnvironment answers for folders and programs, so no
 * real disk is needed. The tests cover many small files, a very long chain of sub-menus, and the
 * shortening of a long run of like findings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/check/check_environment.h"
#include "launcher/check/config_check.h"
#include "launcher/check/findings.h"

namespace launcher {
namespace {

using config::Severity;

// Drive C: with C:\ and C:\BIN, A: without a disk, nothing else mapped;
// the programs LS and CAL.
class FakeEnvironment : public CheckEnvironment {
public:
    // A ':' as second character makes the first one the drive; without it the directory is on C:.
    // The drive is judged before the path, so "A:" is unusable and "Q:\" is not mapped, whatever
    // follows. On C: the rest must be empty, "\" or "\BIN" to the letter: "C:\NOPE" leaves "\NOPE"
    // and is missing, as is "~/palmtop", which has no drive.
    FolderState folder_state(const std::string& directory) const override {
        const char drive = directory.size() >= 2 && directory[1] == ':' ? directory[0] : 'C';
        if (drive == 'A') return FolderState::drive_unusable;
        if (drive != 'C') return FolderState::drive_not_mapped;
        const std::string path = directory.size() >= 2 && directory[1] == ':' ? directory.substr(2) : directory;
        return path.empty() || path == "\\" || path == "\\BIN" ? FolderState::present : FolderState::missing;
    }
    // Compares with upper-case names, so the ls of a test file is found only because the checker
    // asks for "LS". The second argument plays no part.
    bool program_found(const std::string& word, const std::string&) const override {
        return word == "LS" || word == "CAL";
    }
};

// Lines and columns count from 1. Only the fragment is searched for, so the rest of a message can
// change without touching the cases.
struct Expected {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    Severity severity = Severity::warning;
    std::string fragment;  // a part of the message, or of its note
};

// The bytes are a std::string so that they can hold a NUL. The expected findings stand in the
// order they are reported, and an empty list means none at all.
struct CheckCase {
    const char* name;
    std::string bytes;
    std::vector<Expected> expected;
};

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;

// Turns a finding's place and severity into comparable text such as "3:1 error", which also reads
// well when two lists differ.
std::string place_text(std::uint32_t line, std::uint32_t column, Severity severity) {
    return std::to_string(line) + ":" + std::to_string(column) + (severity == E ? " error" : " warning");
}

std::string describe(const config::Diagnostics& found) {
    std::string out;
    for (const config::Diagnostic& d : found) out += config::format_diagnostic("F", d);
    return out;
}

TEST(ConfigCheck, EachFindingAtItsPlace) {
    const std::string menu = "[MSDOS]\nA=ls\n";
    // Columns count bytes. In "A=ls | C:\NOPE" the folder starts at 8, after the blank behind the
    // separator. In the line with three UTF-8 characters the first takes two bytes, so the second
    // is at 9, not 8. The limit case has 5 + 125 = 130 characters: 119 make the line, and the 11
    // left over are reported from column 120. The NUL case gives the length 9 because a string
    // built from the literal alone would stop at the NUL.
    const std::vector<CheckCase> cases = {
        {"a clean file", "[Options]\nseparator=|\nRemember=1\n" + menu + "&Cal=cal|C:\\BIN|1\n", {}},
        {"missing sub-menu", "[MSDOS]\nA=ls\n&Tools=*\n", {{3, 1, E, "has no section [&Tools]"}}},
        {"missing sub-menu, a header without &",
         "[MSDOS]\nA=ls\n&Tools=*\n[Tools]\nx=ls\n",
         {{3, 1, E, "[Tools] differs only by \"&\""}}},
        {"missing sub-menu, a header in another case",
         "[MSDOS]\n&Tools=*\n[&TOOLS]\nx=ls\n",
         {{2, 1, E, "differs only by case"}}},
        {"missing sub-menu, a header without entries",
         "[MSDOS]\n&Tools=*\n[&Tools]\njust a key\n",
         {{2, 1, E, "here has no entries"}}},
        {"a sub-menu loop closed on line 5", "[MSDOS]\n&Sub=*\n[&Sub]\nx=ls\n&Sub=*\n", {{5, 1, E, "a loop"}}},
        {"no menu section at all", "[Options]\nseparator=|\n", {{1, 1, E, "no menu section found for MSDOS"}}},
        {"last line without a line end", "[MSDOS]\nA=ls\nB=ls", {{3, 1, W, "no line end"}}},
        {"a line past the limit",
         "[MSDOS]\nA=ls\nB=ls " + std::string(125, 'x') + "\n",
         {{3, 120, W, "the rest is read as a line without \"=\", \"xxxxxxxxxxx\""}, {3, 120, W, "makes no entry"}}},
        {"Ctrl-Z inside a line", menu + "B=ls\x1a\nC=ls\n", {{3, 5, W, "Ctrl-Z ends the file"}}},
        {"NUL inside a line", menu + std::string("B=ls\0 -l\n", 9), {{3, 5, W, "\" -l\" after it is not read"}}},
        {"a lone CR",
         "[MSDOS]\r\nA=ls\rB=ls\r\n",
         {{2, 3, W, "command \"LSB=LS\""}, {2, 5, W, "carriage return without a line feed"}}},
        {"a second section of one name", menu + "[MSDOS]\nB=ls\n", {{3, 1, W, "the one on line 1 is used"}}},
        {"a second entry of one text", menu + "A=ls -l\n", {{3, 1, W, "a second entry \"A\" in [MSDOS]"}}},
        {"two hot keys alike", "[MSDOS]\n&Apple=ls\n&avocado=ls\n", {{3, 1, W, "the key picks \"&Apple\" on line 2"}}},
        {"[options] in another case", "[options]\nseparator=|\n" + menu, {{1, 1, W, "reads [Options], case included"}}},
        {"[msdos] in another case",
         "[msdos]\nA=ls\n",
         {{1, 1, W, "is not the [MSDOS] of plain DOS"}, {1, 1, E, "section [msdos] differs only by case"}}},
        {"an option key in another case",
         "[Options]\nSeparator=|\n" + menu,
         {{2, 1, W, "the program reads \"separator\""}}},
        {"an unknown option", "[Options]\nColour=1\n" + menu, {{2, 1, W, "unknown option \"Colour\""}}},
        {"unknown option values",
         "[Options]\nDosAlarms=yes\nRemember=on\n" + menu,
         {{2, 11, W, "reads as 0 (off)"}, {3, 10, W, "of Remember: it reads as 0"}}},
        {"an empty separator", "[Options]\nseparator=\n" + menu, {{2, 11, W, "cut into fields at every space"}}},
        {"an entry text too wide", "[MSDOS]\n&" + std::string(59, 'w') + "=ls\n", {{2, 1, W, "59 characters wide"}}},
        {"a command found nowhere", "[MSDOS]\nA=nothere -x\n", {{2, 3, W, "\"NOTHERE\" of entry \"A\""}}},
        {"a working folder that is not there",
         "[Options]\nseparator=|\n[MSDOS]\nA=ls | C:\\NOPE\n",
         {{4, 8, W, "working folder \"C:\\NOPE\""}}},
        {"a drive that is not mapped", "[Options]\nseparator=|\n[MSDOS]\nA=ls|Q:\\\n", {{4, 6, W, "drive Q: of"}}},
        {"a drive without a disk", "[Options]\nseparator=|\n[MSDOS]\nA=ls|A:\n", {{4, 6, W, "has no disk"}}},
        {"a display option that means nothing",
         "[Options]\nseparator=|\n[MSDOS]\nA=ls|C:\\|7\n",
         {{4, 10, W, "\"7\" of entry \"A\": it acts as 0"}}},
        {"the SysMgr command",
         "[Options]\nseparator=|\nSysMgr=gone|C:\\\n" + menu,
         {{3, 8, W, "\"GONE\" of the SysMgr option"}}},
        {"UTF-8 where code page 437 was meant",
         "[MSDOS]\nCaf\xc3\xa9=ls\n",
         {{2, 4, W, "shows code page 437: \"\xe2\x94\x9c\xe2\x8c\x90\""}}},
        {"UTF-8 with a code page 437 byte for it",
         "[MSDOS]\nCaf\xc3\xa9=ls\n",
         {{2, 4, W, "the byte 0x82: convert the whole file with iconv -f UTF-8 -t CP437"}}},
        {"every UTF-8 character of a line",
         "[MSDOS]\nCaf\xc3\xa9 cr\xc3\xa8me \xe2\x82\xac=ls\n",
         {{2, 4, W, "byte 0x82"}, {2, 9, W, "byte 0x8A"}, {2, 14, W, "has no \"\xe2\x82\xac\""}}},
        {"a line without = in a menu", menu + "just words\n", {{3, 1, W, "makes no entry"}}},
        {"entries above the first header", "A=ls\n[MSDOS]\nB=ls\n", {{1, 1, W, "join [MSDOS]"}}},
        {"a header without ]", menu + "[Tools\nB=ls\n", {{3, 1, W, "the rest of the file is not read"}}},
        {"a mode section in another case", menu + "[sysmgr]\nx=ls\n", {{3, 1, W, "of the System Manager"}}},
        {"a \"|\" without separator=|",
         menu + "&Kernel=ls -l|C:\\|1\n",
         {{3, 14, W,
           "0x9C (\"\xc2\xa3\" in code page 437), as [Options] gives none, so all of \"ls -l|C:\\|1\" is "
           "the command, and its folder and display option are never read\nwrite separator=| in [Options]"}}},
        {"a \"|\" with another separator",
         "[Options]\nseparator=!\n" + menu + "B=ls -l|C:\\\n",
         {{5, 8, W, "[Options] gives the separator \"!\""}}},
        {"the SysMgr command with a \"|\"",
         "[Options]\nSysMgr=ls -l|C:\\\n" + menu,
         {{2, 13, W, "\"|\" in the SysMgr option separates nothing"}}},
        {"a section no menu opens", menu + "[Tools]\nx=nothere\n", {{3, 1, W, "[Tools] is opened by no menu"}}},
        {"a section no menu opens, and how to open it",
         menu + "[&Games]\nx=ls\n",
         {{3, 1, W, "the entry \"&Games=*\", or start the menu there (quolex -- c '&Games')"}}},
        {"a section reached through a sub-menu only", "[MSDOS]\n&A=*\n[&A]\n&B=*\n[&B]\nx=ls\n", {}},
        {"variables in a command",
         "[Options]\nseparator=|\n[MSDOS]\nA=ls ~ $HOME ${XDG_DATA_HOME}/x a~b $ 5$|C:\\\n",
         {{4, 6, W, "\"~\" in the command of entry \"A\" is passed as it stands"},
          {4, 8, W, "\"$HOME\" in the command"},
          {4, 14, W, "\"${XDG_DATA_HOME}\" in the command"}}},
        {"variables in a working folder",
         "[Options]\nseparator=|\n[MSDOS]\nA=ls|~/palmtop\nB=ls|$HOME\n",
         {{4, 6, W, "working folder \"~/palmtop\" of entry \"A\" does not exist"},
          {4, 6, W, "\"~\" in the working folder of entry \"A\" is not expanded"},
          {5, 6, W, "working folder \"$HOME\""},
          {5, 6, W, "\"$HOME\" in the working folder"}}},
    };
    FakeEnvironment environment;
    CheckSettings settings;
    settings.environment = &environment;
    for (const CheckCase& c : cases) {
        const config::Diagnostics found = collect_findings(c.bytes, settings);
        std::vector<std::string> got;
        std::vector<std::string> wanted;
        for (const config::Diagnostic& d : found) got.push_back(place_text(d.place.line, d.place.column, d.severity));
        for (const Expected& e : c.expected) wanted.push_back(place_text(e.line, e.column, e.severity));
        // The whole lists are compared, so a finding too many, one missing or a swapped order
        // fails here. The test has to stop at this point: the loop below uses the index of found
        // for c.expected, which is in range only when both have the same length.
        ASSERT_EQ(got, wanted) << c.name << "\n" << describe(found);
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Message and hint are joined by a line feed, so a fragment may run across both, as in
            // the "|" case that ends with "write separator=|".
            const std::string text = found[i].message + "\n" + found[i].hint;
            EXPECT_NE(text.find(c.expected[i].fragment), std::string::npos) << c.name << "\n" << text;
        }
        const bool errors =
            std::any_of(c.expected.begin(), c.expected.end(), [](const Expected& e) { return e.severity == E; });
        EXPECT_EQ(config::has_errors(found), errors) << c.name;
    }
}

// [MSDOS] opens [S0], each [Sk] opens [Sk+1], and the last one opens
// `last_opens`: as deep as a file of half a megabyte allows.
std::string chain_of_sections(int depth, const std::string& last_opens) {
    // For depth 2 the text is [MSDOS] S0=*, [S0] S1=*, [S1] S2=* and then [S2] with last_opens.
    // The loop writes a section for each k below depth, and the return adds section number depth
    // itself.
    std::string text = "[MSDOS]\nS0=*\n";
    for (int k = 0; k < depth; ++k) text += "[S" + std::to_string(k) + "]\nS" + std::to_string(k + 1) + "=*\n";
    return text + "[S" + std::to_string(depth) + "]\n" + last_opens + "\n";
}

// A walk that called itself for each sub-menu would be over 20000 calls deep here. A loop through
// the whole chain still has to give one finding, at the entry that closes it.
TEST(ConfigCheck, AChainOfTwentyThousandSubMenusIsWalkedToItsEnd) {
    constexpr int DEPTH = 20000;
    // Line of the last section's entry: two lines for [MSDOS], two for each link.
    constexpr std::uint32_t LAST_LINE = 2 + 2 * DEPTH + 2;
    struct ChainCase {
        const char* name;
        std::string last_opens;
        std::vector<Expected> expected;
    };
    const std::vector<ChainCase> cases = {
        {"a command at the end", "x=ls", {}},
        {"a loop back to the first", "S0=*", {{LAST_LINE, 1, E, "opens [S0] inside itself: a loop"}}},
        {"a missing one at the end", "Gone=*", {{LAST_LINE, 1, E, "has no section [Gone]"}}},
    };
    FakeEnvironment environment;
    CheckSettings settings;
    settings.environment = &environment;
    for (const ChainCase& c : cases) {
        const config::Diagnostics found = collect_findings(chain_of_sections(DEPTH, c.last_opens), settings);
        ASSERT_EQ(found.size(), c.expected.size()) << c.name << "\n" << describe(found);
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(place_text(found[i].place.line, found[i].place.column, found[i].severity),
                      place_text(c.expected[i].line, c.expected[i].column, c.expected[i].severity))
                << c.name;
            EXPECT_NE(found[i].message.find(c.expected[i].fragment), std::string::npos) << c.name << "\n"
                                                                                        << found[i].message;
        }
    }
}

// Splits at line feeds and keeps a last line without one. "a\n\nb\n" gives "a", "" and "b": the
// final line feed adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        // Without a line feed end is npos, and substr cuts the huge count down to the rest.
        lines.push_back(text.substr(at, end - at));
        // npos + 1 would wrap to 0 and start over from the first line, hence the size instead.
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST(ConfigCheck, FindingsOfOneKindPastAThousandAreCountedOnOneLine) {
    // 1500 sub-menus without a section (lines 2 to 1501), and two other
    // findings of kinds of their own after them.
    std::string text = "[MSDOS]\n";
    // Mk is on line k + 2, so M0 is on 2 and M1499 on 1501.
    for (int k = 0; k < 1500; ++k) text += "M" + std::to_string(k) + "=*\n";
    text += "A=nothere\nA=ls\n";
    FakeEnvironment environment;
    CheckSettings settings;
    settings.environment = &environment;
    const CheckOutcome outcome = check_configuration("F", text, settings);
    // 1000 findings in full, one line for the other 500 and two findings of two lines each make
    // 1005.
    const std::vector<std::string> lines = lines_of(outcome.findings);
    // The last two come with a note line each.
    ASSERT_EQ(lines.size(), 1005u) << outcome.findings.substr(0, 2000);
    EXPECT_EQ(lines[0],
              "F:2:1: error: sub-menu \"M0\" has no section [M0] (the program shows \"No Sub Menu found for item\")");
    EXPECT_EQ(
        lines[999],
        "F:1001:1: error: sub-menu \"M999\" has no section [M999] (the program shows \"No Sub Menu found for item\")");
    EXPECT_EQ(lines[1000], "F:1002:1: error: and 500 more like the one on line 1001, up to line 1501");
    // rfind with position 0 tests only the start of the line. Indexes 1002 and 1004 hold the
    // notes.
    EXPECT_EQ(lines[1001].rfind("F:1502:3: warning: command \"NOTHERE\"", 0), 0u) << lines[1001];
    EXPECT_EQ(lines[1003].rfind("F:1503:1: warning: a second entry \"A\"", 0), 0u) << lines[1003];
    // The summary counts every one.
    EXPECT_EQ(outcome.summary, "F: 1500 errors, 2 warnings\n");
    EXPECT_TRUE(outcome.errors);
}

}  // namespace
}  // namespace launcher
