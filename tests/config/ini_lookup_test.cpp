/*
 * Checks how an IniFile answers lookups by two routes: after load() has read the whole file, and
 * on a fresh reader whose first lookup reads only what it needs. The fixture writes a sample file
 * for every test, and small helpers turn the returned objects into text so that expectations stay
 * plain strings. The later tests follow the reader's state instead: closed, open, at end, failed
 * to open, or failed while reading. That state decides whether another load() starts the file over
 * or yields an empty list, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/ini_file.h"
#include "config/library.h"
#include "config_test_machine.h"
#include "ini_dump.h"

namespace config {
namespace {

// The repeated names are deliberate. Games and games differ only in case, and their chess entries
// carry different values, so a result shows which section answered. Options comes twice with the
// same spelling, and only the second one holds "late".
const char* const SAMPLE =
    "; sample\n"
    "[Games]\nChess=Run Chess\nGo\n"
    "[games]\nchess=lower\n"
    "[Options]\nseparator=;\nSysMgr\nempty=\n"
    "[Empty]\n"
    "[Options]\nseparator=second\nlate=1\n";

class IniLookupTest : public ConfigTest {
protected:
    // GoogleTest builds a new fixture for each test, so the file is written again each time and no
    // test sees another's changes.
    IniLookupTest() : path_(write_c_file("QUOLEX.INI", SAMPLE)) {}
    std::string path_;
};

// The two checks must come before the cast, because static_cast does not verify the class. The
// angle brackets make blank values visible: "empty=" comes back as a single space and prints as "<
// >". A key without "=" answers with its own name, so SysMgr prints as "<SysMgr>".
std::string value_text(Object& found) {
    if (is_nothing(found)) return "NoObject";
    if (found.class_id() != STRING_CLASS) return "?class " + std::to_string(found.class_id());
    return std::string("<") + static_cast<String&>(found).text() + ">";
}

std::string section_text(Object& found) { return is_nothing(found) ? "NoObject" : dump_entries(found); }

struct ValueCase {
    std::int16_t mode;
    const char* section;
    const char* key;
    const char* after_load;  // with the whole file loaded first
    const char* partial;     // on a fresh reader, which loads only what it needs
};

TEST_F(IniLookupTest, FindValueAfterALoadAndOnAFreshReader) {
    // The two result columns differ where CASE_KEEP meets a section name in another case. For
    // options/separator the loaded contents need the exact spelling and give NoObject, while the
    // partial load accepts [Options] and gives "<;>". For games/chess the partial route settles on
    // [Games], whose key is spelled Chess, so it finds nothing, while the loaded route reaches
    // [games] and "lower". CASE_EXACT refuses the other spelling on both routes. CASE_UPPER and
    // CASE_LOWER fold the names asked for as well as the stored text, values included.
    const ValueCase cases[] = {
        {CASE_KEEP, "Options", "separator", "<;>", "<;>"},
        {CASE_KEEP, "Options", "SysMgr", "<SysMgr>", "<SysMgr>"},
        {CASE_KEEP, "Options", "empty", "< >", "< >"},
        // The first Options section holds no "late", so the partial load finds it bare.
        {CASE_KEEP, "Options", "late", "NoObject", "NoObject"},
        {CASE_KEEP, "Options", "Separator", "NoObject", "NoObject"},
        {CASE_KEEP, "options", "separator", "NoObject", "<;>"},
        {CASE_EXACT, "options", "separator", "NoObject", "NoObject"},
        {CASE_KEEP, "games", "chess", "<lower>", "NoObject"},
        {CASE_KEEP, "Games", "Go", "<Go>", "<Go>"},
        {CASE_KEEP, "Empty", "x", "NoObject", "NoObject"},
        {CASE_KEEP, "Missing", "separator", "NoObject", "NoObject"},
        {CASE_UPPER, "options", "separator", "<;>", "<;>"},
        {CASE_UPPER, "games", "go", "<GO>", "<GO>"},
        {CASE_LOWER, "OPTIONS", "SYSMGR", "<sysmgr>", "<sysmgr>"},
        {CASE_UPPER, "games", "chess", "<RUN CHESS>", "<RUN CHESS>"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + " " + c.section + "/" + c.key);
        // Two readers are needed, because a lookup loads part of the file only when its reader has
        // not loaded anything yet.
        IniFile loaded(path_.c_str(), c.mode);
        loaded.load();
        EXPECT_EQ(value_text(loaded.find_value(c.section, c.key)), c.after_load);
        IniFile fresh(path_.c_str(), c.mode);
        EXPECT_EQ(value_text(fresh.find_value(c.section, c.key)), c.partial);
    }
}

TEST_F(IniLookupTest, FindSectionAfterALoadAndOnAFreshReader) {
    struct Case {
        std::int16_t mode;
        const char* name;
        const char* after_load;
        const char* partial;
    };
    // A section found without entries answers NoObject, just like a missing one, so callers cannot
    // tell Empty from Nope. Under CASE_LOWER both games sections fold to one name and the first in
    // the file wins, which is why chess gives "run chess" and not "lower".
    const Case cases[] = {
        {CASE_KEEP, "Games", " <Chess>=<Run Chess> <Go>", " <Chess>=<Run Chess> <Go>"},
        {CASE_KEEP, "games", " <chess>=<lower>", " <Chess>=<Run Chess> <Go>"},
        {CASE_EXACT, "games", " <chess>=<lower>", " <chess>=<lower>"},
        {CASE_KEEP, "Options", " <separator>=<;> <SysMgr> <empty>=< >", " <separator>=<;> <SysMgr> <empty>=< >"},
        {CASE_KEEP, "Empty", "NoObject", "NoObject"},
        {CASE_KEEP, "Nope", "NoObject", "NoObject"},
        {CASE_LOWER, "GAMES", " <chess>=<run chess> <go>", " <chess>=<run chess> <go>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + " " + c.name);
        IniFile loaded(path_.c_str(), c.mode);
        loaded.load();
        EXPECT_EQ(section_text(loaded.find_section(c.name)), c.after_load);
        IniFile fresh(path_.c_str(), c.mode);
        EXPECT_EQ(section_text(fresh.find_section(c.name)), c.partial);
    }
}

TEST_F(IniLookupTest, APartialLoadStaysAsTheReadersContents) {
    IniFile reader(path_.c_str(), CASE_KEEP);
    EXPECT_EQ(value_text(reader.find_value("Options", "separator")), "<;>");
    // Both Options sections are kept, but each holds only the key that was asked for: SysMgr,
    // empty and late are gone. The next lookup of SysMgr therefore fails although the file has it.
    // Call load() first when more than one key is wanted.
    EXPECT_EQ(dump_contents(reader.contents()), "[<Options>] <separator>=<;>\n[<Options>] <separator>=<second>");
    // Later lookups answer from what was loaded, and the file is not read again.
    EXPECT_EQ(value_text(reader.find_value("Options", "SysMgr")), "NoObject");
    EXPECT_EQ(section_text(reader.find_section("Games")), "NoObject");
    EXPECT_EQ(reader.state(), INI_AT_END);
}

TEST_F(IniLookupTest, LookupsReturnReferencesIntoTheContents) {
    IniFile reader(path_.c_str(), CASE_KEEP);
    Object& contents = reader.load();
    // Comparing addresses shows that a lookup hands out the stored object and not a new one. Such
    // a reference lasts only as long as the reader's current contents, which another load()
    // replaces.
    Object& first = reader.find_value("Options", "separator");
    Object& again = reader.find_value("Options", "separator");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(&reader.contents(), &contents);
}

TEST_F(IniLookupTest, AMissingFileGivesNoObjectEverywhere) {
    IniFile reader("C:\\NOWHERE.INI", CASE_KEEP);
    EXPECT_EQ(reader.state(), INI_CLOSED);
    // The missing file shows up only here, at the first attempt to open it. Until then the state
    // is INI_CLOSED, as for a file that exists.
    EXPECT_TRUE(is_nothing(reader.load()));
    EXPECT_EQ(reader.state(), INI_OPEN_FAILED);
    EXPECT_TRUE(is_nothing(reader.contents()));
    EXPECT_TRUE(is_nothing(reader.find_section("Options")));
    EXPECT_TRUE(is_nothing(reader.find_value("Options", "separator")));
    // A second reader covers the other route, where the lookup itself has to try the file without
    // a load() before it.
    IniFile fresh("C:\\NOWHERE.INI", CASE_KEEP);
    EXPECT_TRUE(is_nothing(fresh.find_value("Options", "separator")));
    EXPECT_TRUE(is_nothing(IniFile("Q:\\QUOLEX.INI", CASE_KEEP).load()));
}

TEST_F(IniLookupTest, ConstructionDoesNotTouchTheFile) {
    // The file does not exist yet, and it is written only after the checks on the new reader. That
    // the load still finds it proves the constructor did not try to open it. The file name also
    // keeps its capitals under CASE_LOWER, so folding applies to the contents and not to the path.
    IniFile reader("C:\\LATER.INI", CASE_LOWER);
    EXPECT_EQ(reader.state(), INI_CLOSED);
    EXPECT_EQ(reader.case_mode(), CASE_LOWER);
    EXPECT_STREQ(reader.file_name().text(), "C:\\LATER.INI");
    EXPECT_TRUE(is_nothing(reader.contents()));
    write_c_file("LATER.INI", "[a]\nb\n");
    EXPECT_EQ(dump_contents(reader.load()), "[<a>] <b>");
}

TEST_F(IniLookupTest, SecondLoadFromTheEndGivesAnEmptyList) {
    IniFile reader(path_.c_str(), CASE_KEEP);
    EXPECT_NE(dump_contents(reader.load()), "");
    EXPECT_EQ(reader.state(), INI_AT_END);
    // From INI_AT_END the reader does not go back to the start. The new load finds nothing more
    // and replaces the old contents with an empty List, which is not the same as NoObject, so
    // Games can no longer be found.
    Object& second = reader.load();
    EXPECT_EQ(second.class_id(), LIST_CLASS);
    EXPECT_EQ(dump_contents(second), "");
    EXPECT_TRUE(is_nothing(reader.find_section("Games")));
}

TEST_F(IniLookupTest, SecondLoadAfterAMissingFileGivesAnEmptyList) {
    IniFile reader("C:\\NOWHERE.INI", CASE_KEEP);
    EXPECT_TRUE(is_nothing(reader.load()));
    // The file exists by now, but the reader stays in its failed state and does not pick it up.
    // The answer still changes, from NoObject on the first load to an empty List on the second.
    write_c_file("NOWHERE.INI", "[A]\nk\n");
    Object& second = reader.load();
    EXPECT_EQ(second.class_id(), LIST_CLASS);
    EXPECT_EQ(dump_contents(second), "");
}

TEST_F(IniLookupTest, ABadHeaderClosesTheFileSoTheNextLoadReadsItAgain) {
    // "[B" lacks its closing bracket and stops the load there, so [C] is not reached, but the
    // entries read before it are kept. The state afterwards is INI_CLOSED and not INI_AT_END, and
    // this is what lets the next load() open the file again and give the same result.
    IniFile reader(write_c_file("BAD.INI", "[A]\nk=v\n[B\n[C]\nj\n").c_str(), CASE_KEEP);
    EXPECT_EQ(dump_contents(reader.load()), "[<A>] <k>=<v>");
    EXPECT_EQ(reader.state(), INI_CLOSED);
    EXPECT_EQ(dump_contents(reader.load()), "[<A>] <k>=<v>");
}

TEST_F(IniLookupTest, AReadFailureKeepsWhatWasReadAndEndsInTheFailedState) {
    std::string file;
    // The whole file is 10 * 15 + 30 * 16 = 630 bytes, so a fault after 512 bytes falls inside it.
    for (int i = 0; i < 40; ++i) file += "[S" + std::to_string(i) + "]\nkey=value\n";  // 15 or 16 bytes each
    write_c_file("FAULT.INI", file);
    fail_reads_after(512);
    IniFile reader("C:\\FAULT.INI", CASE_KEEP);
    Object& contents = reader.load();
    ASSERT_EQ(contents.class_id(), LIST_CLASS);
    EXPECT_EQ(reader.state(), INI_FAILED);
    // 10 sections of 15 bytes and 22 of 16 leave 10 bytes: "[S32]\nkey=" without its line end.
    EXPECT_EQ(static_cast<List&>(contents).count(), 33u);
    EXPECT_EQ(value_text(reader.find_value("S31", "key")), "<value>");
    // The name S32 was read but none of its entries were, so it counts towards the 33 items and
    // yet find_section treats it as absent.
    EXPECT_TRUE(is_nothing(reader.find_section("S32")));
    EXPECT_EQ(quoted(static_cast<List&>(contents).last()), "<S32>");  // stored as a bare name
    EXPECT_EQ(dump_contents(reader.load()), "");                      // nothing more from a failed reader
}

TEST_F(IniLookupTest, ReadItemStepByStep) {
    // The blank line and the ";c" line produce no item of their own: the call after k=v goes
    // straight on to "bare".
    IniFile reader(write_c_file("STEPS.INI", "[A]\nk=v\n\n;c\nbare\n[B\nlater\n").c_str(), CASE_KEEP);
    bool in_section = true;
    EXPECT_EQ(reader.read_item(nullptr, nullptr, in_section), ITEM_ERROR);  // not open yet
    EXPECT_TRUE(reader.close_file());
    EXPECT_TRUE(reader.open_file());
    EXPECT_EQ(reader.state(), INI_OPEN);
    EXPECT_TRUE(reader.open_file());  // already open: nothing happens
    EXPECT_EQ(reader.state(), INI_OPEN);

    // With null for both filters each section and key is accepted. Every call leaves the item it
    // read in contents(), replacing the one before.
    EXPECT_EQ(reader.read_item(nullptr, nullptr, in_section), ITEM_SECTION);
    EXPECT_EQ(value_text(reader.contents()), "<A>");
    EXPECT_EQ(reader.read_item(nullptr, nullptr, in_section), ITEM_KEY_VALUE);
    ASSERT_TRUE(reader.contents().is_pair());
    EXPECT_EQ(value_text(static_cast<Pair&>(reader.contents()).value()), "<v>");
    EXPECT_EQ(reader.read_item(nullptr, nullptr, in_section), ITEM_KEY);
    EXPECT_EQ(value_text(reader.contents()), "<bare>");
    // Unlike load(), a single read_item() leaves the file open after a bad header, so the next
    // call goes on with the line "later". The contents are emptied, so the previous item cannot be
    // mistaken for this one.
    EXPECT_EQ(reader.read_item(nullptr, nullptr, in_section), ITEM_BAD_HEADER);
    EXPECT_TRUE(is_nothing(reader.contents()));
    EXPECT_EQ(reader.state(), INI_OPEN);
    EXPECT_EQ(reader.read_item(nullptr, nullptr, in_section), ITEM_KEY);
    EXPECT_EQ(reader.read_item(nullptr, nullptr, in_section), ITEM_END);
    EXPECT_EQ(reader.state(), INI_AT_END);
    EXPECT_EQ(reader.read_item(nullptr, nullptr, in_section), ITEM_END);
    EXPECT_TRUE(reader.close_file());  // acts only while open
    EXPECT_EQ(reader.state(), INI_AT_END);
}

TEST_F(IniLookupTest, ReadItemSkipsSectionsOutsideTheFilter) {
    IniFile reader(write_c_file("FILTER.INI", "[A]\na\n[B]\nb\n").c_str(), CASE_KEEP);
    ASSERT_TRUE(reader.open_file());
    bool in_section = true;
    // One call passes over [A] together with its entry and stops at [B], which matches "b" without
    // regard to case under CASE_KEEP. The flag goes by reference and has to be handed from call to
    // call.
    EXPECT_EQ(reader.read_item("b", nullptr, in_section), ITEM_SECTION);
    EXPECT_TRUE(in_section);
    EXPECT_EQ(value_text(reader.contents()), "<B>");
    EXPECT_EQ(reader.read_item("b", nullptr, in_section), ITEM_KEY);
    EXPECT_EQ(value_text(reader.contents()), "<b>");
    in_section = false;
    EXPECT_EQ(reader.read_item("b", nullptr, in_section), ITEM_END);
}

TEST_F(IniLookupTest, DestroyingTheReaderFreesEverythingItBuilt) {
    // Taken before the reader exists, so anything it leaves behind shows up as a difference. The
    // lower bound of ten more allocations further down makes sure the counter really sees the
    // objects, without which the final equality would prove nothing.
    std::size_t before = live_allocations();
    auto* reader = new IniFile(path_.c_str(), CASE_UPPER);
    reader->load();
    reader->find_value("OPTIONS", "SEPARATOR");
    EXPECT_GT(live_allocations(), before + 10);
    reader->load();  // the first contents go, an empty list comes
    delete reader;
    EXPECT_EQ(live_allocations(), before);

    IniFile partial(path_.c_str(), CASE_KEEP);
    partial.find_value("Options", "separator");
    partial.drop_contents();
    EXPECT_TRUE(is_nothing(partial.contents()));
    EXPECT_EQ(live_allocations(), before + 1);  // only the file name is left
}

}  // namespace
}  // namespace config
