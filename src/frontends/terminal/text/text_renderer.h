#pragma once
// Sends the text method's cells to the terminal: only the cells that changed
// since the last frame, with reverse video and underline switched as they
// go, short gaps sent again rather than moved over and blank row ends erased. In a terminal of 24 rows one of the 25
// cell rows is left out: one that holds no text (the same one as long as it holds none), else the last.

#include <string>

#include "frontends/terminal/text/text_cell_grid.h"

namespace frontends {

// The cell row to leave out at 24 rows; `previous` is kept while it holds no text.
int row_to_leave_out(const TextCellGrid& screen, int previous);

class TextRenderer {
public:
    // Where the top left cell goes, from 1; and the terminal rows to use (24 or 25).
    void set_origin(int row, int column);
    void set_rows(int rows);
    int rows() const { return rows_; }
    int left_out_row() const { return left_out_; }
    // Whether the cells are drawn in the terminal's own colours, which an
    // attribute reset (the shortest way back to plain) keeps.
    void set_colours_by_reset(bool plain);
    // The next frame sends every cell.
    void invalidate() { valid_ = false; }
    // The terminal has just been erased (with the colours the cells are drawn
    // in): the next frame sends only the cells that are not plain blanks.
    // With the terminal's width, rows that end at its edge are erased to it.
    void screen_cleared(int terminal_columns);
    // Appends what brings the terminal up to date; nothing when no cell changed.
    // The terminal's attributes are assumed plain (colours set) before and are left so.
    void render(const TextCellGrid& screen, std::string& out) { render(screen, TextRows().set(), out); }
    // The same, where the rows outside `may_differ` hold what they held in
    // the last frame rendered (TextComposer::rows_redone): only the others are compared.
    void render(const TextCellGrid& screen, const TextRows& may_differ, std::string& out);

private:
    int origin_row_ = 1;
    int origin_column_ = 1;
    int rows_ = TextCellGrid::ROWS;
    int left_out_ = -1;
    bool valid_ = false;
    bool blank_ = false;  // the terminal shows blanks only
    bool erase_to_edge_ = false;
    bool reset_is_plain_ = false;
    TextCellGrid shown_;
};

}  // namespace frontends
