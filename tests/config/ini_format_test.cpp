/*
 * Pins down the INI file format by writing small files to the test machine's C: drive, loading
 * them through IniFile and comparing a text dump of the result. In the dump a section is a line
 * starting with its name in [<...>], followed by its entries as <key>=<value>, or as <text> for an
 * entry without an equals sign. Tables cover the format rules, then case folding with section and
 * key filters; separate tests handle overlong lines, noise and entries above the first header.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/ini_file.h"
#include "config/library.h"
#include "config_test_machine.h"
#include "ini_dump.h"

namespace config {
namespace {

class IniFormatTest : public ConfigTest {
protected:
    // Every call overwrites the same TEST.INI and uses a new reader, so no case sees the contents
    // of the one before. The dump is made while the reader still exists and returned as an
    // independent string. Null for section or key means no filter.
    std::string load_text(const std::string& bytes, std::int16_t mode = CASE_KEEP, const char* section = nullptr,
                          const char* key = nullptr) {
        std::string path = write_c_file("TEST.INI", bytes);
        IniFile file(path.c_str(), mode);
        return dump_contents(file.load(section, key));
    }
};

// The file is a std::string and not a C string because some cases contain NUL bytes, which would
// cut a C string short.
struct FormatCase {
    const char* rule;
    std::string file;
    std::string expected;
};

TEST_F(IniFormatTest, EachRuleOfTheFileFormat) {
    // 119 characters is the longest piece the reader takes from a line at a time; anything longer
    // continues as if it were a new line.
    const std::string x119(119, 'x');
    // In the 150-character case the line is "k=" and 148 letters. The first piece of 119 holds
    // "k=" and 117 of them; the other 31 form a second piece with no equals sign, so they become a
    // bare entry. The NUL cases are joined from parts, since a literal converted to std::string
    // would stop at the NUL. A header without its closing bracket stops the whole load, so even a
    // well-formed section after it is missing from the expected text.
    const FormatCase cases[] = {
        {"comments and blank lines", "; top\n\n   \n  ; indented\n[A]\nk=v\n", "[<A>] <k>=<v>"},
        {"leading whitespace", "  \t[A]\n\t key  = value \n", "[<A>] <key>=<value>"},
        {"whitespace after [ dropped, before ] kept", "[ \t A b  ]\nk\n", "[<A b  >] <k>"},
        {"text after ] ignored", "[A] ; x ] y\nk\n", "[<A>] <k>"},
        {"empty name", "[  ]\nk\n", "[<>] <k>"},
        {"first = splits, further = and ; stay", "[A]\nk = a=b ;c= \n", "[<A>] <k>=<a=b ;c=>"},
        {"; inside a key is text", "[A]\na;b\n", "[<A>] <a;b>"},
        {"empty value is one space", "[A]\nk=\nj =  \t \n", "[<A>] <k>=< > <j>=< >"},
        {"bare key loses trailing whitespace only", "[A]\n  just a key \t \n", "[<A>] <just a key>"},
        {"empty key", "[A]\n=v\n = \n", "[<A>] <>=<v> <>=< >"},
        {"entries before the first header join it", "x=1\nbare\n[A]\ny=2\n", "[<A>] <x>=<1> <bare> <y>=<2>"},
        {"entries with no header at all are dropped", "x=1\nbare\n", ""},
        {"two headers in a row", "[A]\n[B]\nk\n", "[<A>]\n[<B>] <k>"},
        {"header at the end", "[A]\nk\n[B]\n", "[<A>] <k>\n[<B>]"},
        {"repeated sections and keys are stored again", "[A]\nk=1\nk=2\n[A]\nk=3\n",
         "[<A>] <k>=<1> <k>=<2>\n[<A>] <k>=<3>"},
        {"header without ] ends the load", "[A]\nk\n[B\nj\n[C]\nm\n", "[<A>] <k>"},
        {"header without ] first", "[B\n[C]\nm\n", ""},
        {"last line without line feed ignored", "[A]\nk\nj=v", "[<A>] <k>"},
        {"header on the unterminated last line ignored", "[A]\nk\n[B]", "[<A>] <k>"},
        {"no line feed at all", "[A]k=v", ""},
        {"150 characters read as 119 and 31", "[A]\nk=" + std::string(148, 'v') + "\n",
         "[<A>] <k>=<" + std::string(117, 'v') + "> <" + std::string(31, 'v') + ">"},
        {"119 characters and a line feed", "[A]\n" + x119 + "\nk\n", "[<A>] <" + x119 + "> <k>"},
        {"carriage returns dropped", "[A]\r\nk=a\rb\r\n", "[<A>] <k>=<ab>"},
        {"Ctrl-Z ends the file", "[A]\nk\n\x1a[B]\nj\n", "[<A>] <k>"},
        {"Ctrl-Z mid-line drops that line", "[A]\nk\nj=v\x1a\n", "[<A>] <k>"},
        {"empty file", "", ""},
        {"only comments and blanks", ";a\n\n ;b\n\t\n", ""},
        {"NUL ends the text of its line", std::string("[A]\nab") + '\0' + "cd=1\nk\n", "[<A>] <ab> <k>"},
        {"NUL at the start of a line", std::string("[A]\n") + '\0' + "=1\nk\n", "[<A>] <k>"},
        {"bytes above 127 and control bytes are text", "[A\x9c]\n\x80\x81=\x01\x02\n",
         "[<A\x9c>] <\x80\x81>=<\x01\x02>"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(load_text(c.file), c.expected);
    }
}

TEST_F(IniFormatTest, LinesOfThousandsOfCharactersAreCutInto119CharacterPieces) {
    std::string file = "[A]\n" + std::string(5000, 'x') + "\nlast\n";
    IniFile reader(write_c_file("LONG.INI", file).c_str(), CASE_KEEP);
    // The section is looked up on a new reader, with no call to load before it.
    Object& entries = reader.find_section("A");
    ASSERT_EQ(entries.class_id(), LIST_CLASS);
    const auto& list = static_cast<const List&>(entries);
    // 5000 = 42 * 119 + 2
    ASSERT_EQ(list.count(), 44u);
    ListIterator it = list.iterator();
    for (int i = 0; i < 42; ++i) EXPECT_EQ(static_cast<String&>(it.advance()).length(), 119) << "piece " << i;
    EXPECT_STREQ(static_cast<String&>(it.advance()).text(), "xx");
    EXPECT_STREQ(static_cast<String&>(it.advance()).text(), "last");
}

// The header line is 202 characters long, so its first piece of 119 has the opening bracket but
// not the closing one. That ends the load, and neither "j" nor the well-formed [C] after it is
// stored.
TEST_F(IniFormatTest, AHeaderLongerThanALineHasNoClosingBracketAndEndsTheLoad) {
    std::string file = "[A]\nk\n[" + std::string(200, 'n') + "]\nj\n[C]\nm\n";
    EXPECT_EQ(load_text(file), "[<A>] <k>");
}

// The noise comes from a fixed seed and unsigned arithmetic that wraps, so the bytes are the same
// on every run and a failure can be repeated.
TEST_F(IniFormatTest, BinaryNoiseNeverBreaksTheReader) {
    std::string noise;
    unsigned seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        char c = static_cast<char>(seed >> 16);
        // Keep the file going: a Ctrl-Z would end it early.
        noise += c == '\x1a' ? '[' : c;
    }
    // Counted before the reader exists and compared after its scope closes, so whatever the noise
    // made it allocate must have been freed by then.
    std::size_t before = live_allocations();
    {
        IniFile reader(write_c_file("NOISE.INI", noise + "\n[Z]\nk\n").c_str(), CASE_UPPER);
        Object& contents = reader.load();
        EXPECT_EQ(contents.class_id(), LIST_CLASS);
        // Noise can contain an opening bracket with no closing one, which ends a load early, so
        // both end states are accepted.
        EXPECT_TRUE(reader.state() == INI_AT_END || reader.state() == INI_CLOSED);
        // The result is not checked, because the load may stop before it reaches [Z]; the call
        // just has to return.
        reader.find_value("Z", "k");
    }
    EXPECT_EQ(live_allocations(), before);
}

// A null section or key means that filter is absent. The mode is a plain 16-bit number, which lets
// the table include values outside the named modes, such as 7 and -1.
struct CaseModeCase {
    const char* name;
    std::int16_t mode;
    const char* section;
    const char* key;
    std::string expected;
};

TEST_F(IniFormatTest, CaseModesAndFilters) {
    // "Games" and "games" differ only in case, as do their "Chess" and "chess" keys, so each mode
    // and filter gives a visibly different result.
    const std::string file = "[Games]\nChess=Run Chess\nGo\n[games]\nchess=lower\n[Tools]\nEdit=ed\n";
    const std::string as_written =
        "[<Games>] <Chess>=<Run Chess> <Go>\n[<games>] <chess>=<lower>\n[<Tools>] <Edit>=<ed>";
    // In keep mode the section filter ignores case but the key filter does not: "Games" with
    // "Chess" selects both sections, yet the second has only "chess" and is listed without
    // entries. Upper and lower modes fold the filters as well as the stored text, values included.
    // Folding never merges sections, so [GAMES] appears twice. A key filter without a section
    // filter has no effect.
    const CaseModeCase cases[] = {
        {"exact, no filter", CASE_EXACT, nullptr, nullptr, as_written},
        {"keep, no filter", CASE_KEEP, nullptr, nullptr, as_written},
        {"any other mode acts as keep", 7, nullptr, nullptr, as_written},
        {"negative mode acts as keep", -1, "GAMES", nullptr,
         "[<Games>] <Chess>=<Run Chess> <Go>\n[<games>] <chess>=<lower>"},
        {"upper folds everything", CASE_UPPER, nullptr, nullptr,
         "[<GAMES>] <CHESS>=<RUN CHESS> <GO>\n[<GAMES>] <CHESS>=<LOWER>\n[<TOOLS>] <EDIT>=<ED>"},
        {"lower folds everything", CASE_LOWER, nullptr, nullptr,
         "[<games>] <chess>=<run chess> <go>\n[<games>] <chess>=<lower>\n[<tools>] <edit>=<ed>"},
        {"exact section filter", CASE_EXACT, "games", nullptr, "[<games>] <chess>=<lower>"},
        {"keep section filter ignores case", CASE_KEEP, "games", nullptr,
         "[<Games>] <Chess>=<Run Chess> <Go>\n[<games>] <chess>=<lower>"},
        {"upper section filter", CASE_UPPER, "games", nullptr,
         "[<GAMES>] <CHESS>=<RUN CHESS> <GO>\n[<GAMES>] <CHESS>=<LOWER>"},
        {"keep key filter is exact", CASE_KEEP, "Games", "Chess", "[<Games>] <Chess>=<Run Chess>\n[<games>]"},
        {"upper key filter is folded", CASE_UPPER, "games", "chess",
         "[<GAMES>] <CHESS>=<RUN CHESS>\n[<GAMES>] <CHESS>=<LOWER>"},
        {"lower key filter matches a bare key", CASE_LOWER, "GAMES", "GO", "[<games>] <go>\n[<games>]"},
        {"key filter alone is not applied", CASE_EXACT, nullptr, "Go", as_written},
        {"no section matches", CASE_KEEP, "Missing", nullptr, ""},
    };
    for (const CaseModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load_text(file, c.mode, c.section, c.key), c.expected);
    }
}

// The early entry x=1 is not lost with the skipped [Other]; it joins [A], the first section that
// passes the filter. It is still subject to the key filter, so asking for "z" leaves it out.
TEST_F(IniFormatTest, SectionFilterStillTakesEntriesAboveTheFirstHeader) {
    EXPECT_EQ(load_text("x=1\n[Other]\ny=2\n[A]\nz=3\n", CASE_KEEP, "A", nullptr), "[<A>] <x>=<1> <z>=<3>");
    EXPECT_EQ(load_text("x=1\n[A]\nz=3\n", CASE_KEEP, "A", "z"), "[<A>] <z>=<3>");
}

}  // namespace
}  // namespace config
