/*
 * Turns a packed one-bit screen into terminal output in two passes. Rendering first reduces the
 * whole screen to one dot pattern per cell, then compares those patterns with the ones kept from
 * the previous frame and emits cursor moves and characters for the runs that differ. The kept
 * patterns count only while the valid flag is set, so a moved origin or an explicit invalidation
 * makes the next frame send every cell. The pattern and glyph helpers hold no state.
 */
#include "frontends/terminal/painters/cell_renderer.h"

#include <cstdio>

#include "machine/host/utf8.h"
#include "machine/screen.h"

namespace frontends {
namespace {

using machine::Screen;

// Pixels are packed with the leftmost in the high bit: x = 10 is byte 1, mask 0x20. Coordinates
// past the edge read as unlit, which the last cells need when the screen does not divide evenly.
bool pixel_at(const std::uint8_t* bits, int x, int y) {
    if (x < 0 || x >= Screen::WIDTH || y < 0 || y >= Screen::HEIGHT) return false;
    return (bits[y * Screen::ROW_BYTES + x / 8] & (0x80 >> (x % 8))) != 0;
}

bool dot_at(const std::uint8_t* bits, int scale, int dot_x, int dot_y) {
    for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
            if (pixel_at(bits, dot_x * scale + dx, dot_y * scale + dy)) return true;
        }
    }
    return false;
}

// Braille dot bits by (column, row) within the cell.
constexpr std::uint8_t BRAILLE_BITS[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// Unchanged cells between two changed ones are sent again when that is
// shorter than moving the cursor past them.
constexpr int SKIP_COST_CELLS = 3;

}  // namespace

// Sizes round up so that a partial cell still gets a place: 200 pixel rows in sextants at scale 1
// give (200 + 2) / 3 = 67 rows, the last one reaching one pixel row below the screen. A scale
// below 1 counts as 1.
CellGeometry cell_geometry(CellMethod method, int scale) {
    CellGeometry g;
    g.dot_columns = 2;
    g.dot_rows = method == CellMethod::sextant ? 3 : 4;
    g.scale = scale < 1 ? 1 : scale;
    const int cell_width = g.dot_columns * g.scale;
    const int cell_height = g.dot_rows * g.scale;
    g.columns = (Screen::WIDTH + cell_width - 1) / cell_width;
    g.rows = (Screen::HEIGHT + cell_height - 1) / cell_height;
    return g;
}

std::uint8_t cell_pattern(const std::uint8_t* screen_bits, CellMethod method, int scale, int column, int row) {
    const int dot_rows = method == CellMethod::sextant ? 3 : 4;
    std::uint8_t pattern = 0;
    for (int r = 0; r < dot_rows; ++r) {
        for (int c = 0; c < 2; ++c) {
            if (!dot_at(screen_bits, scale, column * 2 + c, row * dot_rows + r)) continue;
            pattern = static_cast<std::uint8_t>(
                pattern | (method == CellMethod::sextant ? (1u << (r * 2 + c)) : BRAILLE_BITS[r][c]));
        }
    }
    return pattern;
}

char32_t cell_character(CellMethod method, std::uint8_t pattern) {
    if (method == CellMethod::braille) return static_cast<char32_t>(0x2800 + pattern);
    switch (pattern & 0x3F) {
        case 0: return U' ';
        case 0x15: return U'\u258C';  // left half block
        case 0x2A: return U'\u2590';  // right half block
        case 0x3F: return U'\u2588';  // full block
        default: {
            // The sextant block leaves out the four patterns above.
            const int p = pattern & 0x3F;
            // The index closes up over the omitted patterns: 0x01 gives 0, 0x16 gives 22 - 1 - 1 =
            // 20, and 0x3E gives 62 - 3 = 59.
            const int index = p - 1 - (p > 0x15 ? 1 : 0) - (p > 0x2A ? 1 : 0);
            return static_cast<char32_t>(0x1FB00 + index);
        }
    }
}

