#include "frontends/terminal/text_screen.h"

#include <algorithm>
#include <array>
#include <vector>

#include "machine/bitmap_font.h"

namespace frontends {
namespace {

using machine::Screen;

int floor_div8(int v) { return v >= 0 ? v / 8 : -((-v + 7) / 8); }

// A copy of the screen's pixels that the standing text is taken out of.
class Pixels {
public:
    explicit Pixels(const Screen& screen) { std::copy(screen.data(), screen.data() + Screen::SIZE_BYTES, bits_.begin()); }
    // Pixels x..x+width-1 (width at most 16) of row y set or cleared.
    void fill(int x, int y, int width, bool on) {
        if (y < 0 || y >= Screen::HEIGHT) return;
        for (int k = 0; k < 3; ++k) {
            const int column = floor_div8(x) + k;
            if (column < 0 || column >= Screen::ROW_BYTES) continue;
            const int from = std::max(x, column * 8) - column * 8;
            const int to = std::min(x + width, column * 8 + 8) - column * 8;
            if (from >= to) continue;
            const auto mask = static_cast<std::uint8_t>((0xFFU >> from) & (0xFFU << (8 - to)));
            std::uint8_t& b = bits_[static_cast<std::size_t>(y * Screen::ROW_BYTES + column)];
            b = static_cast<std::uint8_t>(on ? b | mask : b & ~mask);
        }
    }
    const std::uint8_t* row(int y) const { return bits_.data() + y * Screen::ROW_BYTES; }
    std::uint8_t byte(int column, int y) const {
        if (column < 0 || column >= Screen::ROW_BYTES || y < 0 || y >= Screen::HEIGHT) return 0;
        return bits_[static_cast<std::size_t>(y * Screen::ROW_BYTES + column)];
    }

private:
    std::array<std::uint8_t, Screen::SIZE_BYTES> bits_{};
};

enum class GlyphState { off_screen, overdrawn, plain, inverted };

struct GlyphCheck {
    GlyphState state = GlyphState::off_screen;
    bool underline = false;
};

// `width` (at most 16) screen pixels of row y from x, leftmost in the
// highest bit; `on_screen` gets a bit set for each that lies on the screen.
std::uint32_t screen_bits(const Screen& screen, int x, int y, int width, std::uint32_t& on_screen) {
    const std::uint8_t* row = screen.row(y);
    const int first = floor_div8(x);
    std::uint32_t bits = 0;
    std::uint32_t present = 0;
    for (int k = 0; k < 3; ++k) {
        const int column = first + k;
        const bool inside = column >= 0 && column < Screen::ROW_BYTES;
        bits = (bits << 8) | (inside ? row[column] : 0U);
        present = (present << 8) | (inside ? 0xFFU : 0U);
    }
    const int shift = 24 - (x - first * 8) - width;
    const std::uint32_t mask = (1U << width) - 1U;
    on_screen = (present >> shift) & mask;
    return (bits >> shift) & mask;
}

GlyphCheck check_glyph(const Screen& screen, const machine::BitmapFont& font, std::uint8_t code, int gx, int gy) {
    bool any = false;
    bool plain = true;
    bool inverted = true;
    const std::uint32_t cell_mask = (1U << font.width) - 1U;
    for (int dy = 0; dy < font.height; ++dy) {
        const int y = gy + dy;
        if (y < 0 || y >= Screen::HEIGHT) continue;
        std::uint32_t on_screen = 0;
        const std::uint32_t bits = screen_bits(screen, gx, y, font.width, on_screen);
        if (on_screen == 0) continue;
        any = true;
        const std::uint32_t glyph = font.rows[code * font.height + dy] & cell_mask;
        if (((bits ^ glyph) & on_screen) != 0) plain = false;
        if (((bits ^ ~glyph) & on_screen) != 0) inverted = false;
        if (!plain && !inverted) return {GlyphState::overdrawn, false};
    }
    if (!any) return {};
    GlyphCheck check{plain ? GlyphState::plain : GlyphState::inverted, false};
    // The underline: the row just below, dark under a plain glyph (light
    // under an inverted one), across the cell and not beyond it.
    const int uy = gy + font.height;
    if (uy < Screen::HEIGHT) {
        const bool ink = plain;
        bool whole = true;
        for (int dx = 0; dx < font.width && whole; ++dx) {
            const int x = gx + dx;
            if (x >= 0 && x < Screen::WIDTH) whole = screen.pixel(x, uy) == ink;
        }
        const bool ends = screen.pixel(gx - 1, uy) != ink || screen.pixel(gx + font.width, uy) != ink;
        check.underline = whole && ends;
    }
    return check;
}

// The cell row that holds most of rows top..bottom (the upper one of two equal).
int main_row(int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, Screen::HEIGHT - 1);
    int best = top / 8;
    int best_rows = -1;
    for (int row = top / 8; row <= bottom / 8; ++row) {
        const int rows = std::min(bottom, row * 8 + 7) - std::max(top, row * 8) + 1;
        if (rows > best_rows) {
            best = row;
            best_rows = rows;
        }
    }
    return best;
}


void place_record(const Screen& screen, const machine::TextRecord& record, TextCharset charset, TextScreen& cells,
                  Pixels& erased) {
    const machine::BitmapFont* font = machine::font_by_id(record.font_id);
    if (font == nullptr || record.bottom() < 0 || record.y >= Screen::HEIGHT) return;
    const int row = main_row(record.y, record.bottom());
    const int first_column = floor_div8(record.x);
    for (std::size_t i = 0; i < record.chars.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(record.chars[i]);
        const int gx = record.x + static_cast<int>(i) * font->width;
        const GlyphCheck check = check_glyph(screen, *font, code, gx, record.y);
        if (check.state == GlyphState::off_screen || check.state == GlyphState::overdrawn) continue;
        const bool reverse = check.state == GlyphState::inverted;
        const int column = first_column + static_cast<int>(i);
        if (column >= 0 && column < TextScreen::COLUMNS) {
            TextCell& cell = cells.at(row, column);
            if (!cell.text) {
                const char32_t character = cp437_character(code, charset);
                cell = TextCell{character, reverse, check.underline, character != U' '};
            }
        }
        // The glyph (and its underline) leaves only its background behind.
        const int height = font->height + (check.underline ? 1 : 0);
        for (int dy = 0; dy < height; ++dy) erased.fill(gx, record.y + dy, font->width, reverse);
    }
}

PixelBlock block_at(const Pixels& pixels, int row, int column) {
    PixelBlock block;
    const int top = row * 8;
    for (int y = 0; y < 8; ++y) block.rows[static_cast<std::size_t>(y)] = pixels.byte(column, top + y);
    block.row_above = pixels.byte(column, top - 1);
    block.row_below = pixels.byte(column, top + 8);
    for (int y = 0; y < 8; ++y) {
        if ((pixels.byte(column - 1, top + y) & 0x01U) != 0) {
            block.column_left = static_cast<std::uint8_t>(block.column_left | (1U << y));
        }
        if ((pixels.byte(column + 1, top + y) & 0x80U) != 0) {
            block.column_right = static_cast<std::uint8_t>(block.column_right | (1U << y));
        }
    }
    return block;
}

// The characters of the blocks met so far in a frame: a screen repeats a
// few kinds of block (frame lines, shadows, the edges of bars) many times,
// and working one out from its lines and shades is the dear part.
class GlyphMemo {
public:
    BlockGlyph glyph(const PixelBlock& block, TextCharset charset) {
        std::uint32_t hash = 2166136261U;
        const auto mix = [&](std::uint8_t byte) { hash = (hash ^ byte) * 16777619U; };
        for (std::uint8_t row : block.rows) mix(row);
        mix(block.row_above);
        mix(block.row_below);
        mix(block.column_left);
        mix(block.column_right);
        Entry& entry = entries_[hash % entries_.size()];
        if (!entry.used || !(entry.block == block)) entry = Entry{block, block_glyph(block, charset), true};
        return entry.glyph;
    }

private:
    struct Entry {
        PixelBlock block;
        BlockGlyph glyph;
        bool used = false;
    };
    std::array<Entry, 64> entries_{};
};

}  // namespace

