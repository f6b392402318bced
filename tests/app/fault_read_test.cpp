// A read that fails part way through each file the program reads: the
// configuration, a batch file being expanded, the settings file and the
// picture.

#include <string>

#include "app/fault_fixture.h"

namespace fault_test {
namespace {

using ReadFaultTest = SpreadDrivesTest;

// The baseline for the cut configurations: item 2's text shows up dark in rows 49 to 58 here, so a
// count of 0 there later means the item is gone, not that the wrong rows were sampled.
TEST_F(ReadFaultTest, WithoutFaultsTheMenuHasAllItsItems) {
    const auto result = run_spread({"--keys", "shot:" + shot_path("menu").string() + " Esc"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const Shot menu(shot_path("menu"));
    EXPECT_TRUE(highlights_item(menu, 0));
    EXPECT_GT(item_text(menu, 1), 0);
    EXPECT_GT(item_text(menu, 2), 0);
}

TEST_F(ReadFaultTest, AConfigurationCutByAReadFailureKeepsWhatWasRead) {
    // The failure comes within the Listing line: Greeting stays, Third never came.
    const std::string text = config_text();
    // Four bytes into the line: the text before it takes 65 bytes, so the cut is at 69 and the
    // last bytes ahead of it are "&Lis".
    const std::size_t cut = text.find("&Listing") + 4;
    const auto result = run_spread(
        {"--read-fault", "A=" + std::to_string(cut), "--keys", "shot:" + shot_path("menu").string() + " Enter"});
    EXPECT_EQ(result.exit_status, 51) << result.err;
    const Shot menu(shot_path("menu"));
    EXPECT_TRUE(highlights_item(menu, 0));
    // Only Third is checked for absence; what becomes of the half-read Listing line is left open.
    EXPECT_EQ(item_text(menu, 2), 0);
    // The separator option, read before the failure, still cuts the fields.
    const std::string batch = test_support::read_file(drive_c_ / "-1.BAT");
    // The line end right after World is the proof: uncut, the field would carry "|C:\" on into the
    // argument.
    EXPECT_NE(batch.find("ECHO line 0 for World\r\n"), std::string::npos) << batch;
}

TEST_F(ReadFaultTest, AConfigurationUnreadableFromItsFirstByteHasNoMenu) {
    const auto result = run_spread({"--read-fault", "A=0", "--keys", "shot:" + shot_path("box").string() + " Enter"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_TRUE(shows_error_box(Shot(shot_path("box"))));
}

TEST_F(ReadFaultTest, ABatchFileCutByAReadFailureIsReportedAndTheMenuComesBack) {
    // BIG.BAT is at least 1500 bytes long, so byte 700 falls inside it. The second Enter closes
    // the box before the menu is shot.
    const auto result =
        run_spread({"--read-fault", "D=700", "--keys",
                    "Enter shot:" + shot_path("box").string() + " Enter shot:" + shot_path("menu").string() + " Esc"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_TRUE(shows_error_box(Shot(shot_path("box"))));
    const Shot menu(shot_path("menu"));
    // Needed beside the highlight check, which samples row 13 only and so cannot tell whether a
    // box still covers rows 56 to 70.
    EXPECT_FALSE(shows_error_box(menu));
    EXPECT_TRUE(highlights_item(menu, 0));
}

TEST_F(ReadFaultTest, SettingsAndPictureCutByAReadFailureStillGiveTheMenu) {
    struct Case {
        const char* what;
        std::string fault;
    };
    // The picture path starts at byte 18 of the settings, so a cut at 24 leaves "E:\STA" of it.
    const Case cases[] = {
        {"settings file cut in its picture path", "C=24"},
        {"settings file cut in its text lines", "C=120"},
        {"settings file unreadable", "C=0"},
        {"picture cut in its header", "E=64"},
        {"picture cut in its data", "E=1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The shot comes before Down, hence the highlight on item 0; Enter then launches Listing,
        // which gives the 51.
        const auto result =
            run_spread({"--read-fault", c.fault, "--keys", "shot:" + shot_path("menu").string() + " Down Enter"});
        EXPECT_EQ(result.exit_status, 51) << result.err;
        EXPECT_EQ(result.signal, 0);
        const Shot menu(shot_path("menu"));
        EXPECT_TRUE(highlights_item(menu, 0));
        EXPECT_GT(item_text(menu, 2), 0);
    }
}

}  // namespace
}  // namespace fault_test
