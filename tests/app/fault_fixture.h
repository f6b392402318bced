#pragma once
// Whole-program runs for the failure paths: a scratch folder holding drive
// folders (C: a copy of the demo drive), the quolex command run once
// headless on them, and the pixels of the screenshots it wrote.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/drive_folder.h"
#include "support/host_files.h"
#include "support/pbm_picture.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace fault_test {

namespace fs = std::filesystem;

// A monochrome screenshot (P4): pixel(x, y) is true where it is dark.
class Shot {
public:
    explicit Shot(const fs::path& file) : picture_(test_support::read_pbm(file)) {}
    bool valid() const { return picture_.width == 640 && picture_.height == 200; }
    bool pixel(int x, int y) const { return picture_.pixel(x, y) != 0; }
    // Dark pixels of row y from x0 to x1 inclusive.
    int dark_in_row(int y, int x0, int x1) const { return picture_.count_set(x0, y, x1, y); }

private:
    test_support::PbmPicture picture_;
};

// The error box, centred on the screen whatever its width: its dark title
// band (row 56, x 200 to 440) above its clear inside (row 70).
inline bool shows_error_box(const Shot& shot) {
    return shot.valid() && shot.dark_in_row(56, 200, 440) == 241 && shot.dark_in_row(70, 200, 440) == 0;
}

// The top menu's highlight bar across item `index` (0 first; items are 17
// rows high from row 11): a dark row above the item's text, x 2 to 100.
inline bool highlights_item(const Shot& shot, int index) {
    return shot.valid() && shot.dark_in_row(13 + 17 * index, 2, 100) == 99;
}

class FaultTest : public ::testing::Test {
protected:

    // A further drive folder under the scratch folder.
    fs::path make_drive(const std::string& name) {
        fs::path folder = scratch_ / name;
        fs::create_directories(folder);
        return folder;
    }
    fs::path shot_path(const std::string& name) const { return scratch_ / (name + ".pbm"); }

    // quolex --once --display none on drive C: (unless `args` maps it) with a fixed clock.
    test_support::QuolexRun run(std::vector<std::string> args) {
        std::vector<std::string> all = {
            "--once", "--display", "none", "--clock", "2024-06-23 13:05:00", "--drive", "C=" + drive_c_.string()};
        all.insert(all.end(), args.begin(), args.end());
        return test_support::run_quolex(all);
    }

    test_support::TempFolder scratch_{"quolex-fault"};
    test_support::DriveFolder drive_c_ = test_support::DriveFolder::demo_copy();
};

// Drives for faults met one place at a time: A: holds the configuration,
// C: the demo drive with a settings file naming E:\START.PCX, D: a long
// batch file, E: the picture. The menu: Greeting (D:\BIG.BAT, in C:\),
// Listing (in C:\), Third (in E:\).
class SpreadDrivesTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        drive_a_ = make_drive("a");
        drive_d_ = make_drive("d");
        drive_e_ = make_drive("e");
        test_support::write_file(drive_a_ / "QUOLEX.INI", config_text());
        std::string settings = test_support::read_file(drive_c_ / "_DAT" / "SETUP.ENV");
        const std::string picture = "E:\\START.PCX";
        settings.replace(18, 128, picture + std::string(128 - picture.size(), '\0'));
        test_support::write_file(drive_c_ / "_DAT" / "SETUP.ENV", settings);
        fs::copy_file(drive_c_ / "_DAT" / "START.PCX", drive_e_ / "START.PCX");
        std::string batch = "@ECHO OFF\r\n";
        for (int i = 0; batch.size() < 1500; ++i) batch += "ECHO line " + std::to_string(i) + " for %1\r\n";
        test_support::write_file(drive_d_ / "BIG.BAT", batch);
    }
    static std::string config_text() {
        return "[Options]\r\nseparator=|\r\n[MSDOS]\r\n&Greeting=D:\\BIG.BAT World|C:\\\r\n"
               "&Listing=ls|C:\\\r\n&Third=date|E:\\\r\n&Fourth=ls|D:\\\r\n";
    }
    test_support::QuolexRun run_spread(std::vector<std::string> args) {
        std::vector<std::string> all = {"--drive", "A=" + drive_a_.string(), "--drive", "D=" + drive_d_.string(),
                                        "--drive", "E=" + drive_e_.string()};
        all.insert(all.end(), args.begin(), args.end());
        return run(all);
    }
    // Dark pixels where the text of top-menu item `index` stands.
    static int item_text(const Shot& shot, int index) {
        int count = 0;
        for (int y = 15 + 17 * index; y <= 24 + 17 * index; ++y) count += shot.dark_in_row(y, 10, 100);
        return count;
    }

    fs::path drive_a_;
    fs::path drive_d_;
    fs::path drive_e_;
};

}  // namespace fault_test
