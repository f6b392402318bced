/*
 * Writes real GIF files into a temporary folder and reads them back with a separate reader to
 * check rectangles, delays, colours and pixels. The GifWriter tests hand over each frame with its
 * delay. The ScreenRecorder tests hand over pictures with the time they appeared, in hundredths of
 * a second, and the recorder works out the delays and leaves out pictures that did not change. A
 * file is read only after close or finish has succeeded, as the last frame's delay is known only
 * then.
 */
#include "frontends/recording/gif_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <string>

#include "frontends/recording/screen_recorder.h"
#include "support/gif_frames.h"
#include "support/run_quolex.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using machine::Screen;

// GoogleTest makes a new fixture object for each test, so folder_ is made anew as well. path()
// only builds a name; no file stands there until a writer opens one.
class GifWriterTest : public ::testing::Test {
protected:
    std::string path() const { return (folder_ / "out.gif").string(); }

    test_support::TempFolder folder_{"gif-writer"};
};

// The edges of the rectangle are inclusive: right is 300, the last pixel that differs, not 301.
// Equal screens give an empty rectangle.
TEST(ChangedRectTest, SpansExactlyTheDifferingPixels) {
    Screen before;
    Screen after;
    EXPECT_TRUE(frontends::changed_rect(before, after).empty());
    after.set_pixel(13, 7, true);
    after.set_pixel(300, 150, true);
    const frontends::PixelRect rect = frontends::changed_rect(before, after);
    EXPECT_EQ(rect.left, 13);
    EXPECT_EQ(rect.top, 7);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 150);
    // The last pixel of a row, bit 0 of its last byte.
    Screen corner;
    // A row of 640 pixels takes 80 bytes, and 639 = 79 * 8 + 7. A search that stopped one byte,
    // bit or row early would miss this pixel.
    corner.set_pixel(639, 199, true);
    const frontends::PixelRect last = frontends::changed_rect(before, corner);
    EXPECT_EQ(last.left, 639);
    EXPECT_EQ(last.right, 639);
    EXPECT_EQ(last.top, 199);
}

TEST_F(GifWriterTest, FramesStoreTheChangedRectangleWithTheirDelays) {
    std::string error;
    // The first colour is for set pixels and the second for clear ones, while the file's palette
    // holds them the other way round. Two different colours make a swap visible.
    auto writer = frontends::GifWriter::open(path(), frontends::GifColours{0x102030, 0xA0B0C0}, error);
    ASSERT_TRUE(writer) << error;
    Screen screen;
    ASSERT_TRUE(writer->add_frame(screen, 50));
    // Ten pixels on row 20 and one on row 25 give a rectangle at 100,20 that is 10 wide and,
    // counting both end rows, 6 high.
    for (int x = 100; x <= 109; ++x) screen.set_pixel(x, 20, true);
    screen.set_pixel(104, 25, true);
    ASSERT_TRUE(writer->add_frame(screen, 7));
    ASSERT_TRUE(writer->add_frame(screen, 3));  // unchanged: one pixel stored
    ASSERT_TRUE(writer->close());

    const test_support::GifMovie movie = test_support::read_gif(path());
    ASSERT_TRUE(movie.ok) << movie.error;
    EXPECT_EQ(movie.width, 640);
    EXPECT_EQ(movie.height, 200);
    ASSERT_GE(movie.colours.size(), 2U);
    EXPECT_EQ(movie.colours[0], 0xA0B0C0U);  // clear pixels
    EXPECT_EQ(movie.colours[1], 0x102030U);  // set pixels
    ASSERT_EQ(movie.frames.size(), 3U);
    EXPECT_EQ(movie.frames[0].width, 640);
    EXPECT_EQ(movie.frames[0].height, 200);
    EXPECT_EQ(movie.frames[0].delay_cs, 50);
    const test_support::GifFrame& second = movie.frames[1];
    EXPECT_EQ(second.left, 100);
    EXPECT_EQ(second.top, 20);
    EXPECT_EQ(second.width, 10);
    EXPECT_EQ(second.height, 6);
    EXPECT_EQ(second.delay_cs, 7);
    EXPECT_EQ(movie.frames[2].width * movie.frames[2].height, 1);
    EXPECT_EQ(movie.frames[2].delay_cs, 3);
    // Looks two pixels past the changed rectangle on each side. The frame asked about stores a
    // single pixel itself, so the picture has to come from the frames before it.
    for (int y = 18; y <= 27; ++y) {
        for (int x = 98; x <= 111; ++x) {
            const bool set = (y == 20 && x >= 100 && x <= 109) || (y == 25 && x == 104);
            EXPECT_EQ(movie.index(movie.frames[2], x, y), set ? 1 : 0) << x << "," << y;
        }
    }
}

