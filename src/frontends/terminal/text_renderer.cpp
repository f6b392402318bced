/*
 * Turns a frame of cells into terminal bytes by comparing it with shown_, the copy kept of the
 * frame before. At 24 rows, render first settles which row goes missing; it then walks the rows,
 * gathers changed cells into runs, and writes a cursor move, attribute switches and characters for
 * each run. Whatever shifts cells on the terminal clears valid_, and the next render then sends
 * every row it shows without consulting shown_.
 */
#include "frontends/terminal/text_renderer.h"

#include <algorithm>
#include <array>
#include <string>

#include "frontends/terminal/terminal_cell_renderer.h"
#include "machine/code_page_437.h"

namespace frontends {
namespace {

constexpr int COLUMNS = TextScreen::COLUMNS;
// Unchanged cells between two changed ones are sent again when that is
// shorter than moving the cursor past them.
constexpr int SKIP_COST_CELLS = 4;

// The bounds test lets row_to_leave_out ask about the neighbours of the first and last rows: rows
// -1 and 25 equal nothing.
bool rows_equal(const TextScreen& s, int a, int b) {
    if (a < 0 || b < 0 || a >= TextScreen::ROWS || b >= TextScreen::ROWS) return false;
    for (int column = 0; column < COLUMNS; ++column) {
        if (!(s.at(a, column) == s.at(b, column))) return false;
    }
    return true;
}

// A reversed space shows as a solid block, so it does not count as blank.
bool row_blank(const TextScreen& s, int row) {
    for (int column = 0; column < COLUMNS; ++column) {
        const TextCell& cell = s.at(row, column);
        if (cell.character != U' ' || cell.reverse) return false;
    }
    return true;
}

// Where the cursor stands (from 1), when it is known.
struct Cursor {
    int row = 0;
    int column = 0;             // 0: not known
    bool wrap_pending = false;  // just wrote what may be the terminal's last column
};

std::string number(int n) { return std::to_string(n); }

// The shortest bytes that move the cursor to (row, column).
std::string cursor_move(const Cursor& from, int row, int column) {
    // An absolute move works from anywhere, so it is the answer to beat, and a relative one must
    // be strictly shorter. From (5,10) to (5,12), ESC[5;12H takes 7 bytes and ESC[2C takes 4.
    std::string best = row == 1 && column == 1 ? "\x1b[H"
                       : column == 1           ? "\x1b[" + number(row) + "H"
                                               : "\x1b[" + number(row) + ";" + number(column) + "H";
    const auto consider = [&](std::string move) {
        if (move.size() < best.size()) best = std::move(move);
    };
    if (from.column == 0) return best;
    if (column == 1 && row == from.row) consider("\r");
    // NEL rather than CR LF: as short, and a terminal line discipline that
    // turns LF into CR LF splits the write at every LF.
    if (column == 1 && row == from.row + 1) consider("\x1b" "E");
    if (column == 1 && row > from.row + 1) consider("\r\x1b[" + number(row - from.row) + "B");
    // With a wrap pending, terminals may disagree on where the cursor stands, so nothing below may
    // count from its column. The moves above begin by returning to column 1 and do not depend on
    // it.
    if (from.wrap_pending) return best;
    if (row == from.row && column > from.column) {
        const int n = column - from.column;
        consider(n == 1 ? std::string("\x1b[C") : "\x1b[" + number(n) + "C");
    }
    if (row == from.row && column < from.column) consider("\x1b[" + number(column) + "G");
    if (row > from.row && column == from.column) {
        const int n = row - from.row;
        consider(n == 1 ? std::string("\x1b[B") : "\x1b[" + number(n) + "B");
    }
    return best;
}

}  // namespace

int row_to_leave_out(const TextScreen& screen, int previous) {
    if (previous >= 0 && previous < TextScreen::ROWS && !screen.row_has_text(previous)) return previous;
    // What is lost least: a row repeated beside it, else a blank row, else
    // any row without text; the lowest of its kind.
    int repeated = -1;
    int blank = -1;
    int textless = -1;
    for (int row = TextScreen::ROWS - 1; row >= 0; --row) {
        if (screen.row_has_text(row)) continue;
        // The scan goes upwards and keeps the first hit of each kind. If textless rows 20 and 21
        // are equal, 21 is met first and chosen.
        if (repeated < 0 && (rows_equal(screen, row, row - 1) || rows_equal(screen, row, row + 1))) repeated = row;
        if (blank < 0 && row_blank(screen, row)) blank = row;
        if (textless < 0) textless = row;
    }
    if (repeated >= 0) return repeated;
    if (blank >= 0) return blank;
    if (textless >= 0) return textless;
    return TextScreen::ROWS - 1;
}

void TextRenderer::set_origin(int row, int column) {
    if (row != origin_row_ || column != origin_column_) valid_ = false;
    origin_row_ = row;
    origin_column_ = column;
}

void TextRenderer::set_rows(int rows) {
    // Anything under 25 counts as 24 rows, anything more as 25.
    rows = rows < TextScreen::ROWS ? TextScreen::ROWS - 1 : TextScreen::ROWS;
    if (rows != rows_) valid_ = false;
    rows_ = rows;
    // No row has index -1, so render then skips none.
    if (rows_ == TextScreen::ROWS) left_out_ = -1;
}

void TextRenderer::render(const TextScreen& screen, const TextRows& may_differ, std::string& out) {
    if (rows_ < TextScreen::ROWS) {
        const int leave_out = row_to_leave_out(screen, left_out_);
        if (leave_out != left_out_) valid_ = false;
        left_out_ = leave_out;
    }
    bool reverse = false;
    bool underline = false;
    const auto set_attributes = [&](const TextCell& cell) {
        if (cell.reverse != reverse) out += cell.reverse ? "\x1b[7m" : "\x1b[27m";
        if (cell.underline != underline) out += cell.underline ? "\x1b[4m" : "\x1b[24m";
        reverse = cell.reverse;
        underline = cell.underline;
    };
    Cursor cursor;
    int terminal_row = origin_row_ - 1;
    for (int row = 0; row < TextScreen::ROWS; ++row) {
        // Skipping before terminal_row advances closes the gap. A row that is merely unchanged
        // still takes its line, so the may_differ test has to follow the increment.
        if (row == left_out_) continue;
        ++terminal_row;
        if (valid_ && !may_differ[static_cast<std::size_t>(row)]) continue;
        std::array<bool, COLUMNS> differs{};
        for (int column = 0; column < COLUMNS; ++column) {
            differs[static_cast<std::size_t>(column)] = !valid_ || !(screen.at(row, column) == shown_.at(row, column));
        }
        const auto changed = [&](int column) { return differs[static_cast<std::size_t>(column)]; };
        int column = 0;
        while (column < COLUMNS) {
            if (!changed(column)) {
                ++column;
                continue;
            }
            out += cursor_move(cursor, terminal_row, origin_column_ + column);
            int end = column;
            int last_changed = column;
            // The run stretches over short gaps. After a change at column 10, one at 14 joins the
            // run and columns 11 to 13 are sent again; one at 15 is too far and gets its own
            // cursor move.
            while (end < COLUMNS && end - last_changed <= SKIP_COST_CELLS) {
                if (changed(end)) last_changed = end;
                ++end;
            }
            for (int c = column; c <= last_changed; ++c) {
                const TextCell& cell = screen.at(row, c);
                set_attributes(cell);
                machine::append_code_point(out, cell.character);
            }
            cursor = Cursor{terminal_row, origin_column_ + last_changed + 1, last_changed + 1 == COLUMNS};
            // After the last cell the cursor is recorded on the column just written, not past it.
            if (cursor.wrap_pending) cursor.column = origin_column_ + last_changed;
            column = last_changed + 1;
        }
    }
    // Switches off what the last cell sent left on; adds nothing if the attributes are already
    // plain.
    set_attributes(TextCell{});
    if (!valid_) {
        shown_ = screen;
    } else {
        for (int row = 0; row < TextScreen::ROWS; ++row) {
            // Rows outside may_differ already match shown_. The left-out row may be copied though
            // it was not sent: bringing it back clears valid_, so that copy is not compared then.
            if (!may_differ[static_cast<std::size_t>(row)]) continue;
            std::copy_n(&screen.at(row, 0), COLUMNS, &shown_.at(row, 0));
        }
    }
    valid_ = true;
}

}  // namespace frontends
