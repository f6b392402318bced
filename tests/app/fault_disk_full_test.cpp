// The disk fills while the launch batch file is written: the error box, the
// menu back, and no launch status.

#include <string>

#include "app/fault_fixture.h"

namespace fault_test {
namespace {

// A batch file long enough that writing its expansion fills more than one
// buffer of the writer.
std::string long_batch() {
    std::string text = "@ECHO OFF\r\n";
    for (int i = 0; text.size() < 1500; ++i) text += "ECHO line " + std::to_string(i) + " for %1\r\n";
    return text;
}

class DiskFullTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        test_support::write_file(drive_c_ / "BIN" / "GREET.BAT", long_batch());
    }
    // Chooses Greeting (the third item) with `free_bytes` left on C:.
    test_support::QuolexRun choose_greeting(std::uintmax_t free_bytes) {
        fs::remove(drive_c_ / "-1.BAT");
        return run({"--disk-free", "C=" + std::to_string(free_bytes), "--keys",
                    "Down Down Enter shot:" + shot_path("error").string() +
                        " Enter shot:" + shot_path("menu").string() + " Esc"});
    }
};

TEST_F(DiskFullTest, FillingTheDiskAnywhereInTheBatchFileShowsTheErrorAndTheMenu) {
    // The full launch batch file, for its size.
    fs::remove(drive_c_ / "-1.BAT");
    const auto whole = run({"--keys", "Down Down Enter"});
    ASSERT_EQ(whole.exit_status, 51) << whole.err;
    const std::uintmax_t size = fs::file_size(drive_c_ / "-1.BAT");
    ASSERT_GT(size, 1500u);

    struct Case {
        const char* where;
        std::uintmax_t free_bytes;
    };
    const Case cases[] = {
        {"at the first byte", 0},
        {"within the first buffer", 100},
        {"in the middle", size / 2},
        {"at the close (the last byte)", size - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const auto result = choose_greeting(c.free_bytes);
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.signal, 0);
        EXPECT_TRUE(shows_error_box(Shot(shot_path("error"))));
        const Shot menu(shot_path("menu"));
        EXPECT_FALSE(shows_error_box(menu));
        EXPECT_TRUE(highlights_item(menu, 2));
    }

    // Room for exactly the whole file: the launch goes ahead.
    const auto fits = choose_greeting(size);
    EXPECT_EQ(fits.exit_status, 51) << fits.err;
    EXPECT_EQ(fs::file_size(drive_c_ / "-1.BAT"), size);
}

TEST_F(DiskFullTest, AFullDiskThenRoomAgainLaunchesOnTheNextTry) {
    // A full D: holds nothing; the batch file goes to C: as always, so a
    // full D: changes nothing.
    const fs::path d = make_drive("d");
    const auto result = run({"--drive", "D=" + d.string(), "--disk-full", "D", "--keys", "Down Down Enter"});
    EXPECT_EQ(result.exit_status, 51) << result.err;
    const auto full = run({"--disk-full", "C", "--keys", "Down Down Enter Enter Esc"});
    EXPECT_EQ(full.exit_status, 0) << full.err;
}

}  // namespace
}  // namespace fault_test