TEST_F(GifWriterTest, ADelayPastTheFormatsLimitGoesOnInAFrameOfTheSamePicture) {
    std::string error;
    auto writer = frontends::GifWriter::open(path(), frontends::GifColours{}, error);
    ASSERT_TRUE(writer) << error;
    // A GIF frame keeps its delay in 16 bits, 65535 at most. The remaining 70000 - 65535 = 4465
    // hundredths go to a second frame.
    ASSERT_TRUE(writer->add_frame(Screen{}, 70000));
    ASSERT_TRUE(writer->close());
    const test_support::GifMovie movie = test_support::read_gif(path());
    ASSERT_EQ(movie.frames.size(), 2U);
    EXPECT_EQ(movie.frames[0].delay_cs, 65535);
    EXPECT_EQ(movie.frames[1].delay_cs, 70000 - 65535);
}

TEST_F(GifWriterTest, AFileThatCannotBeMadeIsAnErrorNamingIt) {
    std::string error;
    // The folder in the middle does not exist, so the file cannot be created.
    const std::string bad = (folder_ / "no-such-folder" / "out.gif").string();
    EXPECT_FALSE(frontends::GifWriter::open(bad, frontends::GifColours{}, error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
}

// A disk that fills while the recording runs: the process may write files
// of 4 KB at most (a device such as /dev/full is no recording's path).
TEST_F(GifWriterTest, AFullDiskIsReportedWhenTheRecordingEnds) {
    std::string error;
    auto recorder = frontends::ScreenRecorder::open(path(), frontends::GifColours{}, error);
    ASSERT_TRUE(recorder) << error;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
    // write fail with an error the recorder can report, so this has to come before the limit is
    // set.
    const sighandler_t was = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Screen screen;
    for (int i = 0; i < 50; ++i) {
        // Pixels scattered over the whole screen, different for each i, make the frames large and
        // hard to compress, so the file outgrows 4096 bytes.
        for (int k = 0; k < 200; ++k) screen.set_pixel((i * 7 + k * 13) % 640, (i * 3 + k * 11) % 200, (k & 1) != 0);
        recorder->show(screen, i * 10.0);
    }
    const bool finished = recorder->finish(600.0, error);
    // The limit and the signal setting belong to the whole process, so both are put back before
    // later tests write files.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, was);
    EXPECT_FALSE(finished);
    EXPECT_NE(error.find(path()), std::string::npos) << error;
    // What stands at the path is not a half-written recording.
    EXPECT_FALSE(fs::exists(path()));
}

TEST_F(GifWriterTest, TheRecorderWritesAFrameOnlyWhenThePictureChanges) {
    std::string error;
    auto recorder = frontends::ScreenRecorder::open(path(), frontends::GifColours{}, error);
    ASSERT_TRUE(recorder) << error;
    Screen screen;
    recorder->show(screen, 0.0);
    screen.set_pixel(5, 5, true);
    recorder->show(screen, 10.0);
    screen.set_pixel(5, 5, false);
    screen.set_pixel(5, 5, true);  // counted as changes, same pixels
    recorder->show(screen, 20.0);
    Screen other = screen;  // another screen with the same pixels
    recorder->show(other, 30.0);
    other.set_pixel(6, 6, true);
    recorder->show(other, 45.0);
    ASSERT_TRUE(recorder->finish(100.0, error)) << error;
    const test_support::GifMovie movie = test_support::read_gif(path());
    ASSERT_EQ(movie.frames.size(), 3U);
    // The first picture shows from 0 to 10. The second shows from 10 to 45, because the calls at
    // 20 and 30 bring the same pixels and start no frame. The third shows from 45 until finish at
    // 100.
    EXPECT_EQ(movie.frames[0].delay_cs, 10);
    EXPECT_EQ(movie.frames[1].delay_cs, 35);
    EXPECT_EQ(movie.frames[2].delay_cs, 55);
    EXPECT_EQ(movie.index(movie.frames[2], 6, 6), 1);
}

}  // namespace
