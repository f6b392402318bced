#include "frontends/terminal/text/text_renderer.h"

#include <algorithm>
#include <array>
#include <string>

#include "frontends/terminal/painters/cell_renderer.h"
#include "machine/host/utf8.h"

namespace frontends {
namespace {

constexpr int COLUMNS = TextCellGrid::COLUMNS;
// A run of blanks to the row's end shorter than this is sent as blanks,
// not erased: the erase is three bytes.
constexpr int ERASE_COST_CELLS = 3;
// No move is longer than this many plain cells.
constexpr int MAX_BRIDGE_CELLS = 8;

bool rows_equal(const TextCellGrid& s, int a, int b) {
    if (a < 0 || b < 0 || a >= TextCellGrid::ROWS || b >= TextCellGrid::ROWS) return false;
    for (int column = 0; column < COLUMNS; ++column) {
        if (!(s.at(a, column) == s.at(b, column))) return false;
    }
    return true;
}

bool row_blank(const TextCellGrid& s, int row) {
    for (int column = 0; column < COLUMNS; ++column) {
        const TextCell& cell = s.at(row, column);
        if (cell.character() != U' ' || cell.reverse) return false;
    }
    return true;
}

// Where the cursor stands (from 1), when it is known.
struct Cursor {
    int row = 0;
    int column = 0;             // 0: not known
    bool wrap_pending = false;  // just wrote what may be the terminal's last column
};

struct Attributes {
    bool reverse = false;
    bool underline = false;
    bool reset_is_plain = false;  // a reset leaves the colours the cells are drawn in
};

int digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : static_cast<int>(std::to_string(n).size()); }

// One way to move the cursor: its bytes are `lead`, then `first` (and `;`
// and `second` when there is one) in decimal unless negative, then `last`.
struct Move {
    const char* lead = "";
    int first = -1;
    int second = -1;
    const char* last = "";

    std::size_t size() const {
        return std::char_traits<char>::length(lead) + (first < 0 ? 0 : static_cast<std::size_t>(digits(first))) +
               (second < 0 ? 0 : 1 + static_cast<std::size_t>(digits(second))) + std::char_traits<char>::length(last);
    }
    void append_to(std::string& out) const {
        out += lead;
        if (first >= 0) out += std::to_string(first);
        if (second >= 0) out += ';' + std::to_string(second);
        out += last;
    }
};

// The shortest bytes that move the cursor to (row, column), appended to `out`.
void cursor_move(const Cursor& from, int row, int column, std::string& out) {
    Move best = row == 1 && column == 1 ? Move{"\x1b[H"}
                : column == 1           ? Move{"\x1b[", row, -1, "H"}
                                        : Move{"\x1b[", row, column, "H"};
    std::size_t best_size = best.size();
    const auto consider = [&](const Move& move) {
        const std::size_t size = move.size();
        if (size < best_size) {
            best = move;
            best_size = size;
        }
    };
    const auto done = [&] { best.append_to(out); };
    if (from.column == 0) return done();
    if (column == 1 && row == from.row) consider(Move{"\r"});
    // NEL rather than CR LF: as short, and a terminal line discipline that
    // turns LF into CR LF splits the write at every LF.
    if (column == 1 && row == from.row + 1)
        consider(
            Move{"\x1b"
                 "E"});
    if (column == 1 && row > from.row + 1) consider(Move{"\r\x1b[", row - from.row, -1, "B"});
    if (from.wrap_pending) return done();
    if (row == from.row && column > from.column) {
        const int n = column - from.column;
        consider(n == 1 ? Move{"\x1b[C"} : Move{"\x1b[", n, -1, "C"});
    }
    if (row == from.row && column < from.column) consider(Move{"\x1b[", column, -1, "G"});
    if (row > from.row && column == from.column) {
        const int n = row - from.row;
        consider(n == 1 ? Move{"\x1b[B"} : Move{"\x1b[", n, -1, "B"});
    }
    done();
}

// Switches the terminal's attributes to the cell's; back to plain with a
// reset where that keeps the colours.
void set_attributes(const TextCell& cell, Attributes& attributes, std::string& out) {
    if (cell.reverse == attributes.reverse && cell.underline == attributes.underline) return;
    if (!cell.reverse && !cell.underline && attributes.reset_is_plain) {
        out += "\x1b[m";
    } else if (cell.reverse != attributes.reverse && cell.underline != attributes.underline) {
        out += cell.reverse ? (cell.underline ? "\x1b[7;4m" : "\x1b[7;24m")
                            : (cell.underline ? "\x1b[27;4m" : "\x1b[27;24m");
    } else if (cell.reverse != attributes.reverse) {
        out += cell.reverse ? "\x1b[7m" : "\x1b[27m";
    } else {
        out += cell.underline ? "\x1b[4m" : "\x1b[24m";
    }
    attributes.reverse = cell.reverse;
    attributes.underline = cell.underline;
}

void append_cell(const TextCell& cell, Attributes& attributes, std::string& out) {
    set_attributes(cell, attributes, out);
    machine::append_code_point(out, cell.character());
}

// Where the rows go on the terminal.
struct RowPlacement {
    int origin_column = 1;
    bool erase_to_edge = false;  // the rows end at the terminal's right edge
};

// One row's changed cells (every cell when `shown` is null).
void render_row(const TextCellGrid& screen, const TextCellGrid* shown, int row, int terminal_row,
                const RowPlacement& placement, Attributes& attributes, Cursor& cursor, std::string& out) {
    const int origin_column = placement.origin_column;
    std::array<bool, COLUMNS> differs{};
    int last_changed = -1;
    for (int column = 0; column < COLUMNS; ++column) {
        const bool changed = shown == nullptr || !screen.at(row, column).looks_same(shown->at(row, column));
        differs[static_cast<std::size_t>(column)] = changed;
        if (changed) last_changed = column;
    }
    if (last_changed < 0) return;
    // From here to the row's end every cell is a plain blank.
    int blank_from = COLUMNS;
    while (blank_from > 0 && screen.at(row, blank_from - 1).looks_same(TextCell{})) --blank_from;
    std::string bridge;
    std::string move;
    for (int column = 0; column <= last_changed; ++column) {
        if (!differs[static_cast<std::size_t>(column)]) continue;
        const int at = origin_column + column;
        if (placement.erase_to_edge && column >= blank_from && last_changed - column + 1 > ERASE_COST_CELLS) {
            cursor_move(cursor, terminal_row, at, out);
            set_attributes(TextCell{}, attributes, out);
            out += "\x1b[K";
            // The cursor stays; whether a wrap is still pending after the erase differs between terminals.
            cursor = Cursor{terminal_row, at, true};
            return;
        }
        if (cursor.column == 0 || cursor.row != terminal_row || cursor.column != at) {
            // Sending the unchanged cells between (after a new line, from
            // the row's start) is shorter than a move over a short gap.
            const bool same_row = cursor.row == terminal_row && !cursor.wrap_pending && cursor.column < at;
            const bool next_row = cursor.row + 1 == terminal_row && origin_column == 1;
            const int from = same_row ? cursor.column : origin_column;
            const bool bridgeable = cursor.column != 0 && (same_row || next_row) && at - from <= MAX_BRIDGE_CELLS;
            move.clear();
            cursor_move(cursor, terminal_row, at, move);
            if (bridgeable) {
                bridge = same_row ? ""
                                  : "\x1b"
                                    "E";
                Attributes bridged = attributes;
                for (int c = from - origin_column; c < column; ++c) {
                    append_cell(screen.at(row, c), bridged, bridge);
                }
                Attributes moved = attributes;
                set_attributes(screen.at(row, column), moved, move);
                set_attributes(screen.at(row, column), bridged, bridge);
                if (bridge.size() <= move.size()) {
                    out += bridge;
                    attributes = bridged;
                } else {
                    out += move;
                    attributes = moved;
                }
            } else {
                out += move;
            }
        }
        append_cell(screen.at(row, column), attributes, out);
        const bool wrap_pending = column + 1 == COLUMNS;
        cursor = Cursor{terminal_row, wrap_pending ? at : at + 1, wrap_pending};
    }
}

}  // namespace

