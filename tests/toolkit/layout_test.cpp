/*
 * Checks how menus are measured and placed. Item sizes come from the text, the image or the
 * separator; `layout` then picks the corner and the number of visible rows and opens the window,
 * and `item_rect` gives positions inside it. In these tests the client area starts one pixel
 * inside the window's corner, and a text row is 17 pixels high. Each test leaves its last menu in
 * `menu` for TearDown.
 */
#include "toolkit/menu_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/menu.h"
#include "toolkit/screen_fixture.h"
#include "toolkit/window.h"

namespace toolkit_tests {
namespace {

using namespace toolkit;

// Texts of `shown` characters besides their marker.
std::vector<MenuItem> text_items(int count, int shown) {
    // Static so that the strings outlive the call, as the items only point to them. The next call
    // clears them, so items from an earlier call must no longer be used.
    static std::vector<std::string> texts;
    texts.clear();
    texts.reserve(static_cast<std::size_t>(count));
    std::vector<MenuItem> items;
    for (int i = 0; i < count; ++i) {
        texts.push_back("&" + std::string(static_cast<std::size_t>(shown), static_cast<char>('a' + i)));
        items.push_back(MenuItem{texts.back().c_str(), MI_TEXT, {}});
    }
    return items;
}

class LayoutTest : public ScreenTest {
protected:
    Menu* make(const std::vector<MenuItem>& items, std::uint16_t flags = 0) {
        const auto n = static_cast<std::int16_t>(items.size());
        menu = menu_create(items.data(), n, n, flags, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        return menu;
    }
    void TearDown() override {
        if (menu != nullptr) {
            window_close(menu->window);
            menu_destroy(menu);
        }
        ScreenTest::TearDown();
    }
    Menu* menu = nullptr;
};

TEST_F(LayoutTest, TwelveItemsAtTheTopScroll) {
    make(text_items(12, 10));
    EXPECT_EQ(item_size(*menu, 0).width, 144);
    EXPECT_EQ(item_size(*menu, 0).height, 17);
    // Ten rows make 170 pixels, and with the frame y1 = 10 + 170 + 1 = 181. An eleventh row would
    // give 10 + 187 + 4 = 201, past the limit of 200, so the menu scrolls. The scroll column adds
    // 9 to the item width: 144 + 9 = 153.
    layout(*menu, 0, 10);
    ASSERT_NE(menu->window, nullptr);
    const Window& w = *menu->window;
    EXPECT_EQ(w.x0, 0);
    EXPECT_EQ(w.y0, 10);
    EXPECT_EQ(w.x1, 154);
    EXPECT_EQ(w.y1, 181);
    EXPECT_EQ(menu->visible, 10);
    EXPECT_EQ(w.client_x, 1);
    EXPECT_EQ(w.client_y, 11);
    EXPECT_EQ(w.client_width, 153);
    EXPECT_EQ(w.client_height, 170);
    EXPECT_TRUE(has_scroll_column(*menu));
    // The frame and the shadow on the screen.
    EXPECT_EQ(count_set(0, 10, 0, 181), 172);
    EXPECT_EQ(count_set(154, 10, 154, 181), 172);
    EXPECT_EQ(count_set(1, 11, 153, 180), 0);
}

TEST_F(LayoutTest, SixItemsNearTheCornerMoveUpAndLeft) {
    make(text_items(6, 7));
    // Six rows do not fit below y 150, so the corner moves up by two rows, 150 - 34 = 116, and
    // four rows are shown. The width is 70 + 44 for the item and 9 for the scroll column, 123,
    // which puts the corner at 633 - 123 = 510.
    layout(*menu, 600, 150);
    ASSERT_NE(menu->window, nullptr);
    const Window& w = *menu->window;
    EXPECT_EQ(menu->visible, 4);
    EXPECT_EQ(w.x0, 510);
    EXPECT_EQ(w.y0, 116);
    EXPECT_EQ(w.x1, 634);
    EXPECT_EQ(w.y1, 185);
    EXPECT_EQ(w.client_width, 123);
    EXPECT_EQ(w.client_height, 68);
}

TEST_F(LayoutTest, CornerIsClamped) {
    struct Case {
        int x, y, x0, y0;
    };
    // A bar of one 1 x 1 bitmap: it never moves up, and moves left only
    // when x + 1 + 6 passes 639.
    static const std::uint8_t dot[8 + 1] = {1, 0, 1, 0, 1, 0, 1, 0, 0x80};
    const std::vector<MenuItem> items = {{reinterpret_cast<const char*>(dot), MI_BITMAP, {}}};
    const Case cases[] = {
        {-5, -5, 0, 0},
        {640, 200, 619, 189},
        {700, 250, 619, 189},
        {639, 199, 632, 199},
    };
    for (const Case& c : cases) {
        make(items, MF_BAR);
        // For (639, 199) neither value is out of range, so nothing is clamped. Then 639 + 1 + 6
        // passes 639 and x becomes 633 - 1 = 632, while y stays because a bar does not move up.
        layout(*menu, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y));
        ASSERT_NE(menu->window, nullptr);
        EXPECT_EQ(menu->window->x0, c.x0) << c.x << "," << c.y;
        EXPECT_EQ(menu->window->y0, c.y0) << c.x << "," << c.y;
        window_close(menu->window);
        menu_destroy(menu);
        menu = nullptr;
    }
}

TEST_F(LayoutTest, ClampedCornerBeforeTheMoves) {
    // x 640 becomes 619 and then moves left by the width test: 633 - 54 = 579.
    // y 200 becomes 189: 189 + 17 + 4 >= 200, so the first item moves it up to 172.
    make(text_items(1, 1));
    layout(*menu, 640, 200);
    EXPECT_EQ(menu->window->x0, 579);
    EXPECT_EQ(menu->window->y0, 172);
}

TEST_F(LayoutTest, BarMeasuresSideBySideAndStretches) {
    static const char* texts[] = {"&File", "&Edit"};
    std::vector<MenuItem> items = {{texts[0], MI_TEXT, {}}, {nullptr, MI_SEPARATOR, {}}, {texts[1], MI_TEXT, {}}};
    make(items, MF_BAR);
    // A bar adds 24 pixels to the text width where a column adds 44. Its separator has a width and
    // no height, the reverse of one in a column.
    EXPECT_EQ(item_size(*menu, 0).width, 40 + 24);
    EXPECT_EQ(item_size(*menu, 1).width, 5);
    EXPECT_EQ(item_size(*menu, 1).height, 0);
    layout(*menu, 0, 0);
    ASSERT_NE(menu->window, nullptr);
    EXPECT_EQ(menu->window->client_width, 64 + 5 + 64);
    EXPECT_EQ(menu->window->client_height, 17);
    EXPECT_FALSE(has_scroll_column(*menu));
    const ItemRect r = item_rect(*menu, 2);
    EXPECT_EQ(r.x0, 1 + 69);
    EXPECT_EQ(r.x1, 1 + 69 + 63);
    EXPECT_EQ(r.y0, 1);
    EXPECT_EQ(r.y1, 17);
    // The old window is closed and its pointer cleared before the same menu is laid out again.
    window_close(menu->window);
    menu->window = nullptr;
    menu->flags = MF_BAR | MF_STRETCH;
    layout(*menu, 20, 0);
    EXPECT_EQ(menu->window->x1, 20 + (633 - 20) + 1);
}

TEST_F(LayoutTest, ItemRectsInAScrolledColumn) {
    make(text_items(12, 10));
    layout(*menu, 0, 10);
    // With ten rows shown, item 11 is in the tenth: 11 + 9 x 17 = 164. The rectangles reach x 153
    // and so include the scroll column.
    menu->top = 2;
    struct Case {
        int index, x0, y0, x1, y1;
    };
    const Case cases[] = {
        {2, 1, 11, 153, 27},  // first shown
        {3, 1, 28, 153, 44},
        {11, 1, 164, 153, 180},  // last item, last row
        {0, 1, 11, 153, 27},     // above the shown rows: first position
    };
    for (const Case& c : cases) {
        const ItemRect r = item_rect(*menu, static_cast<std::int16_t>(c.index));
        EXPECT_EQ(r.x0, c.x0) << c.index;
        EXPECT_EQ(r.y0, c.y0) << c.index;
        EXPECT_EQ(r.x1, c.x1) << c.index;
        EXPECT_EQ(r.y1, c.y1) << c.index;
    }
}

TEST_F(LayoutTest, SeparatorAndBitmapSizes) {
    static const std::uint8_t image[8 + 2 * 3] = {1, 0, 1, 0, 12, 0, 3, 0};
    std::vector<MenuItem> items = {{nullptr, MI_SEPARATOR, {}}, {reinterpret_cast<const char*>(image), MI_BITMAP, {}}};
    // Sizes are available before any layout. A bitmap gets no margin, and an index past the end
    // gives width 0.
    make(items);
    EXPECT_EQ(item_size(*menu, 0).width, 0);
    EXPECT_EQ(item_size(*menu, 0).height, 5);
    EXPECT_EQ(item_size(*menu, 1).width, 12);
    EXPECT_EQ(item_size(*menu, 1).height, 3);
    EXPECT_EQ(item_size(*menu, 2).width, 0);  // no such item
}

}  // namespace
}  // namespace toolkit_tests
