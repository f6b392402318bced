// What one highlight move of the 12-item menu costs in each drawing method,
// against the first frame of the same screen.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "frontends/terminal_cell_renderer.h"
#include "frontends/terminal_image_encoder.h"
#include "machine/graphics_services.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "platform/draw_state.h"
#include "platform/graphics_mode.h"
#include "platform/title_bar.h"
#include "support/test_machine.h"
#include "toolkit/key_queue.h"
#include "toolkit/menu.h"
#include "toolkit/menu_draw.h"
#include "toolkit/menu_layout.h"
#include "toolkit/menu_run.h"
#include "toolkit/window.h"

namespace frontends {
namespace {

using Bits = std::array<std::uint8_t, machine::Screen::SIZE_BYTES>;

struct Frames {
    Bits before{};  // title bar and the open menu, item 1 highlighted
    Bits after{};   // after one Down
};

Frames menu_frames() {
    Frames f;
    test_support::TestMachine tm;
    tm.run([&] {
        toolkit::reset_key_queue_state();
        platform::reset_drawing_state();
        platform::reset_graphics_mode_state();
        platform::reset_title_bar_state();
        platform::open_graphics(true);
        platform::draw_title_bar("Quolex", "MSDOS", true);
        static const char* const texts[12] = {"Program number 1", "Program number 2", "Program number 3",
                                              "Program number 4", "Program number 5", "Program number 6",
                                              "Program number 7", "Program number 8", "Program number 9",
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
        std::copy(screen.data(), screen.data() + f.before.size(), f.before.begin());
        bool redraw = false;
        toolkit::handle_key(*menu, toolkit::KEY_DOWN, redraw);
        toolkit::draw_item(*menu, 0, false);
        toolkit::draw_item(*menu, 1, true);
        std::copy(screen.data(), screen.data() + f.after.size(), f.after.begin());
        return 0;
    });
    return f;
}

// The move redraws two item bars (some 224 x 34 pixels of 640 x 200, text
// included), so no method can send it for nothing; these bounds sit just
// above what each method needs and far below a repaint of the screen.
TEST(TerminalUpdateBytes, AHighlightMoveSendsASmallShareOfAFullFrame) {
    const Frames f = menu_frames();
    ASSERT_NE(f.before, f.after);
    struct Case {
        const char* name;
        int percent;  // most a move may cost, of the full frame
    };
    const Case cases[] = {{"sextant", 11}, {"braille", 11}, {"sixel", 18}, {"kitty", 16}};
    for (const Case& c : cases) {
        const std::string name = c.name;
        std::string full;
        std::string move;
        if (name == "sextant" || name == "braille") {
            CellRenderer renderer(name == "sextant" ? CellMethod::sextant : CellMethod::braille, 1);
            renderer.render(f.before.data(), full);
            renderer.render(f.after.data(), move);
        } else {
            ImageUpdater updater(name == "kitty" ? ImageMethod::kitty : ImageMethod::sixel, 1, 8, 16, false);
            updater.render(f.before.data(), full);
            updater.render(f.after.data(), move);
            // The bars cover x 1..223 and y 12..45: cells 0..27 of rows 0..2,
            // a band of 224 x 48 at the top left.
            EXPECT_EQ(move.rfind("\x1b[1;1H", 0), 0u) << name;
            EXPECT_NE(move.find(name == "kitty" ? "s=224,v=48" : "\"1;1;224;48#"), std::string::npos) << name;
        }
        ASSERT_GT(move.size(), 0u) << name;
        EXPECT_LE(move.size() * 100, full.size() * static_cast<std::size_t>(c.percent))
            << name << ": " << move.size() << " of " << full.size() << " bytes";
    }
}

}  // namespace
}  // namespace frontends