int row_to_leave_out(const TextCellGrid& screen, int previous) {
    if (previous >= 0 && previous < TextCellGrid::ROWS && !screen.row_has_text(previous)) return previous;
    // What is lost least: a row repeated beside it, else a blank row, else
    // any row without text; the lowest of its kind.
    int repeated = -1;
    int blank = -1;
    int textless = -1;
    for (int row = TextCellGrid::ROWS - 1; row >= 0; --row) {
        if (screen.row_has_text(row)) continue;
        if (repeated < 0 && (rows_equal(screen, row, row - 1) || rows_equal(screen, row, row + 1))) repeated = row;
        if (blank < 0 && row_blank(screen, row)) blank = row;
        if (textless < 0) textless = row;
    }
    if (repeated >= 0) return repeated;
    if (blank >= 0) return blank;
    if (textless >= 0) return textless;
    return TextCellGrid::ROWS - 1;
}

void TextRenderer::set_origin(int row, int column) {
    if (row != origin_row_ || column != origin_column_) valid_ = false;
    origin_row_ = row;
    origin_column_ = column;
}

void TextRenderer::set_rows(int rows) {
    rows = rows < TextCellGrid::ROWS ? TextCellGrid::ROWS - 1 : TextCellGrid::ROWS;
    if (rows != rows_) valid_ = false;
    rows_ = rows;
    if (rows_ == TextCellGrid::ROWS) left_out_ = -1;
}

void TextRenderer::set_colours_by_reset(bool plain) { reset_is_plain_ = plain; }

void TextRenderer::screen_cleared(int terminal_columns) {
    shown_ = TextCellGrid{};
    valid_ = true;
    blank_ = true;
    erase_to_edge_ = origin_column_ + COLUMNS - 1 == terminal_columns;
}

void TextRenderer::render(const TextCellGrid& screen, const TextRows& may_differ, std::string& out) {
    if (rows_ < TextCellGrid::ROWS) {
        const int leave_out = row_to_leave_out(screen, left_out_);
        // A blank terminal is blank whichever row is left out.
        if (leave_out != left_out_ && !blank_) valid_ = false;
        left_out_ = leave_out;
    }
    const bool every_row = !valid_ || blank_;
    Attributes attributes;
    attributes.reset_is_plain = reset_is_plain_;
    Cursor cursor;
    int terminal_row = origin_row_ - 1;
    for (int row = 0; row < TextCellGrid::ROWS; ++row) {
        if (row == left_out_) continue;
        ++terminal_row;
        if (!every_row && !may_differ[static_cast<std::size_t>(row)]) continue;
        render_row(screen, valid_ ? &shown_ : nullptr, row, terminal_row, RowPlacement{origin_column_, erase_to_edge_},
                   attributes, cursor, out);
    }
    set_attributes(TextCell{}, attributes, out);
    if (every_row) {
        shown_ = screen;
    } else {
        for (int row = 0; row < TextCellGrid::ROWS; ++row) {
            if (!may_differ[static_cast<std::size_t>(row)]) continue;
            std::copy_n(&screen.at(row, 0), COLUMNS, &shown_.at(row, 0));
        }
    }
    valid_ = true;
    blank_ = false;
}

}  // namespace frontends
