// Folder listings for name lookups: read afresh each time, or once while a
// cache is alive (and then blind to changes until it goes).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/dos_paths.h"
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

TEST(FolderListing, AFolderThatCannotBeReadHasNoNames) {
    test_support::TempFolder folder;
    FolderListingCache cache;
    EXPECT_TRUE(names_ignoring_case(folder / "missing", "X").empty());
    EXPECT_TRUE(same_dos_name(folder / "missing", "X").empty());
}

}  // namespace
}  // namespace machine
