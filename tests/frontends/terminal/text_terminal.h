#pragma once
// A terminal (libvterm) that the text method's output is fed to, and the
// check that it shows a frame's cells.

#include <string>

#include "frontends/terminal/text/text_cell_grid.h"

struct VTerm;
struct VTermScreen;

namespace frontends {

class TextTerminal {
public:
    TextTerminal(int rows, int columns);
    ~TextTerminal();
    TextTerminal(const TextTerminal&) = delete;
    TextTerminal& operator=(const TextTerminal&) = delete;

    // As the terminal's line discipline sends it: a newline as CR LF.
    void write(const std::string& bytes);
    // The cell's character (a space when blank), reverse video and underline.
    TextCell cell(int row, int column) const;
    // Whether the cell's background is the terminal's own.
    bool default_background(int row, int column) const;

private:
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
};

// Every cell of `s` where the renderer puts it (origin from 1), `left_out`
// skipped; a failure names `what` and the first few cells that differ.
void expect_shown(const TextTerminal& terminal, const TextCellGrid& s, int origin_row, int origin_column, int left_out,
                  const std::string& what);

}  // namespace frontends
