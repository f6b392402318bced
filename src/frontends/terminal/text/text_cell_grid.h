#pragma once
// The palmtop's 640 x 200 screen as 80 x 25 character cells of 8 x 8 pixels
// (the terminal's text method). What the program drew as text and still
// stands as drawn becomes that text: a string's characters fill consecutive
// cells from the cell of its first pixel column, on the cell row that holds
// most of its pixels; a glyph inverted since (or drawn light on dark) is in
// reverse video, and a hot key's underline is an underline. A glyph drawn
// over is no text: its cells show their pixels. Every other cell is drawn
// from its 8 x 8 block, with the pixels of the standing text taken out.

#include <array>
#include <bit>
#include <bitset>
#include <cstdint>

#include "frontends/terminal/text/block_characters.h"
#include "machine/screen.h"
#include "machine/text_log.h"

namespace frontends {

// Four bytes: a frame keeps several screens of cells, and every page of
// them is one the host must find at the first frame. A plain blank is all
// zero bits, so that grids of them start as cleared memory.
struct TextCell {
    TextCell() = default;
    constexpr TextCell(char32_t c, bool r, bool u, bool t)
        : stored_((c ^ U' ') & LAST_CODE_POINT), reverse(r), underline(u), text(t), unused(0) {}

    static constexpr char32_t LAST_CODE_POINT = 0x1FFFFF;
    char32_t character() const { return stored_ ^ U' '; }

    char32_t stored_ : 21;  // the character, its bits flipped where a space's are set: read character()
    bool reverse : 1;
    bool underline : 1;
    bool text : 1;  // a character the program drew (other than a space)
    // Always zero: with it every bit of the cell is a field's, so a cell
    // compares as the one word it is.
    std::uint8_t unused : 8;

    std::uint32_t bits() const { return std::bit_cast<std::uint32_t>(*this); }
    bool operator==(const TextCell& other) const { return bits() == other.bits(); }
    // The same on the terminal: whether the program drew the character does not show.
    bool looks_same(const TextCell& other) const {
        return ((bits() ^ other.bits()) & ~TextCell{U' ', false, false, true}.bits()) == 0;
    }
};
static_assert(sizeof(TextCell) == 4);

struct TextCellGrid {
    static constexpr int COLUMNS = machine::Screen::WIDTH / 8;
    static constexpr int ROWS = machine::Screen::HEIGHT / 8;
    std::array<TextCell, std::size_t{COLUMNS * ROWS}> cells{};

    TextCell& at(int row, int column) { return cells[static_cast<std::size_t>(row * COLUMNS + column)]; }
    const TextCell& at(int row, int column) const { return cells[static_cast<std::size_t>(row * COLUMNS + column)]; }
    bool row_has_text(int row) const;
};

// A set of cell rows, bit n for row n.
using TextRows = std::bitset<TextCellGrid::ROWS>;

// The whole screen worked out from scratch (TextComposer does it frame after frame).
TextCellGrid compose_text_screen(const machine::Screen& screen, const machine::TextLog& log, TextCharset charset);

}  // namespace frontends
