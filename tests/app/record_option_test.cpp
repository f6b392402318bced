// --record: a scripted session recorded headless, read back frame by frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