bool TextScreen::row_has_text(int row) const {
    for (int column = 0; column < COLUMNS; ++column) {
        if (at(row, column).text) return true;
    }
    return false;
}

TextScreen compose_text_screen(const Screen& screen, const machine::TextLog& log, TextCharset charset) {
    TextScreen cells;
    Pixels erased(screen);
    GlyphMemo memo;
    // Newest first: newer text wins a cell that two strings want.
    const auto& records = log.records();
    for (auto it = records.rbegin(); it != records.rend(); ++it) place_record(screen, *it, charset, cells, erased);
    for (int row = 0; row < TextScreen::ROWS; ++row) {
        // The row's blocks all clear or all set, found a pixel row at a time.
        std::array<std::uint8_t, TextScreen::COLUMNS> any{};
        std::array<std::uint8_t, TextScreen::COLUMNS> all;
        all.fill(0xFF);
        for (int y = row * 8; y < row * 8 + 8; ++y) {
            const std::uint8_t* bytes = erased.row(y);
            for (std::size_t c = 0; c < any.size(); ++c) {
                any[c] = static_cast<std::uint8_t>(any[c] | bytes[c]);
                all[c] = static_cast<std::uint8_t>(all[c] & bytes[c]);
            }
        }
        for (int column = 0; column < TextScreen::COLUMNS; ++column) {
            TextCell& cell = cells.at(row, column);
            if (cell.text) continue;
            // A space the program drew keeps its attributes only where its pixels agree.
            const auto c = static_cast<std::size_t>(column);
            const BlockGlyph glyph = any[c] == 0      ? BlockGlyph{U' ', false}
                                     : all[c] == 0xFF ? BlockGlyph{U' ', true}
                                                      : memo.glyph(block_at(erased, row, column), charset);
            cell = TextCell{glyph.character, glyph.reverse, false, false};
        }
    }
    return cells;
}

}  // namespace frontends
