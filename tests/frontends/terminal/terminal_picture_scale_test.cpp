// The size of the picture an image method draws, and the screen scaled to it.

#include <gtest/gtest.h>

#include "frontends/terminal/terminal_frontend.h"
#include "frontends/terminal/terminal_image_encoder.h"
#include "machine/screen.h"

namespace frontends {
namespace {

using machine::Screen;

TEST(PictureScale, ThePictureFitsTheTerminalAndXtermsLargestGraphic) {
    struct Case {
        DrawMethod method;
        TerminalSize size;
        int max_width;
        int max_height;
        PictureSize expected;
        const char* what;
    };
    const Case cases[] = {
        {DrawMethod::sixel, {160, 50, 1600, 800}, 0, 0, {1280, 400}, "twice, the most that fits"},
        {DrawMethod::kitty, {100, 40, 1000, 640}, 0, 0, {640, 200}, "once"},
        {DrawMethod::sixel, {80, 24, 640, 384}, 0, 0, {640, 200}, "exactly once"},
        {DrawMethod::sixel, {80, 24, 480, 288}, 0, 0, {480, 150}, "below once: the width decides"},
        {DrawMethod::kitty, {80, 24, 800, 120}, 0, 0, {384, 120}, "below once: the height decides"},
        {DrawMethod::sixel, {160, 50, 1600, 800}, 1000, 1000, {640, 200}, "inside xterm's largest graphic"},
        {DrawMethod::sixel, {160, 50, 1600, 800}, 500, 500, {500, 156}, "a largest graphic below the screen"},
        {DrawMethod::kitty, {160, 50, 1600, 800}, 500, 500, {1280, 400}, "the sixel limit is not kitty's"},
        {DrawMethod::sixel, {80, 24, 0, 0}, 0, 0, {640, 200}, "pixels unknown"},
        {DrawMethod::sixel, {80, 24, 0, 0}, 400, 300, {400, 125}, "pixels unknown, the largest graphic known"},
    };
    for (const Case& c : cases) {
        const PictureSize got = picture_size_for(c.method, c.size, c.max_width, c.max_height);
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

// At half size each picture pixel covers 2 x 2 screen pixels.
TEST(PictureScale, AreaAveragingKeepsOnePixelLinesDarkAndBlankStaysWhite) {
    Screen screen;
    for (int y = 0; y < Screen::HEIGHT; ++y) screen.set_pixel(101, y, true);   // a line one pixel wide
    for (int x = 0; x < Screen::WIDTH; ++x) screen.set_pixel(x, 151, true);    // and one across
    for (int y = 40; y < 60; ++y) {
        for (int x = 400; x < 440; ++x) screen.set_pixel(x, y, true);           // a solid block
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
    ImageUpdater updater(ImageMethod::sixel, PictureSize{320, 100}, 4, 8, false);
    std::string out;
    updater.render(screen.data(), out);
    EXPECT_NE(out.find("\"1;1;320;100"), std::string::npos);
    EXPECT_NE(out.find("#4;2;25;25;25"), std::string::npos) << "a register for the darkest grey";
    std::string again;
    updater.render(screen.data(), again);
    EXPECT_TRUE(again.empty());
}

}  // namespace
}  // namespace frontends
