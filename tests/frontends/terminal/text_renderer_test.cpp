// What the text method sends, read back by a terminal (libvterm): after any
// sequence of frames the terminal shows exactly the last one.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "frontends/terminal/text_renderer.h"
#include "frontends/terminal/text_terminal.h"

namespace frontends {
namespace {

// A screen of text in a few places, some of it reversed or underlined, that
// changes from frame to frame by a pseudo-random rule.
TextScreen frame(std::uint32_t seed) {
    TextScreen s;
    std::uint32_t state = seed;
    const char32_t characters[] = {U' ', U'a', U'Z', U'\u2500', U'\u2502', U'\u2580', U'\u2592', U'\u25BA'};
    for (int row = 0; row < TextScreen::ROWS; ++row) {
        for (int column = 0; column < TextScreen::COLUMNS; ++column) {
            state = state * 1103515245u + 12345u;
            // Mostly the same from frame to frame: only some cells depend on the seed.
            const std::uint32_t pick = ((row * 7 + column * 3) % 5 == 0) ? (state >> 16) : static_cast<std::uint32_t>(row + column);
            const char32_t character = characters[pick % 8];
            s.at(row, column) = TextCell{character, (pick / 8) % 3 == 0, (pick / 24) % 5 == 0,
                                         character == U'a' || character == U'Z'};
        }
    }
    return s;
}

TEST(TextRenderer, TheTerminalShowsTheLastFrameWhateverCameBefore) {
    struct Case {
        int terminal_rows;
        int terminal_columns;
        const char* what;
    };
    for (const Case& c : {Case{25, 80, "80 x 25"}, Case{24, 80, "80 x 24"}, Case{40, 120, "120 x 40, centred"}}) {
        TextTerminal terminal(c.terminal_rows, c.terminal_columns);
        TextRenderer renderer;
        renderer.set_rows(c.terminal_rows);
        const int origin_row = (c.terminal_rows - renderer.rows()) / 2 + 1;
        const int origin_column = (c.terminal_columns - TextScreen::COLUMNS) / 2 + 1;
        renderer.set_origin(origin_row, origin_column);
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            const TextScreen s = frame(seed);
            std::string out;
            renderer.render(s, out);
            terminal.write(out);
            expect_shown(terminal, s, origin_row, origin_column, renderer.left_out_row(),
                         std::string(c.what) + ", frame " + std::to_string(seed));
        }
    }
}

}  // namespace
}  // namespace frontends
