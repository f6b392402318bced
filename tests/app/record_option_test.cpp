// --record: a scripted session recorded headless, read back frame by frame.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "launcher/leaving.h"

#include "support/gif_frames.h"
#include "support/pbm_picture.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class RecordOptionTest : public ::testing::Test {
protected:

    test_support::QuolexRun run(const std::string& keys) {
        return test_support::run_quolex({"--once", "--display", "none", "--clock", "2026-12-22 09:41:00", "--record",
                                         (scratch_ / "run.gif").string(), "--keys", keys});
    }

    test_support::TempFolder scratch_{"quolex-record"};
};

// The title bar's clock shows minutes, which stay 09:41 for these seconds,
// so the pictures are: the menu, the cursor moved down, and moved back up.
TEST_F(RecordOptionTest, AScriptedSessionGivesAFrameForEachChangeAndEndsOnTheFinalScreen) {
    const fs::path shot = scratch_ / "last.pbm";
    const test_support::QuolexRun result = run("wait:1 Down wait:1 Up wait:1 shot:" + shot.string());
    EXPECT_EQ(result.exit_status, 124) << result.err;
    const test_support::GifMovie movie = test_support::read_gif((scratch_ / "run.gif").string());
    ASSERT_TRUE(movie.ok) << movie.error;
    EXPECT_EQ(movie.width, 640);
    EXPECT_EQ(movie.height, 200);
    ASSERT_EQ(movie.frames.size(), 3U);
    // wait:1 is 19 ticks of 100 / 18.2065 hundredths: 104.36, then 208.72 (209 - 104).
    EXPECT_EQ(movie.frames[0].delay_cs, 104);
    EXPECT_EQ(movie.frames[1].delay_cs, 105);
    // The cursor's move changes only the rows of two menu lines.
    EXPECT_LT(movie.frames[1].height, 40);

    const test_support::PbmPicture picture = test_support::read_pbm(shot);
    ASSERT_TRUE(picture.valid());
    const test_support::GifFrame& last = movie.frames.back();
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 640; ++x) differing += (movie.index(last, x, y) == 1) != (picture.pixel(x, y) == 1);
    }
    EXPECT_EQ(differing, 0);
    // Down and back Up: the first and last pictures are the same.
    EXPECT_EQ(movie.frames.front().canvas, last.canvas);
}

// Leaving plain DOS, the program writes its banner and credit lines, each
// ended by a line feed: the recording shows them as two lines from column 0.
TEST_F(RecordOptionTest, TheClosingBannerIsRecordedAsTwoLinesAtColumnZero) {
    const test_support::QuolexRun result = run("wait:1 Esc");
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, std::string(launcher::BANNER_LINE) + "\n" + launcher::CREDIT_LINE + "\n");
    const test_support::GifMovie movie = test_support::read_gif((scratch_ / "run.gif").string());
    ASSERT_TRUE(movie.ok) << movie.error;
    const test_support::GifFrame& last = movie.frames.back();
    // Ink in 8 x 8 cells: (first x, last x + 1, first y, last y + 1).
    const auto ink = [&](int x0, int x1, int y0, int y1) {
        return test_support::count_set(movie, last, x0, y0, x1 - 1, y1 - 1);
    };
    const int banner_end = static_cast<int>(std::strlen(launcher::BANNER_LINE)) * 8;
    const int credit_end = static_cast<int>(std::strlen(launcher::CREDIT_LINE)) * 8;
    EXPECT_GT(ink(0, 8, 0, 8), 0);  // "Q" in the first cell
    EXPECT_EQ(ink(banner_end, 640, 0, 8), 0);
    EXPECT_GT(ink(0, 8, 8, 16), 0);  // "S" in the first cell of the next row
    EXPECT_EQ(ink(credit_end, 640, 8, 16), 0);
    EXPECT_EQ(ink(0, 640, 16, 200), 0);
}

TEST_F(RecordOptionTest, TheSameScriptRecordsTheSameFileEveryRun) {
    ASSERT_EQ(run("wait:2 Down wait:1").exit_status, 124);
    const auto first = test_support::read_gif((scratch_ / "run.gif").string());
    ASSERT_EQ(run("wait:2 Down wait:1").exit_status, 124);
    const auto second = test_support::read_gif((scratch_ / "run.gif").string());
    ASSERT_TRUE(first.ok && second.ok);
    ASSERT_EQ(first.frames.size(), second.frames.size());
    for (std::size_t i = 0; i < first.frames.size(); ++i) {
        EXPECT_EQ(first.frames[i].delay_cs, second.frames[i].delay_cs) << "frame " << i;
        EXPECT_EQ(first.frames[i].canvas, second.frames[i].canvas) << "frame " << i;
    }
}

TEST_F(RecordOptionTest, AFileThatCannotBeWrittenIsRefusedBeforeTheRun) {
    const std::string bad = (scratch_ / "missing" / "run.gif").string();
    const test_support::QuolexRun result =
        test_support::run_quolex({"--once", "--display", "none", "--record", bad, "--keys", "Esc"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find("--record: cannot write \"" + bad + "\""), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

}  // namespace
