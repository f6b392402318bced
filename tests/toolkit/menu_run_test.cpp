/*
 * Runs whole menus against typed keys and checks the result, the path of the selection and the
 * screen. A menu asks for each key through read_key, which WatchedMenu overrides to note the state
 * before the key is taken. Hot keys and moves between pull-downs work by queuing further keys, so
 * a run can have more reads than typed keys. Submenus run inside the run of their parent, and the
 * result tells the parent whether to go on or to end as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "machine/graphics_services.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "platform/draw_state.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "support/key_codes.h"
#include "support/program_fixture.h"
#include "toolkit/key_queue.h"
#include "toolkit/menu.h"
#include "toolkit/menu_layout.h"
#include "toolkit/menu_run.h"
#include "toolkit/window.h"

namespace {

using namespace toolkit;

// Records what the menu looked like each time it asked for a key.
class WatchedMenu : public Menu {
public:
    using Menu::Menu;
    // Notes the position before fetching the key, so the first entry is the start and each later
    // one the effect of the key before. `on_read` runs while the window is open and may inspect or
    // change the screen.
    KeyCode read_key() override {
        currents.push_back(current);
        tops.push_back(top);
        if (on_read) on_read(*this);
        KeyCode k = get_key();
        keys.push_back(k);
        return k;
    }
    std::vector<KeyCode> keys;
    // 77 is a result of its own for F1, by which a test can see that the value ends the run and is
    // returned.
    MenuResult unhandled_key(KeyCode key) override {
        unhandled.push_back(key);
        return key == test_keys::F1 ? 77 : MENU_CONTINUE;
    }
    std::vector<int> currents;
    std::vector<int> tops;
    std::vector<KeyCode> unhandled;
    std::function<void(WatchedMenu&)> on_read;
};

MenuItem text_item(const char* text, std::int16_t value, std::uint16_t flags = MI_VALUE) {
    MenuItem item;
    item.text = text;
    item.flags = flags;
    item.value.number = value;
    return item;
}

MenuItem submenu_item(const char* text, Menu* submenu) {
    MenuItem item;
    item.text = text;
    item.flags = MI_SUBMENU;
    item.value.submenu = submenu;
    return item;
}

class MenuRunTest : public test_support::ProgramFixture {
protected:
    MenuRunTest() : ProgramFixture({}, test_support::StartScreen::graphics) {}
    // Runs the menu as the program, with the keys typed; the result of run.
    // Menus live in the program's memory, which each run starts afresh, so
    // a test's whole body runs as the program.
    void in_program(const std::function<void()>& body) {
        const machine::RunResult ran = as_program(body);
        EXPECT_FALSE(ran.input_exhausted) << "the program wanted more keys";
    }
    // Keys a run does not use stay for the next one, so each list must be exactly what its run
    // consumes.
    MenuResult run_menu(Menu& menu, std::initializer_list<KeyCode> keys, std::int16_t x = 100, std::int16_t y = 20) {
        tm.type_keys(keys);
        return run(menu, x, y);
    }
};

TEST_F(MenuRunTest, HotKeysTakeTheLowerIndexMatchGreyedButNotSkipped) {
    in_program([&] {
        const MenuItem items[] = {
            text_item("&Alpha", 10), text_item("&Beta", 11, MI_VALUE | MI_GREYED),
            text_item("&bravo", 12), text_item("&Charlie", 13, MI_VALUE | MI_SKIP),
            text_item("&cat", 14),
        };
        WatchedMenu menu(items, 5, 5, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        // 'b' moves to the greyed Beta, whose queued Enter chooses nothing;
        // 'C' (upper case) passes the skipped Charlie and chooses cat.
        EXPECT_EQ(run_menu(menu, {test_keys::LOWER_B, 0x2E43}), 14);
        // Two typed keys give four reads. The first Enter is queued by "b" and finds Beta greyed,
        // so the menu stays on 1; "C" then moves to 4 and its queued Enter returns 14.
        EXPECT_EQ(menu.currents, (std::vector<int>{0, 1, 1, 4}));
        EXPECT_EQ(menu.window, nullptr);
    });
}

TEST_F(MenuRunTest, SpaceOnAValueDoesNothingEnterChoosesOtherKeysGoToUnhandled) {
    in_program([&] {
        const MenuItem items[] = {text_item("One", 1), text_item("Two", 2)};
        WatchedMenu menu(items, 2, 2, 0, 1, 0, MENU_WINDOW_FLAGS, nullptr);
        // The menu starts on item 1. Space leaves it there, Up moves to item 0, and Enter returns
        // that item's value. For 0x48E0 only the low byte, 0xE0, is passed on.
        EXPECT_EQ(run_menu(menu, {test_keys::SPACE, test_keys::UP, 0x48E0, test_keys::ENTER}), 1);
        // E0h is a character, not a cursor key: it reaches unhandled_key reduced.
        EXPECT_EQ(menu.unhandled, (std::vector<KeyCode>{0x00E0}));
        EXPECT_EQ(run_menu(menu, {test_keys::F1}), 77);
    });
}

TEST_F(MenuRunTest, HomeOntoASkippedItemWrapsToTheLastThatIsNot) {
    in_program([&] {
        const MenuItem items[] = {
            text_item("-", 0, MI_SEPARATOR | MI_SKIP),
            text_item("One", 1),
            text_item("Two", 2),
            text_item("-", 0, MI_SEPARATOR | MI_SKIP),
        };
        WatchedMenu menu(items, 4, 4, 0, 1, 0, MENU_WINDOW_FLAGS, nullptr);
        // Home lands on 0, which is skipped; one step up wraps to 3, also skipped, and another
        // reaches 2. Each step is a read of its own, though only Home and Enter were typed.
        EXPECT_EQ(run_menu(menu, {test_keys::HOME, test_keys::ENTER}), 2);
        EXPECT_EQ(menu.currents, (std::vector<int>{1, 0, 3, 2}));
    });
}

class TwelveItemMenuTest : public MenuRunTest {
protected:
    TwelveItemMenuTest() {
        for (int i = 0; i < 12; ++i) items[i] = text_item(texts[i], static_cast<std::int16_t>(100 + i));
    }
    const char* texts[12] = {"&a item", "&b item", "&c item", "&d item", "&e item", "&f item",
                             "&g item", "&h item", "&i item", "&j item", "&k item", "&l item"};
    MenuItem items[12];
};

TEST_F(TwelveItemMenuTest, WrapScrollsToTheLastAndBackToTheTop) {
    in_program([&] {
        WatchedMenu menu(items, 12, 12, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        // Showing item 11 in the last of ten rows needs top = 2; wrapping back to item 0 needs top
        // = 0.
        EXPECT_EQ(run_menu(menu, {test_keys::UP, test_keys::DOWN, test_keys::ESC}, 0, 10), MENU_ESCAPE);
        EXPECT_EQ(menu.visible, 10);
        EXPECT_EQ(menu.currents, (std::vector<int>{0, 11, 0}));
        EXPECT_EQ(menu.tops, (std::vector<int>{0, 2, 0}));
    });
}

TEST_F(TwelveItemMenuTest, HotKeyOutsideTheShownRowsScrollsBeforeChoosing) {
    in_program([&] {
        WatchedMenu menu(items, 12, 12, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        // The low byte 0x6C is "l", the hot key of item 11. The menu has already scrolled when the
        // queued Enter is read.
        EXPECT_EQ(run_menu(menu, {0x266C}, 0, 10), 111);
        EXPECT_EQ(menu.currents, (std::vector<int>{0, 11}));
        EXPECT_EQ(menu.tops, (std::vector<int>{0, 2}));
    });
}

TEST_F(TwelveItemMenuTest, AMoveRepaintsOnlyTheTwoItemsInvolved) {
    in_program([&] {
        WatchedMenu menu(items, 12, 12, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        int reads = 0;
        int x0 = 0, y0 = 0, y3 = 0;
        menu.on_read = [&](WatchedMenu& m) {
            ++reads;
            if (reads == 1) {
                ItemRect first = item_rect(m, 0);
                ItemRect fourth = item_rect(m, 3);
                x0 = first.x1 - 12;  // inside the item, right of its text
                y0 = first.y0 + 1;
                y3 = fourth.y0 + 1;
                ASSERT_TRUE(tm.pixel(x0, y0));   // selected: colour 1
                ASSERT_FALSE(tm.pixel(x0, y3));  // not selected
                // Puts wrong pixels on the screen on purpose. The one in item 3 stays until that
                // row is painted again, so it shows whether a move painted more than it had to.
                screen().set_pixel(x0, y0, false);
                screen().set_pixel(x0, y3, true);
            } else if (reads == 2) {
                // After Down: item 0 repainted unselected, item 3 untouched.
                EXPECT_FALSE(tm.pixel(x0, y0));
                EXPECT_TRUE(tm.pixel(x0, y3));
            } else if (reads == 4) {
                // After a wrap that scrolled, every shown row was repainted.
                EXPECT_FALSE(tm.pixel(x0, y3));
            }
        };
        EXPECT_EQ(run_menu(menu, {test_keys::DOWN, test_keys::UP, test_keys::UP, test_keys::ESC}, 0, 10), MENU_ESCAPE);
        EXPECT_EQ(reads, 4);
    });
}

TEST_F(MenuRunTest, EscClosesOneLevelCtrlCClosesThemAll) {
    in_program([&] {
        // The menus are local objects, so none has the owning flag, and the inner ones are
        // declared first so that they outlive the menus that point to them.
        const MenuItem inner_items[] = {text_item("Deep", 7)};
        WatchedMenu inner(inner_items, 1, 1, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        const MenuItem middle_items[] = {text_item("Open", 5), submenu_item("&More", &inner)};
        WatchedMenu middle(middle_items, 2, 2, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        const MenuItem top_items[] = {submenu_item("&File", &middle), text_item("Quit", 9)};
        WatchedMenu top(top_items, 2, 2, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        machine::Screen blank = screen();

        // Open File, leave it with Esc: the top menu stays on File; Esc leaves it.
        EXPECT_EQ(run_menu(top, {test_keys::ENTER, test_keys::ESC, test_keys::ESC}), MENU_ESCAPE);
        // Two reads at item 0: one before File opens and one after Esc has closed it. Comparing
        // the whole screen shows that closing restored what was underneath.
        EXPECT_EQ(top.currents, (std::vector<int>{0, 0}));
        EXPECT_EQ(middle.currents.size(), 1u);
        EXPECT_TRUE(screen() == blank);

        // Three levels deep, Ctrl-C ends every run and every window is closed.
        EXPECT_EQ(run_menu(top, {test_keys::ENTER, 0x326D, test_keys::CTRL_C}), MENU_BREAK);
        // The hot key "m" moves to More and its queued Enter opens the third level. This count
        // covers both runs, since the lists are not cleared between them.
        EXPECT_EQ(inner.currents.size(), 1u);
        EXPECT_EQ(top.window, nullptr);
        EXPECT_EQ(middle.window, nullptr);
        EXPECT_EQ(inner.window, nullptr);
        EXPECT_TRUE(screen() == blank);
        EXPECT_EQ(platform::drawing_depth(), 0);
    });
}

TEST_F(MenuRunTest, VerticalSubMenuOpensTwentyPixelsInOnTheItemsBottomRow) {
    in_program([&] {
        const MenuItem sub_items[] = {text_item("Deep", 7)};
        WatchedMenu sub(sub_items, 1, 1, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        const MenuItem top_items[] = {text_item("First", 1), submenu_item("&Sub", &sub)};
        WatchedMenu top(top_items, 2, 2, 0, 1, 0, MENU_WINDOW_FLAGS, nullptr);
        ItemRect item{};
        int sub_x = -1, sub_y = -1;
        // Taken while the menu is open, because the window is gone once the run ends.
        top.on_read = [&](WatchedMenu& m) { item = item_rect(m, 1); };
        sub.on_read = [&](WatchedMenu& m) {
            sub_x = m.window->x0;
            sub_y = m.window->y0;
        };
        // Space opens a submenu, though it does nothing on a value. The parent opens at (100, 20),
        // so its item 1 has x0 101 and y1 54, and the submenu's corner is (121, 54). The value 7
        // ends both runs.
        EXPECT_EQ(run_menu(top, {test_keys::SPACE, test_keys::ENTER}), 7);
        EXPECT_EQ(sub_x, item.x0 + 20);
        EXPECT_EQ(sub_y, item.y1);
    });
}

TEST_F(MenuRunTest, LeftAndRightMoveAcrossPullDowns) {
    in_program([&] {
        const MenuItem file_items[] = {text_item("Open", 1), text_item("Close", 2)};
        WatchedMenu file(file_items, 2, 2, MF_PULLDOWN, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        const MenuItem edit_items[] = {text_item("Cut", 3), text_item("Paste", 4)};
        WatchedMenu edit(edit_items, 2, 2, MF_PULLDOWN, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        const MenuItem bar_items[] = {submenu_item("&File", &file), submenu_item("&Edit", &edit), text_item("Help", 9)};
        WatchedMenu bar(bar_items, 3, 3, MF_BAR, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        ItemRect edit_rect{};
        int edit_x = -1, edit_y = -1;
        bar.on_read = [&](WatchedMenu& m) { edit_rect = item_rect(m, 1); };
        edit.on_read = [&](WatchedMenu& m) {
            edit_x = m.window->x0;
            edit_y = m.window->y0;
        };
        // Down opens File; Right closes it, moves to Edit and opens it; Down, Enter.
        EXPECT_EQ(run_menu(bar, {test_keys::DOWN, test_keys::RIGHT, test_keys::DOWN, test_keys::ENTER}, 0, 10), 4);
        // The corner is one pixel up and left of the pull-down's inside, so its items line up with
        // the bar item: Edit starts at x 65 and its menu's frame is at 64.
        EXPECT_EQ(edit_x, edit_rect.x0 - 1);
        EXPECT_EQ(edit_y, edit_rect.y1 + 1);
        // From File, Left wraps the bar to Help, where the queued Space does nothing.
        bar.current = 0;
        EXPECT_EQ(run_menu(bar, {test_keys::DOWN, test_keys::LEFT, test_keys::ENTER}, 0, 10), 9);
        EXPECT_EQ(bar.current, 2);
    });
}

TEST_F(MenuRunTest, AFullQueueLeavesAHotKeyUnchosen) {
    in_program([&] {
        const MenuItem items[] = {text_item("&One", 1), text_item("&Two", 2)};
        Menu menu(items, 2, 2, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        for (int i = 0; i < KEY_QUEUE_SIZE; ++i) EXPECT_EQ(push_keys(SEQ_UP), 1);
        EXPECT_EQ(push_keys(SEQ_ENTER), 0);
        bool redraw_all = true;
        // Called without a run or a window. The key's low byte is "t", so the selection moves to
        // item 1, but the Enter that would choose it finds no free slot. `redraw_all` starts as
        // true to show that the call itself clears it when nothing scrolls.
        EXPECT_EQ(handle_key(menu, 0x1474, redraw_all), MENU_CONTINUE);
        EXPECT_EQ(menu.current, 1);
        EXPECT_FALSE(redraw_all);
        for (int i = 0; i < KEY_QUEUE_SIZE; ++i) EXPECT_EQ(get_key(), KEY_UP) << i;
        // After the ten Ups the queue must be empty, which proves that no Enter got in; the idle
        // poll answers for the keyboard.
        tm.idle_polls(1);
        EXPECT_FALSE(key_waiting());
    });
}

TEST(TranslateBarKey, ArrowsOfABar) {
    // A bar runs on the same moves as a column: Left and Right become Up and Down, and Down
    // becomes the Space that opens a submenu. Other keys, such as Enter, pass unchanged.
    EXPECT_EQ(translate_bar_key(KEY_LEFT), KEY_UP);
    EXPECT_EQ(translate_bar_key(KEY_RIGHT), KEY_DOWN);
    EXPECT_EQ(translate_bar_key(KEY_DOWN), KEY_SPACE);
    EXPECT_EQ(translate_bar_key(KEY_UP), KEY_UP);
    EXPECT_EQ(translate_bar_key(KEY_ENTER), KEY_ENTER);
}

}  // namespace
