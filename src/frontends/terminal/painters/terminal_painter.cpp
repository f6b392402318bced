/*
 * Holds what the painters share: the record of which screen state is on the terminal, the clearing
 * before a layout and the notice for a terminal that is too small. A painter asks is_current
 * before it draws and calls note afterwards.
 */
#include "frontends/terminal/painters/terminal_painter.h"

#include <algorithm>
#include <cstdio>

#include "machine/screen.h"
#include "machine/text_log.h"

namespace frontends {
namespace {

std::string move_to(int row, int column) {
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", row, column);
    return move;
}

}  // namespace

bool ShownVersion::is_current(const machine::GraphicsServices& graphics, Text text) const {
    // After forget the count is empty and equals no number, so the screen is painted again.
    if (change_count_ != graphics.screen().change_count()) return false;
    return text == Text::ignored || text_generation_ == graphics.text_log().generation();
}

void ShownVersion::note(const machine::GraphicsServices& graphics) {
    change_count_ = graphics.screen().change_count();
    text_generation_ = graphics.text_log().generation();
}

void ShownVersion::forget() {
    change_count_.reset();
    text_generation_.reset();
}

void clear_for_layout(std::string_view colours, std::string& out) {
    out += "\x1b[m";
    // The colours come before the erase because many terminals fill erased cells with the current
    // background.
    out += colours;
    out += "\x1b[2J";
}

void show_too_small(const TerminalSize& size, int columns, int rows, std::string_view what, TooSmallHint hint,
                    std::string& out) {
    char needs[96];
    // The length is passed along because a string_view need not end in a null.
    std::snprintf(needs, sizeof needs, "at least %d x %d characters%.*s;", columns, rows, static_cast<int>(what.size()),
                  what.data());
    char is[64];
    std::snprintf(is, sizeof is, "this terminal is %d x %d.", size.columns, size.rows);
    // A cell method chosen (or left in QUOLEX_TERMINAL_METHOD) wants four times
    // the columns of text, which every terminal can show.
    const std::string lines[] = {"Quolex needs a terminal of", needs, is,
                                 hint == TooSmallHint::enlarge_or_text
                                     ? "Enlarge it, use --terminal-method text, or press Ctrl-C to quit."
                                     : "Enlarge it, or press Ctrl-C to quit."};
    constexpr int LINES = 4;
    out += "\x1b[0m\x1b[2J";
    // Centres the lines, never above row 1: with 24 rows they start at row 11.
    const int top = std::max(1, (size.rows - LINES) / 2 + 1);
    for (int i = 0; i < LINES; ++i) {
        if (top + i > size.rows) break;
        // Cut to the terminal's width, so that a long line does not wrap onto the next.
        const std::string line = lines[i].substr(0, static_cast<std::size_t>(std::max(size.columns, 1)));
        const int left = std::max(1, (size.columns - static_cast<int>(line.size())) / 2 + 1);
        out += move_to(top + i, left) + line;
    }
}

}  // namespace frontends
