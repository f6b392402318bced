/*
 * Paints menu items on a test screen and checks single pixels, so the expected numbers are screen
 * coordinates worked out from the item sizes. A test creates and lays out a menu through `open` or
 * `open_column`, paints some items, then counts set pixels in rectangles or compares a small area
 * as text. The menu opened last stays in `menu` until TearDown releases it. The hot-key text tests
 * draw straight to the screen without a menu.
 */
#include "toolkit/menu_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_hooks.h"
#include "toolkit/hotkey_text.h"
#include "toolkit/menu.h"
#include "toolkit/menu_layout.h"
#include "toolkit/screen_fixture.h"
#include "toolkit/window.h"

namespace toolkit_tests {
namespace {

using namespace toolkit;

class DrawTest : public ScreenTest {
protected:
    // `count` vertical text items of ten shown characters each, opened at (0, 10).
    Menu* open_column(int count, std::uint16_t submenu_index_mask = 0, std::uint16_t flags = 0) {
        texts.clear();
        // The items point into these strings. Without the reserve, growth of the vector could move
        // the strings and leave the earlier pointers dangling.
        texts.reserve(static_cast<std::size_t>(count));
        std::vector<MenuItem> items;
        for (int i = 0; i < count; ++i) {
            texts.push_back("&" + std::string(10, static_cast<char>('a' + i)));
            MenuItem item{texts.back().c_str(), MI_TEXT, {}};
            if ((submenu_index_mask >> i) & 1) {
                item.flags = MI_SUBMENU;
                item.value.submenu = &dummy_submenu();
            }
            items.push_back(item);
        }
        return open(items, flags, 0, 10);
    }
    // Overwrites `menu`, so a test that opens a second one must first close and destroy the one
    // before.
    Menu* open(const std::vector<MenuItem>& items, std::uint16_t flags, int x, int y) {
        const auto n = static_cast<std::int16_t>(items.size());
        menu = menu_create(items.data(), n, n, flags, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        layout(*menu, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        return menu;
    }
    Menu& dummy_submenu() {
        if (sub == nullptr) sub = menu_create(nullptr, 1, 1, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        return *sub;
    }
    void draw_shown(bool select_current = false) {
        for (int i = menu->top; i < menu->count && i < menu->top + menu->visible; ++i) {
            EXPECT_EQ(draw_item(*menu, static_cast<std::int16_t>(i), select_current && i == menu->current), 1);
        }
    }
    // Parity 0 counts set pixels with an even x + y and parity 1 those with an odd one: the two
    // halves of a checkerboard.
    int count_parity(const ItemRect& r, int parity) {
        int n = 0;
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                if ((x + y) % 2 == parity && tm.pixel(x, y)) ++n;
            }
        }
        return n;
    }
    // The window is closed first, while the menu that holds its pointer still exists. The submenu
    // is destroyed separately because the menus here are opened without the flag that makes them
    // its owner.
    void TearDown() override {
        if (menu != nullptr) {
            window_close(menu->window);
            menu_destroy(menu);
        }
        menu_destroy(sub);
        ScreenTest::TearDown();
    }

    std::vector<std::string> texts;
    Menu* menu = nullptr;
    Menu* sub = nullptr;
};

constexpr const char* ARROW_DOWN_ROWS =
    "########\n"
    "###..###\n"
    "###..###\n"
    "###..###\n"
    "#......#\n"
    "##....##\n"
    "###..###\n"
    "########\n";
constexpr const char* ARROW_UP_ROWS =
    "########\n"
    "###..###\n"
    "##....##\n"
    "#......#\n"
    "###..###\n"
    "###..###\n"
    "###..###\n"
    "########\n";

TEST_F(DrawTest, DownArrowOnTheLastShownRowOnly) {
    open_column(12);
    draw_shown();
    // Row 9 spans y 164..180; the column is x 145 (its edge) and 146..153.
    EXPECT_EQ(tm.dump(146, 173, 153, 180), ARROW_DOWN_ROWS);
    EXPECT_EQ(count_set(146, 11, 153, 172), 0);  // no up arrow, nothing else in the column
    // The column's edge is one pixel wide and runs down all ten shown rows: 10 x 17 = 170.
    EXPECT_EQ(count_set(145, 11, 145, 180), 170);
}

TEST_F(DrawTest, UpArrowAfterScrollingAndNoDownArrowOnTheLastItem) {
    open_column(12);
    // The rows now show items 2..11, so items remain above the first row but none below the last.
    menu->top = 2;
    draw_shown();
    EXPECT_EQ(tm.dump(146, 11, 153, 18), ARROW_UP_ROWS);
    EXPECT_EQ(count_set(146, 19, 153, 180), 0);
}

TEST_F(DrawTest, SubmenuMarkTwoColumnsInFromTheEdge) {
    open_column(3, 0b010);
    draw_shown();
    // Item 1: y 28..44, x 1..144; text 21..120; mark cell 132..141.
    EXPECT_GT(count_set(132, 30, 141, 40), 0);
    EXPECT_EQ(count_set(142, 28, 144, 44), 0);
    EXPECT_EQ(count_set(121, 28, 131, 44), 0);
    EXPECT_EQ(count_set(121, 11, 144, 27), 0);  // item 0 has none
}

TEST_F(DrawTest, SubmenuMarkLeftOfTheScrollColumn) {
    // Twelve items do not fit, so a scroll column takes the right side and the mark must leave its
    // edge whole, 17 pixels in item 1.
    open_column(12, 0b010);
    draw_shown();
    // The column's edge is x 145; the mark cell 133..142, then two clear columns.
    EXPECT_GT(count_set(133, 30, 142, 40), 0);
    EXPECT_EQ(count_set(143, 28, 144, 44), 0);
    EXPECT_EQ(count_set(121, 28, 132, 44), 0);
    EXPECT_EQ(count_set(145, 28, 145, 44), 17);
}

TEST_F(DrawTest, NoSubmenuMarkInABar) {
    static const char* texts_in_bar[] = {"&File", "&Edit"};
    std::vector<MenuItem> items = {{texts_in_bar[0], MI_SUBMENU, {}}, {texts_in_bar[1], MI_TEXT, {}}};
    items[0].value.submenu = &dummy_submenu();
    // Item 0 does have a submenu; only the bar flag keeps the space right of its text clear.
    open(items, MF_BAR, 0, 0);
    draw_shown();
    // Item 0: x 1..64; text 11..50.
    EXPECT_GT(count_set(11, 3, 50, 13), 0);
    EXPECT_EQ(count_set(51, 1, 64, 17), 0);
}

TEST_F(DrawTest, SelectedTextIsInvertedWithItsUnderline) {
    // The underline row lies below the 11 glyph rows, so nothing but the underline can change it.
    // Selected, the 10 pixels under the first character are clear and the other 114 set;
    // unselected, it is the reverse.
    open_column(2);
    draw_item(*menu, 0, true);
    draw_item(*menu, 1, false);
    // Underline row y0 + 2 + 11: item 0 row 24, item 1 row 41, under x 21..30.
    EXPECT_EQ(count_set(21, 24, 30, 24), 0);
    EXPECT_EQ(count_set(31, 24, 144, 24), 114);
    EXPECT_EQ(count_set(1, 11, 144, 11), 144);
    EXPECT_EQ(count_set(21, 41, 30, 41), 10);
    EXPECT_EQ(count_set(31, 41, 144, 41), 0);
    EXPECT_EQ(count_set(1, 28, 144, 28), 0);
}

TEST_F(DrawTest, GreyedItemsAreDimmedByTheCheckerboard) {
    open_column(2);
    menu->items[0].flags |= MI_GREYED;
    const ItemRect r = item_rect(*menu, 0);

    // The rectangle has 144 x 17 = 2448 pixels, 1224 in each half of the checkerboard. A full odd
    // half beside an even half with gaps means the text is cut out of the bar on even pixels only.
    draw_item(*menu, 0, true);
    // Selected: the colour-1 bar keeps every odd pixel set; its top row is whole.
    EXPECT_EQ(count_parity(r, 1), area(r.x0, r.y0, r.x1, r.y1) / 2);
    EXPECT_EQ(count_set(r.x0, r.y0, r.x1, r.y0), 144);
    EXPECT_LT(count_parity(r, 0), area(r.x0, r.y0, r.x1, r.y1) / 2);  // the text shows

    // Painted over the selected state, so finding no odd pixel also shows that the old bar was
    // cleared.
    draw_item(*menu, 0, false);
    // Not selected: the text keeps only its even pixels.
    EXPECT_EQ(count_parity(r, 1), 0);
    EXPECT_GT(count_parity(r, 0), 0);
}

TEST_F(DrawTest, SeparatorInAColumnAndInABar) {
    {
        static const char* t = "&aaaaaaaaaa";
        open({{t, MI_TEXT, {}}, {nullptr, MI_SEPARATOR, {}}, {t, MI_TEXT, {}}}, 0, 0, 10);
        draw_shown();
        // Separator: y 28..32, line on y 30 over the client width 1..144.
        EXPECT_EQ(count_set(1, 30, 144, 30), 144);
        EXPECT_EQ(count_set(1, 28, 144, 29), 0);
        EXPECT_EQ(count_set(1, 31, 144, 32), 0);
        EXPECT_EQ(item_rect(*menu, 2).y0, 33);
        // Released here because the next block's `open` replaces the pointer.
        window_close(menu->window);
        menu_destroy(menu);
    }
    {
        static const char* t = "&File";
        open({{t, MI_TEXT, {}}, {nullptr, MI_SEPARATOR, {}}, {t, MI_TEXT, {}}}, MF_BAR, 0, 0);
        draw_shown();
        // Separator: x 65..69, line on x 67 over the client height 1..17.
        EXPECT_EQ(tm.dump(64, 0, 70, 2),
                  "#######\n"
                  "...#...\n"
                  "...#...\n");
        EXPECT_EQ(count_set(67, 1, 67, 17), 17);
        EXPECT_EQ(count_set(65, 1, 66, 17) + count_set(68, 1, 69, 17), 0);
    }
}

TEST_F(DrawTest, BitmapItemIsDrawnAtItsCorner) {
    static const std::uint8_t image[8 + 2] = {1, 0, 1, 0, 8, 0, 2, 0, 0xCA, 0x35};
    // The image travels in the item's text pointer. The frame takes one pixel, so a menu opened at
    // (20, 30) shows it from (21, 31).
    open({{reinterpret_cast<const char*>(image), MI_BITMAP, {}}}, 0, 20, 30);
    draw_item(*menu, 0, false);
    EXPECT_EQ(tm.dump(21, 31, 28, 32),
              "##..#.#.\n"
              "..##.#.#\n");
}

TEST_F(DrawTest, HotKeyTextWithOneMarker) {
    EXPECT_EQ(hotkey_text_width(platform::FONT_10X11, "Abcde&fg"), 70);
    platform::set_colour(1);
    platform::set_replace_rule(0);
    // The marker takes no cell, so "f" is the sixth: 100 + 5 x 10 = 150. Its underline lies at 50
    // + 11 = 61.
    draw_hotkey_text(100, 50, 0, platform::FONT_10X11, "Abcde&fg");
    EXPECT_EQ(count_set(150, 61, 159, 61), 10);
    EXPECT_EQ(count_set(90, 61, 149, 61) + count_set(160, 61, 200, 61), 0);
    EXPECT_GT(count_set(160, 50, 169, 60), 0);  // "g" is the seventh cell
    EXPECT_EQ(count_set(170, 50, 179, 60), 0);  // and the last
}

TEST_F(DrawTest, HotKeyTextWithTwoMarkers) {
    // Of two adjoining markers one is shown, which leaves five characters of 8 pixels: 40.
    EXPECT_EQ(hotkey_text_width(platform::FONT_8X8, "Ab&&cd"), 40);
    platform::set_colour(1);
    draw_hotkey_text(100, 50, 0, platform::FONT_8X8, "Ab&&cd");
    // "Ab&cd": the second marker shows in the third cell and is underlined.
    EXPECT_GT(count_set(116, 50, 123, 57), 0);
    EXPECT_EQ(count_set(116, 58, 123, 58), 8);
    EXPECT_EQ(count_set(90, 58, 115, 58) + count_set(124, 58, 150, 58), 0);
    EXPECT_EQ(count_set(140, 50, 147, 57), 0);
}

TEST_F(DrawTest, LongTextIsCutToTheItemLimit) {
    const std::string text(200, 'x');
    platform::set_colour(1);
    // 79 cells of 8 pixels end at x 631; an 80th would still fit on the screen but must stay
    // clear.
    draw_hotkey_text(0, 0, 0, platform::FONT_8X8, text.c_str());
    EXPECT_GT(count_set(624, 0, 631, 7), 0);  // the 79th cell
    EXPECT_EQ(count_set(632, 0, 639, 7), 0);
}

TEST_F(DrawTest, EnableItemGreysAndRepaintsTextItemsOnly) {
    static const char* t = "&aaaaaaaaaa";
    open({{t, MI_TEXT, {}}, {nullptr, MI_SEPARATOR, {}}, {nullptr, MI_TEXT, {}}}, 0, 0, 10);
    // Painted selected first, so that a missing repaint would leave odd pixels set and fail the
    // check below.
    draw_item(*menu, 0, true);
    enable_item(*menu, 0, false);
    EXPECT_NE(menu->items[0].flags & MI_GREYED, 0);
    // Repainted unselected and greyed: no odd pixel set.
    EXPECT_EQ(count_parity(item_rect(*menu, 0), 1), 0);
    enable_item(*menu, 0, true);
    EXPECT_EQ(menu->items[0].flags & MI_GREYED, 0);
    EXPECT_GT(count_parity(item_rect(*menu, 0), 1), 0);
    // None of these may change a flag: item 1 is a separator, item 2 has no text, and 3 and -1 are
    // outside the menu.
    enable_item(*menu, 1, false);
    enable_item(*menu, 2, false);
    enable_item(*menu, 3, false);
    enable_item(*menu, -1, false);
    EXPECT_EQ(menu->items[1].flags, MI_SEPARATOR);
    EXPECT_EQ(menu->items[2].flags, MI_TEXT);
}

}  // namespace
}  // namespace toolkit_tests
