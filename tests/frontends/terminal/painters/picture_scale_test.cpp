// The size of the picture an image method draws, and the screen scaled to it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "frontends/terminal/io/probe_answers.h"
#include "frontends/terminal/io/terminal_capabilities.h"
#include "frontends/terminal/painters/image_band_sender.h"
#include "frontends/terminal/painters/image_encoding.h"
#include "frontends/terminal/painters/picture_size.h"
#include "machine/screen.h"

namespace frontends {
namespace {

using machine::Screen;

TEST(PictureScale, ThePictureFitsTheTerminalAndXtermsLargestGraphic) {
    struct Case {
        DrawMethod method;
        TerminalPixels pixels;
        PictureSize expected;
        const char* what;
    };
    const Case cases[] = {
        {DrawMethod::sixel, {1600, 800, 0, 0}, {1280, 400}, "twice, the most that fits"},
        {DrawMethod::kitty, {1000, 640, 0, 0}, {640, 200}, "once"},
        {DrawMethod::sixel, {640, 384, 0, 0}, {640, 200}, "exactly once"},
        {DrawMethod::sixel, {480, 288, 0, 0}, {480, 150}, "below once: the width decides"},
        {DrawMethod::kitty, {800, 120, 0, 0}, {384, 120}, "below once: the height decides"},
        {DrawMethod::sixel, {1600, 800, 1000, 1000}, {640, 200}, "inside xterm's largest graphic"},
        {DrawMethod::sixel, {1600, 800, 500, 500}, {500, 156}, "a largest graphic below the screen"},
        {DrawMethod::kitty, {1600, 800, 500, 500}, {1280, 400}, "the sixel limit is not kitty's"},
        {DrawMethod::sixel, {0, 0, 0, 0}, {640, 200}, "pixels unknown"},
        {DrawMethod::sixel, {0, 0, 400, 300}, {400, 125}, "pixels unknown, the largest graphic known"},
    };
    for (const Case& c : cases) {
        const PictureSize got = picture_size_for(c.method, c.pixels);
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

// Whatever a terminal claims, the picture is at most eight times the screen
// each way (5120 x 1600, 8 MB of levels), and a claim no screen could make
// is no claim at all.
TEST(PictureScale, TerminalAnswersAndPixelSizesGiveBoundedPictures) {
    struct Case {
        DrawMethod method;
        const char* answers;  // what the terminal answered
        int width_px;         // TIOCGWINSZ
        int height_px;
        PictureSize expected;
    };
    const Case cases[] = {
        {DrawMethod::sixel, "\x1b[?2;0;100000;100000S\x1b[?62;4c", 1600, 800, {1280, 400}},
        {DrawMethod::sixel, "\x1b[?2;0;999999;999999S\x1b[?62;4c", 0, 0, {640, 200}},
        {DrawMethod::sixel, "\x1b[?2;0;0;0S\x1b[?62;4c", 1600, 800, {1280, 400}},
        {DrawMethod::sixel, "\x1b[?2;0;65535;65535S\x1b[?62;4c", 65535, 65535, {5120, 1600}},
        {DrawMethod::sixel, "\x1b[?2;0;65535;65535S\x1b[?62;4c", 0, 0, {5120, 1600}},
        {DrawMethod::kitty, "\x1b_Gi=31;OK\x1b\\\x1b[?62c", 65535, 65535, {5120, 1600}},
        {DrawMethod::kitty, "\x1b_Gi=31;OK\x1b\\\x1b[?62c", 65535, 200, {640, 200}},
        {DrawMethod::sixel, "\x1b[?2;0;6000;2000S\x1b[?62;4c", 6000, 2000, {5120, 1600}},
    };
    for (const Case& c : cases) {
        const QueryAnswers answers = answers_to(c.answers);
        const TerminalPixels pixels{c.width_px, c.height_px, answers.max_graphic_width, answers.max_graphic_height};
        const PictureSize size = picture_size_for(c.method, pixels);
        EXPECT_EQ(size.width, c.expected.width) << c.width_px << " x " << c.height_px;
        EXPECT_EQ(size.height, c.expected.height) << c.width_px << " x " << c.height_px;
        const Picture picture = scale_screen(Screen().data(), size.width, size.height);
        EXPECT_EQ(picture.levels.size(), static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    }
    // Asked for directly, a picture is held to the same bound.
    const Picture huge = scale_screen(Screen().data(), 100000, 100000);
    EXPECT_EQ(huge.width, 5120);
    EXPECT_EQ(huge.height, 1600);
    EXPECT_NE(encode_sixel(Screen().data(), 1000).find("\"1;1;5120;1600"), std::string::npos);
}

// Under auto an image is drawn only where it is at least as sharp as the
// screen: a whole scale of 1 or more within the terminal's pixels.
TEST(PictureScale, AnImageServesOnlyAtAWholeScale) {
    struct Case {
        DrawMethod method;
        TerminalPixels pixels;
        bool fits;
        const char* what;
    };
    const Case cases[] = {
        {DrawMethod::sixel, {640, 384, 0, 0}, true, "exactly once"},
        {DrawMethod::sixel, {480, 312, 0, 0}, false, "xterm -ti vt340 at 80 x 24"},
        {DrawMethod::kitty, {639, 400, 0, 0}, false, "a pixel short"},
        {DrawMethod::sixel, {1600, 800, 500, 500}, false, "a largest graphic below the screen"},
        {DrawMethod::kitty, {1600, 800, 500, 500}, true, "kitty has no largest graphic"},
        {DrawMethod::sixel, {0, 0, 1000, 1000}, false, "pixels unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(whole_picture_fits(c.method, c.pixels), c.fits) << c.what;
}

// At half size each picture pixel covers 2 x 2 screen pixels.
TEST(PictureScale, AreaAveragingKeepsOnePixelLinesDarkAndBlankStaysWhite) {
    Screen screen;
    for (int y = 0; y < Screen::HEIGHT; ++y) screen.set_pixel(101, y, true);  // a line one pixel wide
    for (int x = 0; x < Screen::WIDTH; ++x) screen.set_pixel(x, 151, true);   // and one across
    for (int y = 40; y < 60; ++y) {
        for (int x = 400; x < 440; ++x) screen.set_pixel(x, y, true);              // a solid block
        for (int x = 500; x < 540; ++x) screen.set_pixel(x, y, (x + y) % 2 == 0);  // a checker
    }
    const Picture half = scale_screen(screen.data(), 320, 100);
    ASSERT_EQ(half.levels.size(), 320u * 100u);
    // Half of each covered pixel is dark: sqrt(1/2) of black, level 3 of 4.
    EXPECT_EQ(half.at(50, 10), 3);
    EXPECT_EQ(half.at(49, 10), 0);
    EXPECT_EQ(half.at(51, 10), 0);
    EXPECT_EQ(half.at(10, 75), 3);
    EXPECT_EQ(half.at(10, 74), 0);
    EXPECT_EQ(half.at(50, 75), 3) << "where the lines cross, 3 of 4 dark: sqrt(3/4) of black, 3.46";
    EXPECT_EQ(half.at(210, 25), PICTURE_BLACK);
    EXPECT_EQ(half.at(260, 25), 3) << "a checker is a grey";
    EXPECT_EQ(half.at(300, 90), 0);
    // At a third, a line covers a third of a pixel and still shows.
    const Picture third = scale_screen(screen.data(), 213, 66);
    int darkest = 0;
    for (int x = 30; x < 37; ++x) darkest = std::max<int>(darkest, third.at(x, 20));
    EXPECT_GE(darkest, 2);
    // At a whole scale every screen pixel is black or white as it is.
    const Picture twice = scale_screen(screen.data(), 1280, 400);
    EXPECT_EQ(twice.at(202, 7), PICTURE_BLACK);
    EXPECT_EQ(twice.at(203, 7), PICTURE_BLACK);
    EXPECT_EQ(twice.at(204, 7), 0);
    EXPECT_EQ(twice.at(201, 7), 0);
}

TEST(PictureScale, AScaledSixelUsesGreysAndFitsItsSize) {
    Screen screen;
    for (int y = 0; y < Screen::HEIGHT; ++y) screen.set_pixel(101, y, true);
    ImageBandSender updater(ImageMethod::sixel, PictureSize{320, 100}, 4, 8, false);
    std::string out;
    updater.render(screen.data(), out);
    EXPECT_NE(out.find("\"1;1;320;100"), std::string::npos);
    EXPECT_NE(out.find("#4;2;25;25;25"), std::string::npos) << "a register for the darkest grey";
    std::string again;
    updater.render(screen.data(), again);
    EXPECT_TRUE(again.empty());
}

// A pixel's level is PICTURE_BLACK * sqrt(share), rounded: worked out by
// hand at the halves (shares of (2k - 1)^2 / 64) and beside them, then the
// same as the square root rounded in doubles for every share of small areas
// and for areas up to the largest a picture has.
TEST(PictureScale, AShareOfDarkPixelsGivesTheRoundedSquareRootsLevel) {
    struct Case {
        std::int64_t dark;
        std::int64_t area;
        int level;
    };
    const Case cases[] = {
        {1, 1000, 1},  // 4 * 0.0316: below a half, still not white
        {1, 64, 1},
        {8, 64, 1},  // 0.5; 1.414
        {9, 64, 2},
        {24, 64, 2},  // 1.5 exactly, a half that goes up; 2.449
        {25, 64, 3},
        {48, 64, 3},  // 2.5; 3.464
        {49, 64, 4},
        {64, 64, 4},                                                            // 3.5; all dark
        {9 * 131072, 64 * 131072, 2},                                           // 1.5 on a large area
        {9 * 131072 - 1, 64 * 131072, 1},                                       // a hair below it
        {std::int64_t{640} * 200 * 65536, std::int64_t{640} * 200 * 65536, 4},  // the whole screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(share_level(c.dark, c.area), c.level) << c.dark << " of " << c.area;
    }
    const auto in_doubles = [](std::int64_t dark, std::int64_t area) {
        const double shown = std::sqrt(static_cast<double>(dark) / static_cast<double>(area));
        return std::max(static_cast<int>(std::lround(shown * PICTURE_BLACK)), 1);
    };
    for (std::int64_t area = 1; area <= 700; ++area) {
        for (std::int64_t dark = 1; dark <= area; ++dark) {
            ASSERT_EQ(share_level(dark, area), in_doubles(dark, area)) << dark << " of " << area;
        }
    }
    for (std::int64_t area = 701; area < std::int64_t{1} << 33; area = area * 3 + 7) {
        for (std::int64_t dark = area / 97 + 1; dark <= area; dark += dark / 5 + 1) {
            ASSERT_EQ(share_level(dark, area), in_doubles(dark, area)) << dark << " of " << area;
        }
    }
}

}  // namespace
}  // namespace frontends
