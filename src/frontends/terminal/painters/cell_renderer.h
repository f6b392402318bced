#pragma once
// Draws the 640 x 200 screen into character cells, each cell a block of
// pixels drawn as one Unicode character: sextants (2 x 3 pixels, U+1FB00
// with the half and full blocks) or braille (2 x 4, U+2800). At scale 2 each
// dot is the OR of 2 x 2 pixels, for terminals too small for the full size.
// Only the cells that changed since the last frame are sent; a cell whose
// inverse is a cheaper character (a dark cell becomes a space) goes in
// reverse video.

#include <cstdint>
#include <string>
#include <vector>

namespace frontends {

enum class CellMethod {
    sextant,
    braille,
};

struct CellGeometry {
    int dot_columns = 2;  // dots a cell across
    int dot_rows = 3;     // dots a cell down
    int scale = 1;        // pixels a dot each way
    int columns = 0;      // cells the screen needs
    int rows = 0;
};

CellGeometry cell_geometry(CellMethod method, int scale);

// The dots of one cell as bits: bit (row * 2 + column) for sextants, the
// braille dot numbering for braille.
std::uint8_t cell_pattern(const std::uint8_t* screen_bits, CellMethod method, int scale, int column, int row);
// The character that shows a pattern.
char32_t cell_character(CellMethod method, std::uint8_t pattern);

class CellRenderer {
public:
    CellRenderer(CellMethod method, int scale);

    const CellGeometry& geometry() const { return geometry_; }
    CellMethod method() const { return method_; }
    // Where the screen's top left cell goes on the terminal, from 1.
    void set_origin(int row, int column);
    // The next frame sends every cell.
    void invalidate() { valid_ = false; }
    // Appends what brings the terminal up to date with `screen_bits`
    // (Screen::data() layout); nothing when no cell changed.
    void render(const std::uint8_t* screen_bits, std::string& out);

private:
    CellMethod method_;
    CellGeometry geometry_;
    int origin_row_ = 1;
    int origin_column_ = 1;
    bool valid_ = false;
    std::vector<std::uint8_t> shown_;
};

}  // namespace frontends
