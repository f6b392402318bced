#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/drive_folder.h"
#include "support/host_files.h"
#include "support/pbm_picture.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;
using test_support::QuolexRun;
using test_support::run_quolex;

constexpr const char* OPTIONS_REMEMBER = "[Options]\r\nseparator=|\r\nRemember=1\r\n";
constexpr const char* OPTIONS_PLAIN = "[Options]\r\nseparator=|\r\n";
constexpr const char* MENUS =
    "[MSDOS]\r\n"
    "&Sub=*\r\n"
    "&Quick=C:\\BIN\\MARK.SH quick|C:\\DATA\r\n"
    "[&Sub]\r\n"
    "&One=C:\\BIN\\MARK.SH one|C:\\DATA\r\n"
    "&Two=C:\\BIN\\MARK.SH two|C:\\DATA\r\n"
    "&Three=C:\\BIN\\MARK.SH three|C:\\DATA\r\n"
    "&Four=C:\\BIN\\MARK.SH four|C:\\DATA\r\n";
constexpr const char* MENUS_WITHOUT_THREE =
    "[MSDOS]\r\n"
    "&Sub=*\r\n"
    "&Quick=C:\\BIN\\MARK.SH quick|C:\\DATA\r\n"
    "[&Sub]\r\n"
    "&One=C:\\BIN\\MARK.SH one|C:\\DATA\r\n"
    "&Two=C:\\BIN\\MARK.SH two|C:\\DATA\r\n"
    "&Four=C:\\BIN\\MARK.SH four|C:\\DATA\r\n";

// Where the menus stand, worked out from the layout: the top menu's window
// at (0, 10) with a frame of 1 and rows of 17 pixels (11 + 6), so its first
// item fills rows 11 to 27 from x = 1; "Sub" opens its menu at (21, 27),
// whose items fill x = 22 to 115 and rows 28-44, 45-61, 62-78 and 79-95.
// Text starts 20 pixels into an item, so x = 24 is inside the fill only.
constexpr int SUB_FILL_X = 24;
constexpr int TOP_FILL_X = 70;  // right of "Sub", left of its sub-menu mark

bool rows_dark(const test_support::PbmPicture& picture, int x, int y0, int y1) {
    return picture.count_set(x, y0, x, y1) == y1 - y0 + 1;
}
bool rows_light(const test_support::PbmPicture& picture, int x, int y0, int y1) {
    return picture.count_set(x, y0, x, y1) == 0;
}

// The demo drive with a menu whose commands run C:\BIN\MARK.SH, a host
// script that adds its first argument as a line to marks.txt.
class RememberTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(drive_c_ / "DATA");
        fs::path mark = drive_c_ / "BIN" / "MARK.SH";
        write_file(mark, "#!/bin/sh\necho \"$1\" >> marks.txt\n");
        chmod(mark.c_str(), 0755);
    }
    void configure(const std::string& text) { write_file(drive_c_ / "QUOLEX.INI", text); }
    QuolexRun run(const std::string& keys) {
        return run_quolex({"--drive", "C=" + drive_c_.string(), "--clock", "2024-06-23 13:05:00", "--display", "none",
                           "--keys", keys});
    }
    std::string shot(const char* name) const { return (scratch_ / name).string(); }
    test_support::PbmPicture picture(const char* name) const { return test_support::read_pbm(scratch_ / name); }
    std::string marks() const { return read_file(drive_c_ / "DATA" / "marks.txt"); }

    test_support::TempFolder scratch_{"quolex-remember"};
    test_support::DriveFolder drive_c_ = test_support::DriveFolder::demo_copy();
};

TEST_F(RememberTest, TheRestartedMenuOpensOnTheEntryLaunchedLast) {
    configure(std::string(OPTIONS_REMEMBER) + MENUS);
    QuolexRun result =
        run("Enter Down Down Enter shot:" + shot("again.pbm") + " Enter shot:" + shot("third.pbm") + " Esc Esc");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Down Down Enter, the restart, and a bare Enter launch the third entry again.
    EXPECT_EQ(marks(), "three\nthree\n");

    for (const char* name : {"again.pbm", "third.pbm"}) {
        const test_support::PbmPicture shown = picture(name);
        ASSERT_TRUE(shown.valid()) << name;
        // The top menu stands on "Sub", whose menu is open with "Three" highlighted.
        EXPECT_TRUE(rows_dark(shown, TOP_FILL_X, 11, 26)) << name;
        EXPECT_TRUE(rows_light(shown, SUB_FILL_X, 29, 44)) << name;
        EXPECT_TRUE(rows_light(shown, SUB_FILL_X, 45, 61)) << name;
        EXPECT_TRUE(rows_dark(shown, SUB_FILL_X, 62, 78)) << name;
        EXPECT_TRUE(rows_light(shown, SUB_FILL_X, 79, 95)) << name;
    }
    // The place is kept beside the configuration, never in the launch batch file.
    EXPECT_EQ(read_file(drive_c_ / "QUOLEX.REM"), "MSDOS\r\n&Sub\r\n&Three\r\n");
    EXPECT_EQ(read_file(drive_c_ / "-1.BAT").find("Three"), std::string::npos);
}

