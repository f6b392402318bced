#include "frontends/terminal/text/text_placement.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "machine/bitmap_font.h"

namespace frontends {
namespace {

using machine::Screen;

int floor_div8(int v) { return v >= 0 ? v / 8 : -((-v + 7) / 8); }

enum class GlyphState { off_screen, overdrawn, plain, inverted };

struct GlyphCheck {
    GlyphState state = GlyphState::off_screen;
    bool underline = false;
};

// `width` (at most 16) pixels from x of any screen row, leftmost in the
// highest bit, the bytes they lie in found once for all rows.
class PixelWindow {
public:
    PixelWindow(int x, int width)
        : first_(floor_div8(x)),
          shift_(24 - (x - first_ * 8) - width),
          mask_((1U << width) - 1U),
          inside_(first_ >= 0 && first_ + 2 < Screen::ROW_BYTES) {
        std::uint32_t present = 0;
        for (int k = 0; k < 3; ++k) present = (present << 8) | (on_row(first_ + k) ? 0xFFU : 0U);
        on_screen_ = (present >> shift_) & mask_;
    }
    // A bit set for each pixel that lies on the screen.
    std::uint32_t on_screen() const { return on_screen_; }
    std::uint32_t bits(const Screen& screen, int y) const {
        const std::uint8_t* row = screen.row(y);
        std::uint32_t bytes = 0;
        if (inside_) {
            bytes = (static_cast<std::uint32_t>(row[first_]) << 16) |
                    (static_cast<std::uint32_t>(row[first_ + 1]) << 8) | row[first_ + 2];
        } else {
            for (int k = 0; k < 3; ++k) bytes = (bytes << 8) | (on_row(first_ + k) ? row[first_ + k] : 0U);
        }
        return (bytes >> shift_) & mask_;
    }

private:
    static bool on_row(int column) { return column >= 0 && column < Screen::ROW_BYTES; }

