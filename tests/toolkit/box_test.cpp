/*
 * Checks message_box by the pixels it draws, the value it returns and the keys it takes. Layout
 * tests end the run while the box waits, so that it can be measured on the screen; the others
 * supply a key or ask for too wide a box and compare the whole screen with an earlier copy. The
 * last test covers show_error and its observer.
 */
#include "toolkit/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_codes.h"
#include "toolkit/error_box.h"
#include "toolkit/key_queue.h"
#include "toolkit/screen_fixture.h"

namespace toolkit_tests {
namespace {

using toolkit::message_box;

class BoxTest : public ScreenTest {
protected:
    // Shows the box with no key to read: the run ends while it waits, with
    // the box still on the screen.
    void show_and_stop(const char* title, const char* line1, const char* line2) {
        // Relies on an empty script: a key still queued could close the box before it is measured.
        const machine::RunResult result = tm.run([&] { return message_box(title, line1, line2); });
        ASSERT_TRUE(result.input_exhausted);
    }
};

TEST_F(BoxTest, ErrorExampleLayout) {
    show_and_stop(" Error! ", "No menu section found for ", "MSDOS");
    // Window (173, 54) to (465, 145), frame 2, title bar rows 54..65.
    EXPECT_EQ(count_set(173, 54, 465, 54), 293);
    // The frame's left side below the title bar: 2 columns by 80 rows (66 to 145) make 160.
    EXPECT_EQ(count_set(173, 66, 174, 145), 160);
    EXPECT_EQ(count_set(464, 66, 465, 145), 160);
    // The two bottom rows between the sides, each 463 - 175 + 1 = 289 pixels long.
    EXPECT_EQ(count_set(175, 144, 463, 145), 2 * 289);
    // One pixel outside the left and top edges is clear, so the window starts exactly at (173,
    // 54).
    EXPECT_FALSE(tm.pixel(172, 100));
    EXPECT_FALSE(tm.pixel(173, 53));
    // Line 1 from (191, 74), line 2 from (191, 93), nothing left of them.
    EXPECT_GT(count_set(191, 74, 200, 84), 0);   // "N"
    EXPECT_GT(count_set(191, 93, 200, 103), 0);  // "M"
    // Character cells are 10 pixels wide, so cell 24 starts at 191 + 24 * 10 = 431.
    EXPECT_GT(count_set(431, 74, 440, 84), 0);   // the "r" of "for", cell 24
    EXPECT_EQ(count_set(175, 66, 190, 113), 0);
    EXPECT_EQ(count_set(175, 66, 463, 73), 0);
    EXPECT_EQ(count_set(241, 93, 463, 103), 0);  // "MSDOS" ends at 240
    // The button: edges on rows 114 and 135 from x 413 to 445.
    EXPECT_EQ(tm.dump(409, 113, 449, 116),
              "........................................."
              "\n"
              "....#################################....\n"
              "..#####################################..\n"
              "..#####################################..\n");
    EXPECT_EQ(tm.dump(409, 134, 449, 136),
              "..#####################################..\n"
              "....#################################....\n"
              ".........................................\n");
    // Inverted block (411, 115) to (447, 134); "Ok" clear on it from (419, 119).
    EXPECT_EQ(count_set(411, 115, 418, 134), 8 * 20);
    EXPECT_EQ(count_set(439, 115, 447, 134), 9 * 20);
    EXPECT_EQ(count_set(411, 115, 447, 118), 37 * 4);
    EXPECT_EQ(count_set(411, 130, 447, 134), 37 * 5);
    // Fewer than all 220 pixels set means that something is cut out of the block where the label
    // stands.
    EXPECT_LT(count_set(419, 119, 438, 129), 20 * 11);
}

TEST_F(BoxTest, KeyClosesTheBoxAndTheScreenComesBack) {
    // A patterned background tells restoring the screen apart from merely clearing it.
    scatter_pixels();
    const machine::Screen before = screen();
    tm.type_keys({test_keys::ESC});
    // Starts at -1, which is neither the 1 of a closed box nor the 0 of a refused one.
    int shown = -1;
    const machine::RunResult result = tm.run([&] {
        shown = message_box(" Error! ", "No menu section found for ", "MSDOS");
        return 0;
    });
    EXPECT_FALSE(result.input_exhausted);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(screen() == before);
    EXPECT_EQ(platform::drawing_depth(), 0);
}

TEST_F(BoxTest, SmallBoxLeavesTheScreenAsItWas) {
    scatter_pixels();
    const machine::Screen before = screen();
    tm.type_keys({test_keys::ENTER});
    // The box's return value becomes the status of the run, hence the 1 expected below.
    const machine::RunResult result = tm.run([] { return message_box("T", nullptr, nullptr); });
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(screen() == before);
}

TEST_F(BoxTest, QueuedKeyCounts) {
    int shown = -1;
    const machine::RunResult result = tm.run([&] {
        // The key goes into the toolkit's own queue and the script stays empty, so a box that went
        // on to poll for a key would exhaust the input.
        toolkit::push_keys(toolkit::SEQ_ENTER);
        shown = message_box("T", nullptr, nullptr);
        return 0;
    });
    EXPECT_FALSE(result.input_exhausted);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(shown, 1);
}

TEST_F(BoxTest, SixtyCharacterLineStartsAtThree) {
    // The longest line accepted, as 61 characters are refused further down. Its width is 60 * 10 +
    // 32 = 632.
    const std::string line(60, 'x');
    show_and_stop("T", line.c_str(), nullptr);
    // W 632, H 72: window (3, 63) to (635, 135).
    EXPECT_EQ(count_set(3, 63, 3, 135), 73);
    EXPECT_EQ(count_set(635, 63, 635, 135), 73);
    EXPECT_EQ(count_set(2, 63, 2, 135), 0);
    EXPECT_GT(count_set(611, 83, 620, 93), 0);  // the 60th character at 21 + 590
    // The text ends at 21 + 600 - 1 = 620, leaving these columns clear up to the frame at 634.
    EXPECT_EQ(count_set(621, 75, 633, 93), 0);
}

TEST_F(BoxTest, SizesWithoutLines) {
    // The 14 characters of "A longer title" give 14 * 10 + 8 = 148 = 393 - 245. "T" would give
    // only 18, so the button decides: 36 + 2 * 18 = 72 = 355 - 283.
    struct Case {
        const char* title;
        int x0, y0, x1, y1;
    };
    // H 53; W the title + 8, at least the button's 36 with 18 on each side.
    const Case cases[] = {
        {"T", 283, 73, 355, 126},
        {nullptr, 283, 73, 355, 126},
        {"A longer title", 245, 73, 393, 126},
    };
    for (const Case& c : cases) {
        // The case before ended with its box still showing, so state and screen start afresh each
        // time.
        platform::reset_program_state();
        fill_screen(false);
        show_and_stop(c.title, nullptr, nullptr);
        const char* name = c.title != nullptr ? c.title : "(none)";
        EXPECT_EQ(count_set(c.x0, c.y0, c.x1, c.y0), c.x1 - c.x0 + 1) << name;
        EXPECT_EQ(count_set(c.x0 - 1, c.y0, c.x0 - 1, c.y1), 0) << name;
        EXPECT_EQ(count_set(c.x0, c.y1, c.x1, c.y1), c.x1 - c.x0 + 1) << name;
        EXPECT_EQ(count_set(c.x0 + 5, c.y1 + 1, c.x0 + 5, c.y1 + 4), 0) << name;
        // The button's edges lie inside the frame: (x1 - 54 + 2) to (x1 - 20).
        EXPECT_EQ(count_set(c.x1 - 52, c.y1 - 31, c.x1 - 20, c.y1 - 31), 33) << name;
        // The button's top row left of the button, starting past the two-pixel frame, has to be
        // clear.
        EXPECT_EQ(count_set(c.x0 + 2, c.y1 - 31, c.x1 - 53, c.y1 - 31), 0) << name;
    }
}

TEST_F(BoxTest, TooWideIsRefusedWithoutDrawingOrReading) {
    // One character over the limit: 61 * 10 + 32 = 642. The title below comes to 64 * 10 + 8 =
    // 648.
    const std::string line(61, 'x');
    const std::string title(64, 't');
    scatter_pixels();
    const machine::Screen before = screen();
    // This key is there to be left alone: steps_left() must still be 1 after both refusals.
    tm.type_keys({test_keys::ESC});
    int wide_line = -1;
    int wide_title = -1;
    const machine::RunResult result = tm.run([&] {
        wide_line = message_box("T", line.c_str(), nullptr);
        wide_title = message_box(title.c_str(), nullptr, nullptr);
        return 0;
    });
    EXPECT_FALSE(result.input_exhausted);
    EXPECT_EQ(wide_line, 0);
    EXPECT_EQ(wide_title, 0);
    EXPECT_TRUE(screen() == before);
    EXPECT_EQ(tm.frontend().steps_left(), 1u);
    EXPECT_EQ(platform::drawing_depth(), 0);
}

// The observer gets only the two texts, so it leaves its result in a variable the test can read.
std::string observed;
void observe(const char* message, const char* detail) {
    observed = std::string(message) + "|" + (detail != nullptr ? detail : "(none)");
}

TEST_F(BoxTest, ShowErrorTellsTheObserverThenShowsTheBox) {
    observed.clear();
    toolkit::set_error_observer(observe);
    show_and_stop(nullptr, nullptr, nullptr);  // a plain box first, to be overdrawn
    // Clears the first box, so the pixels counted at the end come from show_error.
    fill_screen(false);
    const machine::RunResult result = tm.run([] {
        toolkit::show_error("No menu section found for ", "MSDOS");
        return 0;
    });
    // Taken out before the checks, so that later errors do not reach this test's function.
    toolkit::set_error_observer(nullptr);
    EXPECT_TRUE(result.input_exhausted);
    // The run ended while the box was waiting, so the observer must have been called before that.
    EXPECT_EQ(observed, "No menu section found for |MSDOS");
    EXPECT_EQ(count_set(173, 54, 465, 54), 293);  // the example's window
    EXPECT_EQ(count_set(413, 114, 445, 114), 33);
}

}  // namespace
}  // namespace toolkit_tests
