// Menus built from configuration sections: items, numbering, sub-menus,
// and the failures that end a build.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ini_file.h"
#include "config/library.h"
#include "config/string_object.h"
#include "launcher/command_table.h"
#include "launcher/menu_tree.h"
#include "launcher/startup.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "support/key_codes.h"
#include "support/test_machine.h"
#include "toolkit/error_box.h"

namespace {

using launcher::BuildOutcome;
using launcher::BuildResult;
using launcher::CommandTable;
using test_support::TestMachine;
using toolkit::Menu;

struct ShownError {
    std::string message;
    std::string detail;
};
// The observer gets no context argument, so what it collects has to live outside the tests.
// with_config empties the list before each run.
std::vector<ShownError> shown_errors;

// A missing detail is stored as "(none)", which keeps it apart from an empty one.
void observe_error(const char* message, const char* detail) {
    shown_errors.push_back({message, detail != nullptr ? detail : "(none)"});
}

// Loads `ini` as C:\T.INI and hands the reader and a fresh command table to
// `body`, inside a program run. Each error box is answered with Enter.
void with_config(const std::string& ini, const std::function<void(config::IniFile&, CommandTable&)>& body,
                 int boxes_expected = 0) {
    TestMachine tm;
    tm.write_file("T.INI", ini);
    // Keys are queued before the run, as nobody can answer a box while it is open. A test that
    // expects an error has to pass the number of boxes.
    for (int i = 0; i < boxes_expected; ++i) tm.type_keys({test_keys::ENTER});
    shown_errors.clear();
    const auto result = tm.run([&] {
        platform::reset_program_state();
        config::library_start();
        platform::open_graphics(true);
        toolkit::set_error_observer(observe_error);
        auto* file = new config::IniFile("C:\\T.INI", config::CASE_KEEP);
        file->load();
        auto* commands = new CommandTable();
        // A failed ASSERT in the body returns here, not out of the run, so the observer is still
        // taken off below.
        body(*file, *commands);
        toolkit::set_error_observer(nullptr);
        return 0;
    });
    EXPECT_EQ(result.status, 0);
    // A box more than expected would find no Enter left to close it, and shows up here.
    EXPECT_FALSE(result.input_exhausted);
}

// The cast is unchecked and relies on the table holding String objects. The index is the number
// that a menu item carries in value.number, which is how an item finds its command.
std::string command_text(const CommandTable& commands, int n) {
    return static_cast<const config::String&>(commands.at(n)).text();
}

// Numbers are given as the builder meets the commands, and it finishes a sub-menu before going on:
// First is 0, S1 and S2 are 1 and 2, and Last is 3. Sub itself takes no number. An item's number
// must match its place in the command table, so both are checked.
TEST(MenuTree, CommandsAreNumberedDepthFirstInFileOrder) {
    with_config("[Top]\nFirst=cmd one\nSub=*\nLast=cmd four\n[Sub]\nS1=cmd two\nS2=cmd three\n",
                [](config::IniFile& file, CommandTable& commands) {
                    const BuildResult r = launcher::build_menu(file, commands, "Top");
                    ASSERT_EQ(r.outcome, BuildOutcome::menu);
                    const Menu& top = *r.menu;
                    ASSERT_EQ(top.count, 3);
                    EXPECT_EQ(top.visible, 3);
                    EXPECT_EQ(top.layout_count, 3);
                    // The flag is set only on a menu that holds a sub-menu; the inner menu below
                    // has flags 0.
                    EXPECT_EQ(top.flags, toolkit::MF_OWNS_SUBMENUS);
                    EXPECT_EQ(top.window_flags, 0x51);
                    EXPECT_EQ(top.current, 0);
                    EXPECT_EQ(top.top, 0);
                    EXPECT_EQ(top.window, nullptr);
                    EXPECT_STREQ(top.items[0].text, "First");
                    // The item flag tells which part of value is in use: a number for a command, a
                    // menu pointer for a sub-menu. Test the flag before reading either.
                    EXPECT_EQ(top.items[0].flags, toolkit::MI_VALUE);
                    EXPECT_EQ(top.items[0].value.number, 0);
                    EXPECT_EQ(top.items[1].flags, toolkit::MI_SUBMENU);
                    EXPECT_EQ(top.items[2].value.number, 3);

                    const Menu& sub = *top.items[1].value.submenu;
                    // Sub-menus have to be of the launcher's own menu class as well, not a plain
                    // Menu.
                    EXPECT_NE(dynamic_cast<const launcher::ProgramMenu*>(&sub), nullptr);
                    ASSERT_EQ(sub.count, 2);
                    EXPECT_EQ(sub.flags, 0);
                    EXPECT_EQ(sub.items[0].value.number, 1);
                    EXPECT_EQ(sub.items[1].value.number, 2);
                    EXPECT_STREQ(sub.items[1].text, "S2");

                    ASSERT_EQ(commands.count(), 4u);
                    const char* texts[] = {"cmd one", "cmd two", "cmd three", "cmd four"};
                    for (int n = 0; n < 4; ++n) EXPECT_EQ(command_text(commands, n), texts[n]) << n;
                    // The next number to give equals the number of commands stored, so numbering
                    // and table are still in step after the build.
                    EXPECT_EQ(launcher::next_command_id(), 4);
                    EXPECT_TRUE(shown_errors.empty());
                });
}

// A line without "=" is passed over before a number is taken: A is 0 and C is 1, not 2. A gap here
// would make later items run the wrong command.
TEST(MenuTree, BareKeysMakeNoItemAndTakeNoNumber) {
    with_config("[Top]\nA=first\nJust a key\nC=second\n", [](config::IniFile& file, CommandTable& commands) {
        const BuildResult r = launcher::build_menu(file, commands, "Top");
        ASSERT_EQ(r.outcome, BuildOutcome::menu);
        ASSERT_EQ(r.menu->count, 2);
        EXPECT_STREQ(r.menu->items[1].text, "C");
        EXPECT_EQ(r.menu->items[1].value.number, 1);
        EXPECT_EQ(r.menu->flags, 0);
        EXPECT_EQ(command_text(commands, 1), "second");
    });
}

TEST(MenuTree, OnlyALoneStarOpensASubMenu) {
    // The blanks around the star of Padded do not count, but a second star or more text makes the
    // value an ordinary command. Those two take numbers 0 and 1, so the command inside [Padded] is
    // number 2.
    with_config("[Top]\nTwo=**\nMore=* x\nPadded=  *  \n[Padded]\nIn=inner\n",
                [](config::IniFile& file, CommandTable& commands) {
                    const BuildResult r = launcher::build_menu(file, commands, "Top");
                    ASSERT_EQ(r.outcome, BuildOutcome::menu);
                    ASSERT_EQ(r.menu->count, 3);
                    EXPECT_EQ(r.menu->items[0].flags, toolkit::MI_VALUE);
                    EXPECT_EQ(r.menu->items[1].flags, toolkit::MI_VALUE);
                    EXPECT_EQ(r.menu->items[2].flags, toolkit::MI_SUBMENU);
                    EXPECT_EQ(command_text(commands, 0), "**");
                    EXPECT_EQ(command_text(commands, 1), "* x");
                    EXPECT_EQ(command_text(commands, 2), "inner");
                });
}

// Two items may open one section side by side without this being a loop. Each gets a menu of its
// own with new numbers, 0 and 1 for the first and 2 and 3 for the second, so the commands are
// stored twice too.
TEST(MenuTree, TheSameSectionTwiceIsBuiltTwice) {
    with_config("[Top]\nSub=*\nSub=*\n[Sub]\nA=a\nB=b\n", [](config::IniFile& file, CommandTable& commands) {
        const BuildResult r = launcher::build_menu(file, commands, "Top");
        ASSERT_EQ(r.outcome, BuildOutcome::menu);
        ASSERT_EQ(r.menu->count, 2);
        const Menu* first = r.menu->items[0].value.submenu;
        const Menu* second = r.menu->items[1].value.submenu;
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(first->items[1].value.number, 1);
        EXPECT_EQ(second->items[0].value.number, 2);
        EXPECT_EQ(commands.count(), 4u);
        EXPECT_EQ(command_text(commands, 3), "b");
    });
}

// The item text is looked up as written, with the "&", so [&Tools] is found and [Tools] is not.
// The error names the item with its mark.
TEST(MenuTree, HotKeyMarkIsPartOfTheSubMenuName) {
    with_config("[Top]\n&Tools=*\n[&Tools]\nT=t\n", [](config::IniFile& file, CommandTable& commands) {
        const BuildResult r = launcher::build_menu(file, commands, "Top");
        ASSERT_EQ(r.outcome, BuildOutcome::menu);
        EXPECT_EQ(r.menu->items[0].flags, toolkit::MI_SUBMENU);
    });
    with_config(
        "[Top]\n&Tools=*\n[Tools]\nT=t\n",
        [](config::IniFile& file, CommandTable& commands) {
            EXPECT_EQ(launcher::build_menu(file, commands, "Top").outcome, BuildOutcome::failure);
            ASSERT_EQ(shown_errors.size(), 1u);
            EXPECT_EQ(shown_errors[0].message, "No Sub Menu found for item ");
            EXPECT_EQ(shown_errors[0].detail, "&Tools");
        },
        1);
}

// The failure starts three levels down and is passed up through Inner and Outer. The levels above
// must not add boxes of their own, and no menu is returned although item A of [Top] was fine.
TEST(MenuTree, MissingSubMenuDeepDownIsReportedOnce) {
    with_config(
        "[Top]\nA=a\nOuter=*\n[Outer]\nInner=*\n[Inner]\nGone=*\n",
        [](config::IniFile& file, CommandTable& commands) {
            const BuildResult r = launcher::build_menu(file, commands, "Top");
            EXPECT_EQ(r.outcome, BuildOutcome::failure);
            EXPECT_EQ(r.menu, nullptr);
            ASSERT_EQ(shown_errors.size(), 1u);
            EXPECT_EQ(shown_errors[0].message, "No Sub Menu found for item ");
            EXPECT_EQ(shown_errors[0].detail, "Gone");
        },
        1);
}

// The builder follows sub-menus by recursion, so a section that is still being built must not be
// entered again, or the build would not end. In the second case the chain is Top, Mid, Low and
// then Top again; the box names the item that closes the loop.
TEST(MenuTree, ASectionThatOpensItselfOrAnOuterOneFails) {
    const struct {
        const char* name;
        const char* ini;
        const char* detail;
    } cases[] = {
        {"itself", "[Top]\nA=a\nTop=*\n", "Top"},
        {"an outer section", "[Top]\nMid=*\n[Mid]\nLow=*\n[Low]\nTop=*\n", "Top"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        with_config(
            c.ini,
            [&](config::IniFile& file, CommandTable& commands) {
                EXPECT_EQ(launcher::build_menu(file, commands, "Top").outcome, BuildOutcome::failure);
                ASSERT_EQ(shown_errors.size(), 1u);
                EXPECT_EQ(shown_errors[0].message, "Sub Menu loop at item ");
                EXPECT_EQ(shown_errors[0].detail, c.detail);
            },
            1);
    }
}

TEST(MenuTree, MissingOrItemlessSectionsGiveNone) {
    with_config("[Empty]\n[Bare]\nonly\nkeys\n[Names]\nX=x\n", [](config::IniFile& file, CommandTable& commands) {
        // Four ways to have no items: no such section, an empty one, one with bare keys only, and
        // a name that differs by case from [Names]. At the top level this gives none, without a
        // box, so a caller can tell it from a failed build.
        for (const char* name : {"Nowhere", "Empty", "Bare", "names"}) {
            SCOPED_TRACE(name);
            const BuildResult r = launcher::build_menu(file, commands, name);
            EXPECT_EQ(r.outcome, BuildOutcome::none);
            EXPECT_EQ(r.menu, nullptr);
        }
        EXPECT_EQ(commands.count(), 0u);
        EXPECT_TRUE(shown_errors.empty());
    });
    with_config(
        "[Top]\nSub=*\n[Sub]\nbare key\n",
        [](config::IniFile& file, CommandTable& commands) {
            // The same lack of items is an error when a sub-menu item points at the section: the
            // user would have an item that opens nothing.
            EXPECT_EQ(launcher::build_menu(file, commands, "Top").outcome, BuildOutcome::failure);
            ASSERT_EQ(shown_errors.size(), 1u);
            EXPECT_EQ(shown_errors[0].detail, "Sub");
        },
        1);
}

// Twelve commands do not fit the 11 slots of a new table, so it grows once by its step of 10, to
// 21.
TEST(CommandTable, GrowsByItsStepAndKeepsTheOrder) {
    std::string ini = "[Top]\n";
    for (int i = 0; i < 12; ++i) ini += "K" + std::to_string(i) + "=c" + std::to_string(i) + "\n";
    with_config(ini, [](config::IniFile& file, CommandTable& commands) {
        EXPECT_EQ(commands.class_id(), 25);
        EXPECT_EQ(commands.slot_count(), 11u);
        ASSERT_EQ(launcher::build_menu(file, commands, "Top").outcome, BuildOutcome::menu);
        EXPECT_EQ(commands.slot_count(), 21u);
        // The table only borrows the commands, so deleting it does not delete them.
        EXPECT_EQ(commands.owns(), config::Ownership::borrows);
        // Reads back all twelve, so a command lost or moved while the table grew would show.
        for (int n = 0; n < 12; ++n) EXPECT_EQ(command_text(commands, n), "c" + std::to_string(n)) << n;
    });
}

}  // namespace
