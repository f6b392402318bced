/*
 * Plays the opening of a twelve-item menu and one Down key inside a single machine run, copying
 * the raw screen bytes before and after the key. State reset, graphics mode, title bar and menu
 * follow in that order, so each drawing step finds what it draws on. The copies land in a local
 * result that is returned once the run has ended.
 */
#include "support/menu_move_frames.h"

#include <algorithm>

#include "machine/graphics_services.h"
#include "machine/machine.h"
#include "platform/draw_state.h"
#include "platform/graphics_mode.h"
#include "platform/program_state.h"
#include "platform/title_bar.h"
#include "support/test_machine.h"
#include "toolkit/key_queue.h"
#include "toolkit/menu.h"
#include "toolkit/menu_draw.h"
#include "toolkit/menu_layout.h"
#include "toolkit/menu_run.h"

namespace test_support {

MenuMoveFrames draw_menu_move_frames() {
    MenuMoveFrames f;
    TestMachine tm;
    tm.run([&] {
        platform::reset_program_state();
        platform::open_graphics(true);
        platform::draw_title_bar("Quolex", "MSDOS", true);
        static const char* const texts[12] = {"Program number 1",  "Program number 2",  "Program number 3",
                                              "Program number 4",  "Program number 5",  "Program number 6",
                                              "Program number 7",  "Program number 8",  "Program number 9",
                                              "Program number 10", "Program number 11", "Program number 12"};
        toolkit::MenuItem items[12];
        for (int i = 0; i < 12; ++i) {
            items[i].text = texts[i];
            items[i].value.number = static_cast<std::int16_t>(i);
        }
        toolkit::Menu* menu = toolkit::menu_create(items, 12, 12, 0, 0, 0, toolkit::MENU_WINDOW_FLAGS, nullptr);
        toolkit::layout(*menu, 0, 11);
        for (int i = 0; i < 12; ++i) toolkit::draw_item(*menu, static_cast<std::int16_t>(i), i == 0);
        const machine::Screen& screen = tm.machine().graphics().screen();
        // The reference shows the live screen, so this copy has to be taken before the key is
        // handled. The array's own size decides how many bytes are read.
        std::copy(screen.data(), screen.data() + f.before.size(), f.before.begin());
        bool redraw = false;
        toolkit::handle_key(*menu, toolkit::KEY_DOWN, redraw);
        // Items 0 and 1 are the two whose highlight changes; the other ten are not drawn again
        // here.
        toolkit::draw_item(*menu, 0, false);
        toolkit::draw_item(*menu, 1, true);
        std::copy(screen.data(), screen.data() + f.after.size(), f.after.begin());
        return 0;
    });
    return f;
}

}  // namespace test_support
