// What one highlight move of the 12-item menu costs in each drawing method,
// against the first frame of the same screen.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "frontends/terminal/painters/cell_renderer.h"
#include "frontends/terminal/painters/image_band_sender.h"
#include "frontends/terminal/painters/image_encoding.h"
#include "machine/screen.h"
#include "support/menu_move_frames.h"

namespace frontends {
namespace {

using Bits = test_support::ScreenBits;
using Frames = test_support::MenuMoveFrames;

Frames menu_frames() { return test_support::draw_menu_move_frames(); }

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
            ImageBandSender updater(name == "kitty" ? ImageMethod::kitty : ImageMethod::sixel, 1, 8, 16, false);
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