    int first_ = 0;
    int shift_ = 0;
    std::uint32_t mask_ = 0;
    bool inside_ = false;  // all three bytes on the row
    std::uint32_t on_screen_ = 0;
};

GlyphCheck check_glyph(const Screen& screen, const machine::BitmapFont& font, std::uint8_t code, int gx, int gy) {
    const PixelWindow window(gx, font.width);
    const std::uint32_t on_screen = window.on_screen();
    if (on_screen == 0) return {};
    bool any = false;
    bool plain = true;
    bool inverted = true;
    const std::uint16_t* glyph_rows = font.rows + code * font.height;
    for (int dy = 0; dy < font.height; ++dy) {
        const int y = gy + dy;
        if (y < 0 || y >= Screen::HEIGHT) continue;
        any = true;
        const std::uint32_t bits = window.bits(screen, y);
        const std::uint32_t glyph = glyph_rows[dy];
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
        // uy is on the screen: some row of the glyph above it is.
        const bool ink = plain;
        const bool whole = (window.bits(screen, uy) & on_screen) == (ink ? on_screen : 0U);
        const bool ends = screen.pixel(gx - 1, uy) != ink || screen.pixel(gx + font.width, uy) != ink;
        check.underline = whole && ends;
    }
    return check;
}

// A glyph drawn over (by a shadow, a frame, another window) shows what
// covers it, never fragments of its own ink: each of its ink pixels still
// set is taken out unless what covers it sets that pixel too, as told by
// the pixels two away across and down (a shade's pattern repeats every two
// pixels, a line runs on) that are no ink of the glyph.
void take_out_leftover_ink(const Screen& screen, const machine::BitmapFont& font, std::uint8_t code, int gx, int gy,
                           const PixelRows& pixel_rows, ErasedPixels& erased) {
    const auto cover_at = [&](int dx, int dy) -> std::optional<bool> {
        const int x = gx + dx;
        const int y = gy + dy;
        if (x < 0 || x >= Screen::WIDTH || y < 0 || y >= Screen::HEIGHT || font.pixel(code, dx, dy))
            return std::nullopt;
        return screen.pixel(x, y);
    };
    const auto covered = [&](int dx, int dy, int step_x, int step_y) {
        std::optional<bool> seen = cover_at(dx - step_x, dy - step_y);
        if (!seen) seen = cover_at(dx + step_x, dy + step_y);
        return seen.value_or(false);
    };
    const PixelWindow window(gx, font.width);
    const std::uint16_t* glyph_rows = font.rows + code * font.height;
    for (int dy = 0; dy < font.height; ++dy) {
        const int y = gy + dy;
        if (y < 0 || y >= Screen::HEIGHT || !pixel_rows[static_cast<std::size_t>(y)]) continue;
        // Most rows have no ink left: a window's blank inside lies over them.
        const std::uint32_t left_over = window.bits(screen, y) & glyph_rows[dy] & window.on_screen();
        if (left_over == 0) continue;
        for (int dx = 0; dx < font.width; ++dx) {
            const int x = gx + dx;
            if (((left_over >> (font.width - 1 - dx)) & 1U) == 0) continue;
            if (covered(dx, dy, 2, 0) || covered(dx, dy, 0, 2)) continue;
            erased.fill(byte_masks(x, 1), y, false);
        }
    }
    // Its hot key's underline, a run across the cell that ends there, goes with it.
    const int uy = gy + font.height;
    if (uy < 0 || uy >= Screen::HEIGHT || !pixel_rows[static_cast<std::size_t>(uy)]) return;
    for (int dx = 0; dx < font.width; ++dx) {
        if (!screen.pixel(gx + dx, uy)) return;
    }
    if (screen.pixel(gx - 1, uy) && screen.pixel(gx + font.width, uy)) return;
    erased.fill(byte_masks(gx, font.width), uy, false);
}

bool any_row(const PixelRows& rows, const RecordSpan& span) {
    for (int y = span.top; y <= span.bottom; ++y) {
        if (rows[static_cast<std::size_t>(y)]) return true;
    }
    return false;
}

// `record` has a font (its span is not empty).
void place_record(const Screen& screen, const machine::TextRecord& record, int row, TextCharset charset, bool on_row,
                  const PixelRows& pixel_rows, TextCellGrid& text, ErasedPixels& erased) {
    const machine::BitmapFont& font = *machine::font_by_id(record.font_id);
    const int first_column = floor_div8(record.x);
    for (std::size_t i = 0; i < record.chars.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(record.chars[i]);
        const int gx = record.x + static_cast<int>(i) * font.width;
        const GlyphCheck check = check_glyph(screen, font, code, gx, record.y);
        if (check.state == GlyphState::overdrawn)
            take_out_leftover_ink(screen, font, code, gx, record.y, pixel_rows, erased);
        if (check.state == GlyphState::off_screen || check.state == GlyphState::overdrawn) continue;
        const bool reverse = check.state == GlyphState::inverted;
        const int column = first_column + static_cast<int>(i);
        if (on_row && column >= 0 && column < TextCellGrid::COLUMNS) {
            TextCell& cell = text.at(row, column);
            const char32_t character = cp437_character(code, charset);
            // A space is no text: its cell is drawn from its pixels, and older text may still take it.
            if (!cell.text && character != U' ') cell = TextCell{character, reverse, check.underline, true};
        }
        // The glyph (and its underline) leaves only its background behind.
        const ByteMasks cell = byte_masks(gx, font.width);
        const int height = font.height + (check.underline ? 1 : 0);
        for (int dy = 0; dy < height; ++dy) {
            const int y = record.y + dy;
            if (y >= 0 && y < Screen::HEIGHT && pixel_rows[static_cast<std::size_t>(y)]) erased.fill(cell, y, reverse);
        }
    }
}

}  // namespace

void ErasedPixels::reset_row(const Screen& screen, int y) {
    std::memcpy(bits_.data() + y * Screen::ROW_BYTES, screen.row(y), Screen::ROW_BYTES);
}

ByteMasks byte_masks(int x, int width) {
    ByteMasks masks;
    masks.first_column = floor_div8(x);
    for (int k = 0; k < 3; ++k) {
        const int column = masks.first_column + k;
        const int from = std::max(x, column * 8) - column * 8;
        const int to = std::min(x + width, column * 8 + 8) - column * 8;
        if (from < to)
            masks.bytes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((0xFFU >> from) & (0xFFU << (8 - to)));
    }
    return masks;
}

void ErasedPixels::fill(const ByteMasks& masks, int y, bool on) {
    if (y < 0 || y >= Screen::HEIGHT) return;
    std::uint8_t* row = bits_.data() + y * Screen::ROW_BYTES;
    for (int k = 0; k < 3; ++k) {
        const int column = masks.first_column + k;
        const std::uint8_t mask = masks.bytes[static_cast<std::size_t>(k)];
        if (mask == 0 || column < 0 || column >= Screen::ROW_BYTES) continue;
        row[column] = static_cast<std::uint8_t>(on ? row[column] | mask : row[column] & ~mask);
    }
}

RecordSpan record_span(const machine::TextRecord& record, int cell_row) {
    const machine::BitmapFont* font = machine::font_by_id(record.font_id);
    if (font == nullptr) return {};
    const int bottom = record.y + font->height - 1;
    if (bottom < 0 || record.y >= Screen::HEIGHT) return {};
    // The row below the cells holds the underline, read and erased with them.
    return RecordSpan{std::max(0, static_cast<int>(record.y)), std::min(bottom + 1, Screen::HEIGHT - 1), cell_row};
}

void place_records(const Screen& screen, const std::deque<machine::TextRecord>& records,
                   const std::vector<int>& cell_rows, TextCharset charset, const TextRows& rows,
                   const PixelRows& pixel_rows, TextCellGrid& text, ErasedPixels& erased) {
    // Newest first: the first to take a cell keeps it.
    for (std::size_t i = records.size(); i-- > 0;) {
        const machine::TextRecord& record = records[i];
        const RecordSpan span = record_span(record, cell_rows[i]);
        if (span.empty()) continue;
        const bool on_row = rows[static_cast<std::size_t>(span.cell_row)];
        if (!on_row && !any_row(pixel_rows, span)) continue;
        place_record(screen, record, span.cell_row, charset, on_row, pixel_rows, text, erased);
    }
}

}  // namespace frontends
