/*
 * Checks how DOS paths are matched to files in host folders: letter case, dots, wildcards, links,
 * and a current directory per drive. Tests build a host tree, reach it through the DOS calls and
 * then look at the host side to see which entry was really read or changed. A path that leads
 * outside the drive, or to something other than a regular file or folder, must behave as if
 * nothing were there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/dos_paths.h"

#include "platform/dos_services.h"
#include "support/drive_folder.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace {

using namespace platform;
using test_support::TestMachine;

std::string read_whole(const char* path) {
    FileHandle file = dos_open_read(path);
    if (file == NO_FILE) return "<none>";
    std::string text;
    char buffer[64];
    std::int32_t got = 0;
    while ((got = dos_read(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    dos_close(file);
    return text;
}

// Each test starts with a drive C: that holds a mixed-case folder and file and an upper-case file
// in the root, so a lookup that compares case exactly would miss some of them.
class DosPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tm.write_file("Games/Chess.txt", "chess");
        tm.write_file("TOP.TXT", "top");
    }
    TestMachine tm;
};

TEST_F(DosPathsTest, PathsFindHostNamesWhateverTheirCase) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\GAMES\\CHESS.TXT", "chess"},
        {"c:/games/chess.txt", "chess"},
        {"C:\\Games/CHESS.TXT", "chess"},
        {"\\games\\.\\chess.txt", "chess"},
        {"C:\\GAMES\\..\\TOP.TXT", "top"},
        {"C:\\..\\..\\TOP.TXT", "top"},  // ".." stops at the root
        {"C:\\GAMES\\..\\..\\TOP.TXT", "top"},
        {"top.txt.", "top"},  // a trailing dot is no extension
        {"C:\\GAMES\\NONE.TXT", "<none>"},
        {"C:\\NOWHERE\\CHESS.TXT", "<none>"},
        {"C:\\GAMES\\*.TXT", "<none>"},
        {"C:\\GAMES\\CHES?.TXT", "<none>"},
        {"C:\\GAMES", "<none>"},  // a folder is not a file
        {"C:\\TOP.TXT\\X", "<none>"},
        {"B:\\TOP.TXT", "<none>"},  // not mapped
        {"", "<none>"},
    };
    // Paths without a leading backslash, such as "top.txt.", resolve from the root here, as no
    // test case changes the directory.
    for (const Case& c : cases) {
        EXPECT_EQ(read_whole(c.path), c.expected) << "path: " << c.path;
    }
}

TEST_F(DosPathsTest, NewNamesAreStoredUpperCaseAndExistingOnesKept) {
    FileHandle file = dos_create("c:\\games\\new.bat");
    ASSERT_NE(file, NO_FILE);
    EXPECT_EQ(dos_write(file, "x", 1), 1);
    EXPECT_TRUE(dos_close(file));
    // Only the new name is turned to upper case; the folder keeps its host spelling, and no second
    // folder "GAMES" appears.
    EXPECT_TRUE(tm.file_exists("Games/NEW.BAT"));
    EXPECT_FALSE(tm.file_exists("GAMES"));

    file = dos_create("C:\\GAMES\\CHESS.TXT");  // truncates the file that is there
    ASSERT_NE(file, NO_FILE);
    dos_close(file);
    EXPECT_TRUE(tm.file_exists("Games/Chess.txt"));
    EXPECT_EQ(tm.read_file("Games/Chess.txt"), "");
    // A second entry in upper case would leave the old text in Chess.txt and make later lookups
    // ambiguous.
    EXPECT_FALSE(tm.file_exists("Games/CHESS.TXT"));

    // Creation fails for a wildcard, for a missing folder and for a name that belongs to a folder.
    EXPECT_EQ(dos_create("C:\\GAMES\\*.BAT"), NO_FILE);
    EXPECT_EQ(dos_create("C:\\MISSING\\A.BAT"), NO_FILE);
    EXPECT_EQ(dos_create("C:\\GAMES"), NO_FILE);
}

TEST_F(DosPathsTest, FileExistsOnlyForRegularFiles) {
    EXPECT_TRUE(dos_file_exists("C:\\games\\chess.txt"));
    EXPECT_FALSE(dos_file_exists("C:\\games"));
    EXPECT_FALSE(dos_file_exists("C:\\games\\c*.txt"));
    EXPECT_FALSE(dos_file_exists("C:\\nothing"));
}

TEST_F(DosPathsTest, AFifoIsNotThereForDos) {
    // Opening a FIFO for reading normally waits on the host until a writer comes, so its type has
    // to be noticed before such an open.
    std::filesystem::path fifo = tm.folder() / "PIPE.TXT";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(dos_file_exists("C:\\PIPE.TXT"));
    EXPECT_EQ(dos_open_read("C:\\PIPE.TXT"), NO_FILE);  // and it does not block
    EXPECT_EQ(dos_create("C:\\pipe.txt"), NO_FILE);
    EXPECT_FALSE(dos_change_directory("C:\\PIPE.TXT"));
}

TEST_F(DosPathsTest, SymbolicLinksMustStayOnTheDrive) {
    const test_support::TempFolder outside_folder("quolex-outside");
    const std::filesystem::path& outside = outside_folder.path();
    // The "../" path assumes that the outside folder and the drive's folder share a parent; the
    // assertion below confirms the file landed there, since otherwise the refusals would prove
    // nothing.
    tm.write_file("../" + outside.filename().string() + "/SECRET.TXT", "secret");
    ASSERT_TRUE(std::filesystem::exists(outside / "SECRET.TXT"));
    std::filesystem::create_symlink(outside / "SECRET.TXT", tm.folder() / "OUT.TXT");
    std::filesystem::create_symlink(outside, tm.folder() / "OUTDIR");
    // Two links lead out of the drive and two stay on it: this one by an absolute host path, PLAY
    // by a relative one. Where the target lies decides, not the form of the link.
    std::filesystem::create_symlink(tm.folder() / "TOP.TXT", tm.folder() / "IN.TXT");
    std::filesystem::create_symlink("Games", tm.folder() / "PLAY");

    EXPECT_EQ(read_whole("C:\\OUT.TXT"), "<none>");
    EXPECT_EQ(read_whole("C:\\OUTDIR\\SECRET.TXT"), "<none>");
    EXPECT_FALSE(dos_change_directory("C:\\OUTDIR"));
    EXPECT_EQ(dos_create("C:\\OUT.TXT"), NO_FILE);
    EXPECT_EQ(dos_create("C:\\OUTDIR\\NEW.TXT"), NO_FILE);
    // The refused create must leave no file behind in the outside folder either.
    EXPECT_FALSE(std::filesystem::exists(outside / "NEW.TXT"));
    EXPECT_EQ(read_whole("C:\\IN.TXT"), "top");
    EXPECT_EQ(read_whole("C:\\PLAY\\CHESS.TXT"), "chess");
}

// Creates the file, writes the text in one call and closes it. The count passed to dos_write has
// 16 bits, so the text must stay below 65536 bytes.
void write_whole(const char* path, const std::string& text) {
    FileHandle file = dos_create(path);
    ASSERT_NE(file, NO_FILE) << path;
    EXPECT_EQ(dos_write(file, text.data(), static_cast<std::uint16_t>(text.size())),
              static_cast<std::int32_t>(text.size()));
    EXPECT_TRUE(dos_close(file));
}

// Names that differ only in case (a copy from a case-sensitive host): every
// reader and writer takes the same one, whatever case the DOS path is in.
TEST(DosCaseTwins, ReadersAndWritersTakeTheSameEntry) {
    struct Case {
        std::vector<const char*> names;  // host names present, each holding its own name
        const char* taken;
    } cases[] = {
        {{"-1.bat", "-1.BAT"}, "-1.BAT"},
        {{"quolex.ini", "QUOLEX.INI", "Quolex.Ini"}, "QUOLEX.INI"},
        {{"run.bat", "Run.bat", "rUN.bat"}, "Run.bat"},  // no upper-case one: byte order
        {{"only.bat"}, "only.bat"},
    };
    // An all upper-case entry wins; without one, the first in byte order does. "Run.bat" precedes
    // "rUN.bat" and "run.bat" because 'R' (0x52) sorts before 'r' (0x72).
    for (const Case& c : cases) {
        TestMachine tm;
        // Each file holds its own name, so the text that is read tells which twin was opened.
        for (const char* name : c.names) tm.write_file(name, name);
        std::string dos_name = c.names.front();
        for (const std::string& asked : {dos_name, machine::upper_ascii(dos_name)}) {
            std::string path = "C:\\" + asked;
            EXPECT_EQ(read_whole(path.c_str()), c.taken) << path;
        }
        // Written under the listed spelling and read back in upper case: both must reach the same
        // entry, or a program would not see its own change.
        write_whole(("c:\\" + dos_name).c_str(), "fresh");
        EXPECT_EQ(read_whole(("C:\\" + machine::upper_ascii(dos_name)).c_str()), "fresh") << c.taken;
        EXPECT_EQ(tm.read_file(c.taken), "fresh");
        for (const char* name : c.names) {
            if (std::string(name) != c.taken) {
                EXPECT_EQ(tm.read_file(name), name) << "twin left alone";
            }
        }
        const std::string& warned = tm.program_stderr();
        if (c.names.size() == 1) {
            EXPECT_TRUE(warned.empty()) << warned;
        } else {
            // The warning has to name every twin, so that the user can tell which files compete.
            for (const char* name : c.names)
                EXPECT_NE(warned.find(std::string("\"") + name + "\""), std::string::npos) << warned;
            // The first and last "warning" are the same one, although three reads and a write have
            // met the twins. A single name gives no warning at all.
            EXPECT_EQ(warned.find("warning"), warned.rfind("warning")) << "named once: " << warned;
        }
    }
}

// A created file replaces the old entry: a hard link to a file outside the
// drive keeps the outside file as it was, and its mode is kept.
TEST_F(DosPathsTest, WritesReplaceTheFileSoLinksOutsideKeepTheirText) {
    const test_support::TempFolder outside_folder("quolex-outside");
    const std::filesystem::path outside = outside_folder / "KEEP.TXT";
    tm.write_file("../" + outside.parent_path().filename().string() + "/KEEP.TXT", "outside");
    // An explicit mode makes it visible below whether the replacement took over the old file's
    // permissions.
    ASSERT_EQ(chmod(outside.c_str(), 0640), 0);
    // Both names now stand for one file on the host, so writing in place would change the outside
    // text too.
    ASSERT_EQ(link(outside.c_str(), (tm.folder() / "-1.BAT").c_str()), 0);

    write_whole("c:\\-1.bat", "@ECHO OFF\r\n");
    EXPECT_EQ(tm.read_file("../" + outside.parent_path().filename().string() + "/KEEP.TXT"), "outside");
    EXPECT_EQ(tm.read_file("-1.BAT"), "@ECHO OFF\r\n");
    struct stat info {};
    ASSERT_EQ(stat((tm.folder() / "-1.BAT").c_str(), &info), 0);
    // One link means the drive's entry is a new file that no longer shares anything with the
    // outside one.
    EXPECT_EQ(info.st_nlink, 1u);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // Nothing is left beside the file, and a file never closed is replaced at the end of the run.
    tm.run([] {
        // The handle is left open on purpose: the end of the run has to close it and put the new
        // text in place.
        FileHandle file = dos_create("C:\\TOP.TXT");
        dos_write(file, "new", 3);
        return 0;
    });
    EXPECT_EQ(tm.read_file("TOP.TXT"), "new");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(tm.folder())) ++entries;
    // A temporary file left over from a replacement would be counted as a fourth entry.
    EXPECT_EQ(entries, 3) << "-1.BAT, TOP.TXT and Games only";
}

TEST_F(DosPathsTest, EachDriveKeepsItsOwnCurrentDirectory) {
    const test_support::DriveFolder d_folder("quolex-d");
    machine::MachineConfig config;
    // C: reuses the fixture's folder, so GAMES and TOP.TXT are there too, while D: has a D.TXT in
    // the root and another in Sub. Their different texts show which directory a relative name
    // started from.
    config.drives = {{'C', tm.folder()}, {'D', d_folder}};
    TestMachine two(config);
    two.write_file("Sub/D.TXT", "on d", 'D');
    two.write_file("D.TXT", "d root", 'D');

    // Drives count from 0 for A:, so 2 is C: and 3 is D:.
    EXPECT_EQ(dos_current_drive(), 2);
    EXPECT_TRUE(dos_change_directory("games"));
    EXPECT_TRUE(dos_change_directory("D:\\SUB"));
    EXPECT_EQ(dos_current_drive(), 2);            // changing D:'s directory leaves C: current
    EXPECT_EQ(read_whole("CHESS.TXT"), "chess");  // relative to C:\GAMES
    EXPECT_EQ(read_whole("D:D.TXT"), "on d");     // relative to D:\SUB
    EXPECT_EQ(read_whole("..\\TOP.TXT"), "top");
    EXPECT_EQ(dos_select_drive(3), 5);
    EXPECT_EQ(dos_current_drive(), 3);
    // The directory set for D: while C: was current applies once D: is selected.
    EXPECT_EQ(read_whole("D.TXT"), "on d");
    EXPECT_EQ(read_whole("\\D.TXT"), "d root");
    // C: still stands in GAMES, so a drive letter without a backslash uses that drive's own
    // directory.
    EXPECT_EQ(read_whole("C:CHESS.TXT"), "chess");
    EXPECT_FALSE(dos_change_directory("NOPE"));
    EXPECT_EQ(read_whole("D.TXT"), "on d");  // a failed change keeps the directory
    // A lone backslash goes to the root of the current drive, D:.
    EXPECT_TRUE(dos_change_directory("\\"));
    EXPECT_EQ(read_whole("D.TXT"), "d root");
}

TEST(DosDrives, SelectDriveCountsDriveLetters) {
    TestMachine plain;
    // The result is a count of letters, not of drives present: 5 even with C: alone.
    EXPECT_EQ(dos_select_drive(2), 5);
    EXPECT_EQ(dos_select_drive(25), 5);  // a drive that does not exist stays unselected
    EXPECT_EQ(dos_current_drive(), 2);

    machine::MachineConfig config;
    config.drives = {{'C', plain.folder()}, {'G', plain.folder()}};
    TestMachine with_g(config);
    // G: is the seventh letter and raises the count to 7, although D:, E: and F: are not mapped.
    EXPECT_EQ(dos_select_drive(2), 7);
    EXPECT_EQ(dos_select_drive(6), 7);
    EXPECT_EQ(dos_current_drive(), 6);
}

}  // namespace
