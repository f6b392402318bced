// What the text method sends, read back by a terminal (libvterm): after any
// sequence of frames the terminal shows exactly the last one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "frontends/terminal/text/text_renderer.h"
#include "frontends/terminal/text_terminal.h"

namespace frontends {
namespace {

// A screen of text in a few places, some of it reversed or underlined, that
// changes from frame to frame by a pseudo-random rule.
TextCellGrid frame(std::uint32_t seed) {
    TextCellGrid s;
    std::uint32_t state = seed;
    const char32_t characters[] = {U' ', U'a', U'Z', U'\u2500', U'\u2502', U'\u2580', U'\u2592', U'\u25BA'};
    for (int row = 0; row < TextCellGrid::ROWS; ++row) {
        for (int column = 0; column < TextCellGrid::COLUMNS; ++column) {
            state = state * 1103515245u + 12345u;
            // Mostly the same from frame to frame: only some cells depend on the seed.
            const std::uint32_t pick =
                ((row * 7 + column * 3) % 5 == 0) ? (state >> 16) : static_cast<std::uint32_t>(row + column);
            const char32_t character = characters[pick % 8];
            s.at(row, column) =
                TextCell{character, (pick / 8) % 3 == 0, (pick / 24) % 5 == 0, character == U'a' || character == U'Z'};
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
        const int origin_column = (c.terminal_columns - TextCellGrid::COLUMNS) / 2 + 1;
        renderer.set_origin(origin_row, origin_column);
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            const TextCellGrid s = frame(seed);
            std::string out;
            renderer.render(s, out);
            terminal.write(out);
            expect_shown(terminal, s, origin_row, origin_column, renderer.left_out_row(),
                         std::string(c.what) + ", frame " + std::to_string(seed));
        }
    }
}

// The same frames with each row's end blank from a column that moves from
// frame to frame, so that rows are erased to their end and written again.
TextCellGrid frame_with_blank_ends(std::uint32_t seed) {
    TextCellGrid s = frame(seed);
    for (int row = 0; row < TextCellGrid::ROWS; ++row) {
        const int blank_from = static_cast<int>((static_cast<std::uint32_t>(row) * 37u + seed * 11u) % 90u);
        for (int column = std::min(blank_from, TextCellGrid::COLUMNS); column < TextCellGrid::COLUMNS; ++column) {
            s.at(row, column) = TextCell{};
        }
    }
    return s;
}

TEST(TextRenderer, AfterTheTerminalIsErasedItShowsEveryFrameInTheColoursItWasErasedIn) {
    struct Case {
        int terminal_rows;
        int terminal_columns;
        const char* colours;  // what the terminal was erased in
        const char* what;
    };
    for (const Case& c : {Case{25, 80, "", "80 x 25"}, Case{24, 80, "", "80 x 24"},
                          Case{25, 81, "", "81 x 25: a column beyond the rows"}, Case{40, 120, "", "120 x 40, centred"},
                          Case{25, 80, "\x1b[37;44m", "80 x 25 in colours"}}) {
        TextTerminal terminal(c.terminal_rows, c.terminal_columns);
        // What stands outside the cells' columns is left alone.
        std::string erase = std::string(c.colours) + "\x1b[2J";
        for (int row = 1; row <= c.terminal_rows; ++row) {
            if (c.terminal_columns > TextCellGrid::COLUMNS)
                erase += "\x1b[" + std::to_string(row) + ";" + std::to_string(c.terminal_columns) + "H#";
        }
        terminal.write(erase);
        TextRenderer renderer;
        renderer.set_rows(c.terminal_rows);
        const int origin_row = (c.terminal_rows - renderer.rows()) / 2 + 1;
        const int origin_column = (c.terminal_columns - TextCellGrid::COLUMNS) / 2 + 1;
        renderer.set_origin(origin_row, origin_column);
        renderer.set_colours_by_reset(c.colours[0] == '\0');
        renderer.screen_cleared(c.terminal_columns);
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            const TextCellGrid s = seed % 3 == 0 ? frame(seed) : frame_with_blank_ends(seed);
            std::string out;
            renderer.render(s, out);
            terminal.write(out);
            const std::string what = std::string(c.what) + ", frame " + std::to_string(seed);
            expect_shown(terminal, s, origin_row, origin_column, renderer.left_out_row(), what);
            int wrong_background = 0;
            int lost_edge = 0;
            for (int row = 0; row < c.terminal_rows; ++row) {
                for (int column = 0; column < c.terminal_columns; ++column) {
                    if (terminal.default_background(row, column) != (c.colours[0] == '\0')) ++wrong_background;
                }
                if (c.terminal_columns > TextCellGrid::COLUMNS &&
                    terminal.cell(row, c.terminal_columns - 1).character() != U'#') {
                    ++lost_edge;
                }
            }
            EXPECT_EQ(wrong_background, 0) << what;
            EXPECT_EQ(lost_edge, 0) << what;
        }
    }
}

}  // namespace
}  // namespace frontends
