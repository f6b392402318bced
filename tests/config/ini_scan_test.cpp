/*
 * Holds scan_ini() to the behaviour of the real reader. Both results are brought into the same
 * text form and compared, first for hand-picked files and then for 200 generated ones. The
 * remaining tests cover what the scan adds to that: events for places where the reader takes the
 * bytes otherwise than written, and the line and column of each entry.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "config/check/ini_scan.h"
#include "config/ini_file.h"
#include "config_test_machine.h"
#include "ini_dump.h"

namespace config {
namespace {

std::string angle(const std::string& text) { return "<" + text + ">"; }

// The scan's sections in the form of dump_contents.
std::string dump_scan(const IniScan& scan) {
    std::string out;
    for (const ScannedSection& section : scan.sections) {
        if (!out.empty()) out += "\n";
        out += "[" + angle(section.name) + "]";
        // An entry without a value is written without "=", so that "k" and "k=" do not look alike
        // in a comparison.
        for (const ScannedEntry& entry : section.entries) {
            out += " " + angle(entry.key());
            if (entry.has_value()) out += "=" + angle(entry.value());
        }
    }
    return out;
}

class IniScanTest : public ConfigTest {
protected:
    std::string loaded(const std::string& bytes) {
        // The same file is overwritten for each input, but the reader is new each time, since one
        // that has reached the end would only give an empty list. The text is built before the
        // reader and its contents are destroyed.
        std::string path = write_c_file("TEST.INI", bytes);
        IniFile file(path.c_str(), CASE_KEEP);
        return dump_contents(file.load());
    }
};

// Bytes that the reader treats specially, mixed with ordinary text.
std::string random_file(std::mt19937& random) {
    // The NUL piece is built from a count, because the literal "\0" would turn into an empty
    // std::string.
    static const std::string pieces[] = {
        "[",    "]", "=", ";",   " ",     "\t",  "\r",   "\n", "\r\n", std::string(1, '\0'),
        "\x1a", "&", "a", "Key", "[Sec]", "x=y", "\xe9", "*"};
    std::string bytes;
    const int count = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < count; ++i) {
        const int pick = std::uniform_int_distribution<int>(0, 20)(random);
        if (pick == 20) {
            // The run is 100 to 260 characters long, around and beyond the 119 that one line may
            // hold. At 260 a line splits twice, into 119, 119 and 22.
            bytes += std::string(std::uniform_int_distribution<std::size_t>(100, 260)(random), 'L');
        } else {
            // There are 18 pieces for picks 0 to 19, so 18 and 19 wrap round to "[" and "]", which
            // come up twice as often as the others.
            bytes += pieces[static_cast<std::size_t>(pick) % std::size(pieces)];
        }
    }
    return bytes;
}

TEST_F(IniScanTest, TheScanFindsTheSectionsAndEntriesTheReaderLoads) {
    // "k=" with 148 v's makes 150 characters, 31 more than a line holds, while the 119 x's just
    // fit. The file with a NUL needs its length of 12 spelled out, or the std::string would end
    // after "k=a".
    const std::vector<std::string> files = {
        "",
        "[A]\nk=v\n",
        "x=1\nbare\n[A]\ny=2\n",
        "[A]\nk\n[B\nj\n[C]\nm\n",
        "[A]\nk=" + std::string(148, 'v') + "\n",
        "[A]\n" + std::string(119, 'x') + "\nk\n",
        "[A]\r\nk=a\rb\r\n",
        "[A]\nk\nj=v\x1a\n",
        std::string("[A]\nk=a\0b\nj\n", 12),
        "[A]\nk\nj=v",
    };
    for (const std::string& file : files) EXPECT_EQ(dump_scan(scan_ini(file)), loaded(file)) << file;

    // The fixed seed makes a failing case number repeatable with the same standard library. ASSERT
    // stops at the first mismatch, so the message shows one file and not a long series.
    std::mt19937 random(20261222);
    for (int i = 0; i < 200; ++i) {
        const std::string file = random_file(random);
        ASSERT_EQ(dump_scan(scan_ini(file)), loaded(file)) << "case " << i;
    }
}

struct EventCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> events;  // "LINE:COLUMN KIND <text>"
};

// The switch has no default, so that a compiler can warn when a new kind is not handled here.
const char* kind_name(ScanEventKind kind) {
    switch (kind) {
        case ScanEventKind::lone_carriage_return: return "cr";
        case ScanEventKind::ctrl_z: return "ctrl-z";
        case ScanEventKind::nul_byte: return "nul";
        case ScanEventKind::line_split: return "split";
        case ScanEventKind::last_line_unended: return "unended";
        case ScanEventKind::bad_header: return "bad-header";
    }
    return "?";
}

TEST(IniScanEvents, WhereTheReaderTakesTheFileOtherwiseThanWritten) {
    const std::string long_value(130, 'c');
    // Columns count from 1. The long line has 2 + 130 = 132 characters: 119 stay in the first
    // part, the split is reported at column 120, and its text is the remaining 13. The text means
    // different things by kind: for a NUL it is the part cut off, for Ctrl-Z the line in front of
    // it.
    const std::vector<EventCase> cases = {
        {"clean CR LF file", "[A]\r\nk=v\r\n", {}},
        {"last line unended", "[A]\nk=v\nlast", {"3:1 unended <last>"}},
        {"unended whitespace is nothing lost", "[A]\nk=v\n  ", {}},
        {"long line split after 119 characters",
         "[A]\nk=" + long_value + "\n",
         {"2:120 split <" + std::string(13, 'c') + ">"}},
        {"CRs do not count towards the limit", "[A]\r\nk=" + std::string(117, 'c') + "\r\n", {}},
        {"a line of exactly 119 characters is whole", "[A]\n" + std::string(119, 'x') + "\n", {}},
        {"Ctrl-Z in a line", "[A]\nk=v\x1a\nj=w\n", {"2:4 ctrl-z <k=v>"}},
        {"Ctrl-Z at the very end is the DOS end mark", "[A]\nk=v\n\x1a", {}},
        {"NUL cuts the line", std::string("[A]\nk=v\0rest\n", 13), {"2:4 nul <rest>"}},
        {"lone CR", "[A]\rk=v\n", {"1:4 cr <>"}},
        {"header without ]", "[A]\nk\n[B\nj\n", {"3:1 bad-header <[B>"}},
    };
    for (const EventCase& c : cases) {
        const IniScan scan = scan_ini(c.bytes);
        std::vector<std::string> got;
        for (const ScanEvent& event : scan.events) {
            got.push_back(std::to_string(event.place.line) + ":" + std::to_string(event.place.column) + " " +
                          kind_name(event.kind) + " <" + event.text + ">");
        }
        EXPECT_EQ(got, c.events) << c.name;
    }
}

TEST(IniScanPlaces, EntriesKnowTheirLinesAndColumns) {
    const IniScan scan = scan_ini("; c\n[A]\n  key = value\n\n[B]\r\nx=1\r\n");
    ASSERT_EQ(scan.sections.size(), 2u);
    EXPECT_EQ(scan.sections[0].header->place.line, 2u);
    const ScannedEntry& entry = scan.sections[0].entries.at(0);
    EXPECT_EQ(entry.line->place.line, 3u);
    EXPECT_EQ(entry.line->place_of(entry.line->parsed.name_begin).column, 3u);
    EXPECT_EQ(entry.line->place_of(entry.line->parsed.value_begin).column, 9u);
    EXPECT_EQ(scan.sections[1].entries.at(0).line->place.line, 6u);
}

}  // namespace
}  // namespace config