TEST_F(RememberTest, WithTheEntryGoneTheMenuOpensAtTheTop) {
    configure(std::string(OPTIONS_REMEMBER) + MENUS);
    ASSERT_EQ(run("Enter Down Down Enter Esc Esc").exit_status, 0);
    configure(std::string(OPTIONS_REMEMBER) + MENUS_WITHOUT_THREE);

    QuolexRun result = run("shot:" + shot("top.pbm") + " Esc");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const test_support::PbmPicture shown = picture("top.pbm");
    ASSERT_TRUE(shown.valid());
    EXPECT_TRUE(rows_dark(shown, TOP_FILL_X, 11, 26));
    // No sub-menu window: below the top menu (rows 10 to 45, its shadow to
    // 49) nothing stands where its items would.
    EXPECT_TRUE(rows_light(shown, SUB_FILL_X, 50, 95));
}

// A kept place that is not usable, and a place file that cannot be written.
TEST_F(RememberTest, BadPlaceFilesAreIgnoredAndAFailedWriteIsSilent) {
    struct Case {
        const char* name;
        std::string place;
    };
    const std::vector<Case> cases = {
        {"other top section", "SysMgr\r\n&Sub\r\n&Three\r\n"},
        {"a sub-menu item, not an entry", "MSDOS\r\n&Sub\r\n"},
        {"no line end", "MSDOS\r\n&Sub\r\n&Three"},
        {"binary", std::string("\x00\xff\x1a\r\n\x01", 6)},
        {"a line past the buffer", "MSDOS\r\n" + std::string(300, 'x') + "\r\n"},
        {"empty", ""},
    };
    configure(std::string(OPTIONS_REMEMBER) + MENUS);
    for (const Case& c : cases) {
        write_file(drive_c_ / "QUOLEX.REM", c.place);
        QuolexRun result = run("shot:" + shot("top.pbm") + " Esc");
        EXPECT_EQ(result.exit_status, 0) << c.name << result.err;
        const test_support::PbmPicture shown = picture("top.pbm");
        ASSERT_TRUE(shown.valid()) << c.name;
        EXPECT_TRUE(rows_dark(shown, TOP_FILL_X, 11, 26)) << c.name;
        EXPECT_TRUE(rows_light(shown, SUB_FILL_X, 50, 95)) << c.name;
    }

    // A folder where the place file would go: the launch goes on without a word.
    fs::remove(drive_c_ / "QUOLEX.REM");
    fs::create_directory(drive_c_ / "QUOLEX.REM");
    QuolexRun result = run("q Esc");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(marks(), "quick\n");
}

TEST_F(RememberTest, WithoutRememberNoPlaceIsReadOrKept) {
    configure(std::string(OPTIONS_PLAIN) + MENUS);
    write_file(drive_c_ / "QUOLEX.REM", "MSDOS\r\n&Sub\r\n&Three\r\n");
    QuolexRun result = run("shot:" + shot("first.pbm") + " q Esc");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const test_support::PbmPicture shown = picture("first.pbm");
    ASSERT_TRUE(shown.valid());
    EXPECT_TRUE(rows_light(shown, SUB_FILL_X, 50, 95));
    EXPECT_EQ(read_file(drive_c_ / "QUOLEX.REM"), "MSDOS\r\n&Sub\r\n&Three\r\n");

    // Remember=0 is off too; any other number turns it on.
    configure(std::string("[Options]\r\nseparator=|\r\nRemember=0\r\n") + MENUS);
    fs::remove(drive_c_ / "QUOLEX.REM");
    ASSERT_EQ(run("q Esc").exit_status, 0);
    EXPECT_FALSE(fs::exists(drive_c_ / "QUOLEX.REM"));
    configure(std::string("[Options]\r\nseparator=|\r\nRemember= -7\r\n") + MENUS);
    ASSERT_EQ(run("q Esc").exit_status, 0);
    EXPECT_EQ(read_file(drive_c_ / "QUOLEX.REM"), "MSDOS\r\n&Quick\r\n");
}

}  // namespace