CellRenderer::CellRenderer(CellMethod method, int scale)
    : method_(method),
      geometry_(cell_geometry(method, scale)),
      shown_(static_cast<std::size_t>(geometry_.columns * geometry_.rows), 0) {}

// The kept patterns describe cells at the old position, so they say nothing about what the
// terminal shows at a new one.
void CellRenderer::set_origin(int row, int column) {
    if (row != origin_row_ || column != origin_column_) valid_ = false;
    origin_row_ = row;
    origin_column_ = column;
}

namespace {


std::uint8_t all_dots(CellMethod method) { return method == CellMethod::sextant ? 0x3F : 0xFF; }

// The character for a pattern, a blank one as a space.
char32_t cell_glyph(CellMethod method, std::uint8_t pattern) {
    // Pattern 0 in braille would be U+2800, three bytes in UTF-8; a space takes one, and that
    // difference is what makes reverse video pay for a full cell.
    return pattern == 0 ? U' ' : cell_character(method, pattern);
}

constexpr char REVERSE_ON[] = "\x1b[7m";
constexpr char REVERSE_OFF[] = "\x1b[27m";

}  // namespace

void CellRenderer::render(const std::uint8_t* screen_bits, std::string& out) {
    const int columns = geometry_.columns;
    std::vector<std::uint8_t> now(shown_.size());
    for (int row = 0; row < geometry_.rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            now[static_cast<std::size_t>(row * columns + column)] =
                cell_pattern(screen_bits, method_, geometry_.scale, column, row);
        }
    }
    const std::uint8_t full = all_dots(method_);
    // Frames start and end in the normal colours; reverse video draws a cell
    // as the inverse pattern, so dark areas are spaces too.
    bool reversed = false;
    for (int row = 0; row < geometry_.rows; ++row) {
        const std::size_t base = static_cast<std::size_t>(row * columns);
        auto changed = [&](int column) {
            const std::size_t i = base + static_cast<std::size_t>(column);
            return !valid_ || now[i] != shown_[i];
        };
        int column = 0;
        while (column < columns) {
            if (!changed(column)) {
                ++column;
                continue;
            }
            char move[32];
            std::snprintf(move, sizeof move, "\x1b[%d;%dH", origin_row_ + row, origin_column_ + column);
            out += move;
            // Runs of changed cells, joined across short unchanged gaps.
            int end = column;
            int last_changed = column;
            // Looking ahead stops once more than three columns separate it from the last change,
            // so gaps of one or two unchanged cells are joined: with changes at 10 and 13 one run
            // covers both, with 10 and 14 a second cursor move is sent.
            while (end < columns && end - last_changed <= SKIP_COST_CELLS) {
                if (changed(end)) last_changed = end;
                ++end;
            }
            for (int c = column; c <= last_changed; ++c) {
                const std::uint8_t pattern = now[base + static_cast<std::size_t>(c)];
                // The mask keeps the inverse within the method's dots: a full sextant cell, 0x3F,
                // becomes 0 and not 0xC0.
                const std::uint8_t inverse = static_cast<std::uint8_t>(~pattern & full);
                const std::size_t plain_cost = machine::utf8_length(cell_glyph(method_, pattern));
                const std::size_t inverse_cost = machine::utf8_length(cell_glyph(method_, inverse));
                // Switching costs a few bytes: stay unless the other way is cheaper.
                bool want = reversed;
                // On equal costs the current mode stays, which avoids needless switches between
                // mixed cells.
                if (reversed && plain_cost < inverse_cost) want = false;
                if (!reversed && inverse_cost < plain_cost) want = true;
                if (want != reversed) {
                    out += want ? REVERSE_ON : REVERSE_OFF;
                    reversed = want;
                }
                machine::append_code_point(out, cell_glyph(method_, reversed ? inverse : pattern));
            }
            // Unchanged cells looked at beyond the last change were not sent; scanning resumes
            // right after the run.
            column = last_changed + 1;
        }
    }
    if (reversed) out += REVERSE_OFF;
    shown_ = std::move(now);
    valid_ = true;
}

}  // namespace frontends
