// Folder listings for name lookups: read afresh, or kept while the folder's
// stamp shows no change, or read once while a cache is alive (and then blind
// to changes until it goes).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/dos_paths.h"
#include "machine/file_stamp.h"
#include "machine/folder_listing.h"
#include "machine/host_process.h"
#include "support/host_files.h"
#include "support/temp_folder.h"

namespace machine {
namespace {

void make_file(const std::filesystem::path& path) { test_support::write_file(path, "x"); }

TEST(FolderListing, WithoutACacheEveryLookupSeesTheFolderAsItIsNow) {
    test_support::TempFolder folder;
    make_file(folder / "Prog.exe");
    EXPECT_EQ(same_dos_name(folder, "PROG.EXE"), std::vector<std::string>{"Prog.exe"});
    make_file(folder / "PROG.EXE");
    EXPECT_EQ(same_dos_name(folder, "prog.exe"), (std::vector<std::string>{"PROG.EXE", "Prog.exe"}));
}

// Far more names than one read of the folder returns: every one is found,
// with and without a cache, and . and .. are never names.
TEST(FolderListing, AFolderOfManyLongNamesIsReadToTheEnd) {
    test_support::TempFolder folder;
    const std::string padding(60, 'x');
    for (int i = 0; i < 600; ++i) make_file(folder / ("file" + std::to_string(i) + padding));
    make_file(folder / "Twin.txt");
    make_file(folder / "TWIN.TXT");
    for (int pass = 0; pass < 2; ++pass) {
        const auto cache = pass == 0 ? nullptr : std::make_unique<FolderListingCache>();
        for (int i : {0, 299, 599}) {
            const std::string name = "FILE" + std::to_string(i) + std::string(60, 'X');
            EXPECT_EQ(names_ignoring_case(folder.path(), name),
                      std::vector<std::string>{"file" + std::to_string(i) + padding})
                << i << " pass " << pass;
        }
        EXPECT_EQ(same_dos_name(folder, "twin.txt"), (std::vector<std::string>{"TWIN.TXT", "Twin.txt"}));
        EXPECT_TRUE(names_ignoring_case(folder.path(), ".").empty());
        EXPECT_TRUE(names_ignoring_case(folder.path(), "..").empty());
    }
}

TEST(FolderListing, ACacheReadsEachFolderOnceUntilItGoes) {
    test_support::TempFolder folder;
    make_file(folder / "Prog.exe");
    {
        FolderListingCache cache;
        EXPECT_EQ(same_dos_name(folder, "PROG.EXE"), std::vector<std::string>{"Prog.exe"});
        make_file(folder / "PROG.EXE");
        make_file(folder / "other.txt");
        // Read once: what came after is not seen, by either kind of lookup.
        EXPECT_EQ(same_dos_name(folder, "PROG.EXE"), std::vector<std::string>{"Prog.exe"});
        EXPECT_TRUE(names_ignoring_case(folder, "OTHER.TXT").empty());
        {
            FolderListingCache inner;  // a new cache reads anew
            EXPECT_EQ(names_ignoring_case(folder, "OTHER.TXT"), std::vector<std::string>{"other.txt"});
        }
        EXPECT_TRUE(names_ignoring_case(folder, "other.txt").empty());
    }
    EXPECT_EQ(same_dos_name(folder, "PROG.EXE"), (std::vector<std::string>{"PROG.EXE", "Prog.exe"}));
}

TEST(FolderListing, TheHostPathIsSearchedIgnoringCaseThroughTheCache) {
    test_support::TempFolder first;
    test_support::TempFolder second;
    make_file(second / "MyTool");
    std::filesystem::permissions(second / "MyTool", std::filesystem::perms::owner_all);
    const std::string path = first.string() + ":" + second.string();
    FolderListingCache cache;
    EXPECT_EQ(find_on_host_path("MYTOOL", path), std::optional<std::filesystem::path>(second / "MyTool"));
    EXPECT_EQ(find_on_host_path("NOTOOL", path), std::nullopt);
}

// A settled folder's listing is kept from one lookup to the next: every
// change of its names, made here or by anyone, is seen all the same.
TEST(FolderListing, AKeptListingSeesEveryChangeOfTheFolder) {
    test_support::TempFolder folder;
    make_file(folder / "Prog.exe");
    std::filesystem::create_directory(folder / "sub");
    test_support::wait_until_settled(folder);
    EXPECT_EQ(same_dos_name(folder, "PROG.EXE"), std::vector<std::string>{"Prog.exe"});
    EXPECT_EQ(same_dos_name(folder, "prog.exe"), std::vector<std::string>{"Prog.exe"});
    const std::vector<std::function<void()>> changes = {
        [&] { make_file(folder / "PROG.EXE"); },
        [&] { std::filesystem::rename(folder / "Prog.exe", folder / "prog.EXE"); },
        [&] { std::filesystem::remove(folder / "PROG.EXE"); },
        [&] { make_file(folder / "sub" / "PROG.EXE"); },  // not a change of this folder's names
        [&] { std::filesystem::create_directory(folder / "Prog.EXE"); },
    };
    const std::vector<std::vector<std::string>> expected = {
        {"PROG.EXE", "Prog.exe"}, {"PROG.EXE", "prog.EXE"}, {"prog.EXE"}, {"prog.EXE"}, {"Prog.EXE", "prog.EXE"},
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        EXPECT_EQ(same_dos_name(folder, "PROG.EXE"), expected[i]) << "change " << i;
        test_support::wait_until_settled(folder);
        EXPECT_EQ(same_dos_name(folder, "Prog.Exe"), expected[i]) << "change " << i << ", settled";
    }
}

// Whether a change to come must give a file a newer time than its stamp
// has: not when the stamp falls in the grain of the clock the reading
// started in, as far as its times show the file system's grain.
TEST(FolderListing, AStampIsSettledOnlyBeyondTheGrainOfItsTimes) {
    struct Case {
        long nanoseconds;  // of both times, at second 1000
        long read_at_ns;   // after those times
        bool settled;
    };
    const Case cases[] = {
        {123456789, 0, false},       {123456789, 1, false}, {123456789, 2, true}, {120000000, 9000000, false},
        {120000000, 10000001, true}, {500, 99, false},      {500, 101, true},     {0, 1999999999, false},
        {0, 2000000001, true},
    };
    for (const Case& c : cases) {
        FileStamp stamp;
        stamp.modified = {1000, c.nanoseconds};
        stamp.changed = {1000, c.nanoseconds};
        const long at = c.nanoseconds + c.read_at_ns;
        const timespec read_at = {1000 + at / 1000000000, at % 1000000000};
        EXPECT_EQ(stamp_settled(stamp, read_at), c.settled) << c.nanoseconds << " + " << c.read_at_ns;
    }
}

TEST(FolderListing, AFolderThatCannotBeReadHasNoNames) {
    test_support::TempFolder folder;
    FolderListingCache cache;
    EXPECT_TRUE(names_ignoring_case(folder / "missing", "X").empty());
    EXPECT_TRUE(same_dos_name(folder / "missing", "X").empty());
}

}  // namespace
}  // namespace machine
