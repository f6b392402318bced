/*
 * Checks what a menu copies, what it owns and what it frees. Ownership is chosen by flags when the
 * menu is created: one covers the submenus, another the item texts. The tests compare the bytes
 * used in the program's heap before and after menu_destroy, and CountedMenu counts the destructors
 * that ran.
 */
#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "machine/program_heap.h"
#include "platform/dos_memory.h"
#include "support/key_codes.h"
#include "support/program_fixture.h"

namespace {

using namespace toolkit;

// Counts destructor runs, to see which levels of a tree were destroyed.
int destroyed = 0;

class CountedMenu : public Menu {
public:
    using Menu::Menu;
    ~CountedMenu() override { ++destroyed; }
};

MenuItem submenu_item(const char* text, Menu* submenu) {
    MenuItem item;
    item.text = text;
    item.flags = MI_SUBMENU;
    item.value.submenu = submenu;
    return item;
}

// Allocates from the program's heap, so that a menu owning its texts can free the copy. Gives null
// when the allocation fails; otherwise someone must free the result.
char* program_text(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(platform::program_alloc(size));
    if (copy != nullptr) std::memcpy(copy, text, size);
    return copy;
}

class MenuModelTest : public test_support::ProgramFixture {
protected:
    MenuModelTest() { destroyed = 0; }
    std::size_t used() { return tm.machine().heap().used(); }
};

TEST_F(MenuModelTest, KeepsItsOwnCopyOfTheItems) {
    MenuItem items[2] = {{"One", MI_VALUE, {}}, {"Two", MI_VALUE | MI_GREYED, {}}};
    items[0].value.number = 5;
    Menu* menu = menu_create(items, 2, 2, 0, 1, 0, MENU_WINDOW_FLAGS, nullptr);
    ASSERT_NE(menu, nullptr);
    // The caller's array is changed after creation, and the menu must still show the old values.
    // The array is what gets copied; an item's text remains a pointer.
    items[0] = MenuItem{"Changed", MI_SUBMENU, {}};
    items[1].flags = MI_SKIP;
    EXPECT_STREQ(menu->items[0].text, "One");
    EXPECT_EQ(menu->items[0].flags, MI_VALUE);
    EXPECT_EQ(menu->items[0].value.number, 5);
    EXPECT_EQ(menu->items[1].flags, MI_VALUE | MI_GREYED);
    EXPECT_EQ(menu->count, 2);
    EXPECT_EQ(menu->layout_count, 2);
    EXPECT_EQ(menu->visible, 2);
    EXPECT_EQ(menu->current, 1);
    EXPECT_EQ(menu->window, nullptr);
    menu_destroy(menu);
}

TEST_F(MenuModelTest, OwnedSubMenusAreDestroyedLevelByLevel) {
    const std::size_t before = used();
    static const MenuItem leaf_items[] = {{"Leaf", MI_VALUE, {}}};
    auto* leaf = new CountedMenu(leaf_items, 1, 1, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
    const MenuItem middle_items[] = {{"Plain", MI_VALUE, {}}, submenu_item("Deeper", leaf)};
    // The flag covers one level only. Destroying `top` reaches `leaf` because `middle` has the
    // flag too, and the plain value item beside it must not be taken for a submenu.
    auto* middle = new CountedMenu(middle_items, 2, 2, MF_OWNS_SUBMENUS, 0, 0, MENU_WINDOW_FLAGS, nullptr);
    const MenuItem top_items[] = {submenu_item("Middle", middle)};
    auto* top = new CountedMenu(top_items, 1, 1, MF_OWNS_SUBMENUS, 0, 0, MENU_WINDOW_FLAGS, nullptr);
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(middle, nullptr);
    ASSERT_NE(top, nullptr);
    menu_destroy(top);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(used(), before);
}

TEST_F(MenuModelTest, SubMenusNotOwnedSurvive) {
    static const MenuItem leaf_items[] = {{"Leaf", MI_VALUE, {}}};
    auto* leaf = new CountedMenu(leaf_items, 1, 1, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
    ASSERT_NE(leaf, nullptr);
    // Measured with the leaf alive, so equality after the destroy means that `top` gave back all
    // its own memory and nothing of the leaf's.
    const std::size_t with_leaf = used();
    const MenuItem top_items[] = {submenu_item("Leaf", leaf)};
    auto* top = new CountedMenu(top_items, 1, 1, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
    ASSERT_NE(top, nullptr);
    menu_destroy(top);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(used(), with_leaf);
    EXPECT_STREQ(leaf->items[0].text, "Leaf");
    menu_destroy(leaf);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(MenuModelTest, OwnedTextsAreFreedOthersStay) {
    for (const bool owns : {true, false}) {
        const std::size_t before = used();
        // The separator between the two texts has a null text, so the freeing must cope with an
        // item that has none. In the second round the menu leaves the texts alone, and the test
        // frees them itself to get back to `before`.
        MenuItem items[3] = {{program_text("One"), MI_VALUE, {}},
                             {nullptr, MI_SEPARATOR, {}},
                             {program_text("Two"), MI_VALUE, {}}};
        const std::size_t with_texts = used();
        Menu* menu = menu_create(items, 3, 3, owns ? MF_OWNS_TEXTS : 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
        ASSERT_NE(menu, nullptr);
        menu_destroy(menu);
        if (owns) {
            EXPECT_EQ(used(), before);
        } else {
            EXPECT_EQ(used(), with_texts);
            EXPECT_STREQ(items[0].text, "One");
            platform::program_free(const_cast<char*>(items[0].text));
            platform::program_free(const_cast<char*>(items[2].text));
            EXPECT_EQ(used(), before);
        }
    }
}

TEST_F(MenuModelTest, DefaultOperations) {
    static const MenuItem items[] = {{"One", MI_VALUE, {}}};
    Menu* menu = menu_create(items, 1, 1, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
    ASSERT_NE(menu, nullptr);
    // The base class handles no key here: even Esc just lets the menu go on. Destroying a null
    // menu is allowed.
    EXPECT_EQ(menu->unhandled_key(test_keys::F1), MENU_CONTINUE);
    EXPECT_EQ(menu->unhandled_key(test_keys::ESC), MENU_CONTINUE);
    menu_destroy(menu);
    menu_destroy(nullptr);
}

}  // namespace
