#include "toolkit/window.h"

#include <gtest/gtest.h>

#include "machine/program_heap.h"
#include "platform/dos_memory.h"
#include "platform/image_record.h"
#include "support/key_codes.h"
#include "toolkit/screen_fixture.h"

namespace toolkit_tests {
namespace {

using toolkit::Window;
using toolkit::window_close;
using toolkit::window_open;

class WindowTest : public ScreenTest {};

TEST_F(WindowTest, ErrorExampleGeometryAndSavedImage) {
    const std::size_t used_before = tm.machine().heap().used();
    Window* w = window_open(100, 50, 300, 120, 0x52, " Error! ");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->flags, 0x52);
    EXPECT_EQ(w->font, platform::FONT_10X11);
    EXPECT_EQ(w->client_x, 102);
    EXPECT_EQ(w->client_y, 62);
    EXPECT_EQ(w->client_width, 197);
    EXPECT_EQ(w->client_height, 57);
    ASSERT_NE(w->saved_image, nullptr);
    EXPECT_EQ(w->saved_size, 1958u);
    EXPECT_EQ(platform::image_width(w->saved_image), 207);  // 100 .. 306
    EXPECT_EQ(platform::image_height(w->saved_image), 75);  // 50 .. 124
    EXPECT_EQ(tm.machine().heap().used() - used_before,
              machine::ProgramHeap::cost(sizeof(Window)) + machine::ProgramHeap::cost(1958));
    window_close(w);
    EXPECT_EQ(tm.machine().heap().used(), used_before);
}

TEST_F(WindowTest, ErrorExamplePixels) {
    // The screen starts fully set, so the cleared client area and the clear half of the shadow's
    // pattern stand out.
    fill_screen(true);
    Window* w = window_open(100, 50, 300, 120, 0x52, " Error! ");
    ASSERT_NE(w, nullptr);
    // Title bar rows 50..61 over the whole width, above the text's first row.
    EXPECT_EQ(count_set(100, 50, 300, 50), 201);
    // The bar is solid where there is no text. In the title the leading space fills x 160 to 169,
    // so the 'E' lies in 170 to 179, the cell tested next.
    EXPECT_EQ(count_set(100, 51, 159, 61), area(100, 51, 159, 61));  // left of the text
    // The text " Error! " starts at x 160: its 'E' shows clear pixels on the bar.
    EXPECT_LT(count_set(170, 51, 179, 61), area(170, 51, 179, 61));
    // Frame of two pixels below the bar; client area clear.
    EXPECT_EQ(count_set(100, 62, 101, 120), area(100, 62, 101, 120));
    EXPECT_EQ(count_set(299, 62, 300, 120), area(299, 62, 300, 120));
    EXPECT_EQ(count_set(102, 119, 298, 120), area(102, 119, 298, 120));
    EXPECT_EQ(count_set(102, 62, 298, 118), 0);
    // Shadow: right strip x 301..306 from y 54, lower strip y 121..124
    // from x 105; the checkerboard sets pixels where x + y is odd.
    for (int y = 50; y <= 126; ++y) {
        for (int x = 298; x <= 308; ++x) {
            // The window itself was checked above. What remains is either shadow, where for
            // example (301, 54) is set because 355 is odd and (302, 54) is clear, or untouched
            // background, which is still set.
            if (x <= 300 && y <= 120) continue;
            const bool in_shadow = x >= 301 && x <= 306 && y >= 54 && y <= 124;
            const bool below = y >= 121 && y <= 124 && x >= 105 && x <= 306;
            const bool expected = (in_shadow || below) ? ((x + y) % 2 == 1) : true;
            EXPECT_EQ(tm.pixel(x, y), expected) << x << "," << y;
        }
    }
    // Lower strip start: column 104 untouched, 105 cleared, 106 patterned.
    EXPECT_EQ(tm.dump(103, 121, 108, 124),
              "##.#.#\n"
              "##..#.\n"
              "##.#.#\n"
              "##..#.\n");
    window_close(w);
}

TEST_F(WindowTest, OpenThenCloseRestoresEveryPixel) {
    struct Case {
        int x0, y0, x1, y1;
        std::uint16_t flags;
        const char* title;
    };
    const Case cases[] = {
        {100, 50, 300, 120, 0x52, " Error! "},
        {560, 150, 639, 199, 0x51, nullptr},  // shadow past both edges
        {600, 190, 630, 198, 0x53, "x"},
        {-20, -10, 40, 30, 0x51, nullptr},  // starts above and left of the screen
        {0, 0, 639, 199, 0x51, nullptr},
        {630, 100, 700, 120, 0x51, nullptr},  // reaches past the right edge
        {650, 100, 700, 120, 0x51, nullptr},  // wholly off the screen
        {7, 3, 8, 4, 0x71, nullptr},
    };
    for (const Case& c : cases) {
        scatter_pixels();
        const machine::Screen before = screen();
        Window* w = window_open(static_cast<std::int16_t>(c.x0), static_cast<std::int16_t>(c.y0),
                                static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1), c.flags, c.title);
        ASSERT_NE(w, nullptr);
        if (c.x0 >= 0 && c.x0 < 640 && c.y0 >= 0 && c.y0 < 200) {
            EXPECT_FALSE(screen() == before) << c.x0 << "," << c.y0;
        }
        window_close(w);
        EXPECT_TRUE(screen() == before) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

TEST_F(WindowTest, EdgeWindowSavesOnlyTheOnScreenPart) {
    Window* w = window_open(560, 150, 639, 199, 0x51, nullptr);
    ASSERT_NE(w, nullptr);
    // 86 x 54 with the shadow, 80 x 50 on the screen; the buffer keeps its full size.
    EXPECT_EQ(w->saved_size, 8u + 11u * 54u);
    EXPECT_EQ(platform::image_width(w->saved_image), 80);
    EXPECT_EQ(platform::image_height(w->saved_image), 50);
    window_close(w);
}

TEST_F(WindowTest, FrameZeroLeavesClientAsOuterRectangle) {
    fill_screen(true);
    Window* w = window_open(10, 20, 49, 39, 0x40, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->client_x, 10);
    EXPECT_EQ(w->client_y, 20);
    EXPECT_EQ(w->client_width, 40);
    EXPECT_EQ(w->client_height, 20);
    EXPECT_EQ(count_set(10, 20, 49, 39), 0);
    // The lines just outside the window, 42 pixels long from x 9 to 50, must still be set: without
    // a frame, nothing is drawn beyond the given rectangle.
    EXPECT_EQ(count_set(9, 19, 50, 19), 42);
    EXPECT_EQ(count_set(9, 40, 50, 40), 42);
    EXPECT_TRUE(tm.pixel(9, 30));
    EXPECT_TRUE(tm.pixel(50, 30));
    window_close(w);
}

TEST_F(WindowTest, FrameOneOutline) {
    Window* w = window_open(10, 20, 19, 25, 0x01, nullptr);
    ASSERT_NE(w, nullptr);
    // The dump takes in a margin of one pixel on each side, so drawing outside the 10 x 6 outline
    // would show as well.
    EXPECT_EQ(tm.dump(9, 19, 20, 26),
              "............\n"
              ".##########.\n"
              ".#........#.\n"
              ".#........#.\n"
              ".#........#.\n"
              ".#........#.\n"
              ".##########.\n"
              "............\n");
    EXPECT_EQ(w->client_x, 11);
    EXPECT_EQ(w->client_width, 8);
    window_close(w);
}

TEST_F(WindowTest, SmallFontTitleBarIsNineHigh) {
    Window* w = window_open(10, 10, 109, 59, 0x21, "Hi");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->font, platform::FONT_8X8);
    EXPECT_EQ(w->client_y, 19);
    // The bar is the 8 rows of the font plus one. Of the 50 rows, 9 go to the bar and 1 to the
    // bottom frame, which leaves 40.
    EXPECT_EQ(w->client_height, 50 - 2 - 8);
    // Rows 10..18 form the bar; row 19 is the client's first row, clear inside the frame.
    EXPECT_EQ(count_set(10, 10, 109, 10), 100);
    EXPECT_EQ(count_set(10, 18, 40, 18), 31);
    EXPECT_EQ(count_set(11, 19, 108, 19), 0);
    window_close(w);
}

TEST_F(WindowTest, WideFrameMakesTheBarTaller) {
    Window* w = window_open(10, 10, 109, 79, 0x2E, "Hi");  // frame 14, small font
    ASSERT_NE(w, nullptr);
    // The small font needs a bar of only 9 rows, but the frame is 14 wide, so the client starts 14
    // rows down, and the height loses 14 at the top and 14 at the bottom.
    EXPECT_EQ(w->client_y, 10 + 14);
    EXPECT_EQ(w->client_height, 70 - 28);
    window_close(w);
}

TEST_F(WindowTest, WithoutSavingThePictureStays) {
    // 0x11 is the 0x51 of other tests without the 0x40 bit, and no image is saved. Closing then
    // has nothing to put back, so the frame's corners stay on the screen.
    Window* w = window_open(10, 10, 50, 30, 0x11, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->saved_image, nullptr);
    window_close(w);
    EXPECT_TRUE(tm.pixel(10, 10));
    EXPECT_TRUE(tm.pixel(50, 30));
    // Closing no window at all is allowed and does nothing that the test could notice.
    window_close(nullptr);
}

TEST_F(WindowTest, InsideABracketTheWindowLeavesItsState) {
    platform::begin_drawing();
    Window* titled = window_open(10, 10, 109, 59, 0x21, "Hi");
    // This is a reference to the live state, so the later checks through s see what the second
    // window left.
    const platform::DrawState& s = platform::draw_state();
    EXPECT_EQ(s.colour, 1);
    EXPECT_EQ(s.replace_rule, 3);
    EXPECT_EQ(s.font, platform::FONT_8X8);
    EXPECT_EQ(s.fill_pattern[0], 0x55);
    EXPECT_EQ(s.fill_pattern[1], 0xAA);
    window_close(titled);
    // Changes the font so that the next check can tell whether a window without a title touches
    // it. It does not, although the flags are the same as before.
    platform::set_font(platform::FONT_10X11);
    Window* plain = window_open(10, 10, 109, 59, 0x21, nullptr);
    EXPECT_EQ(s.replace_rule, 0);
    EXPECT_EQ(s.font, platform::FONT_10X11);
    window_close(plain);
    platform::end_drawing();
    EXPECT_EQ(platform::drawing_depth(), 0);
}

TEST_F(WindowTest, OutsideABracketTheCallersStateComesBack) {
    platform::set_colour(0);
    platform::set_replace_rule(2);
    Window* w = window_open(10, 10, 109, 59, 0x52, "Hi");
    EXPECT_EQ(platform::draw_state().colour, 0);
    EXPECT_EQ(platform::draw_state().replace_rule, 2);
    // The caller's settings must come back in two places, the program's own record and the
    // machine's graphics services.
    EXPECT_EQ(tm.machine().graphics().colour(), 0);
    EXPECT_EQ(tm.machine().graphics().replace_rule(), 2);
    window_close(w);
}

class WindowMemoryTest : public ScreenTest {
protected:
    WindowMemoryTest() : ScreenTest(small_memory()) {}
    // Must be static, because it is called to build the argument for the base class, before this
    // object's own part exists.
    static machine::MachineConfig small_memory() {
        machine::MachineConfig config;
        config.memory_kb = 1;
        return config;
    }
};

TEST_F(WindowMemoryTest, NoMemoryForTheObjectReturnsNone) {
    // Uses up the heap in small pieces, so that the Window object itself cannot be allocated. The
    // open must then return null before it draws anything or leaves a drawing bracket open.
    while (platform::program_alloc(16) != nullptr) {
    }
    fill_screen(false);
    EXPECT_EQ(window_open(10, 10, 50, 30, 0x51, "x"), nullptr);
    EXPECT_EQ(count_set(0, 0, 639, 199), 0);
    EXPECT_EQ(platform::drawing_depth(), 0);
}

TEST_F(WindowMemoryTest, NoMemoryForTheImageIsFatal) {
    // The fatal error waits for a key, and this Enter answers it. The last check, that no steps
    // are left, shows that the key was really consumed.
    tm.type_keys({test_keys::ENTER});
    const machine::RunResult result = tm.run([] {
        // The Window object still fits in 1 KB, but the image does not: 646 x 204 pixels with the
        // shadow need 8 + 81 * 204 = 16532 bytes. The program ends with status 1 and never reaches
        // the return 0.
        toolkit::window_open(0, 0, 639, 199, 0x51, nullptr);
        return 0;
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(result.input_exhausted);
    EXPECT_EQ(tm.program_stderr(), "Fatal Error: Out of memory\nPress Any Key\n");
    EXPECT_EQ(tm.frontend().steps_left(), 0u);
}

}  // namespace
}  // namespace toolkit_tests
