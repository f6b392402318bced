/*
 * Draws shapes, images and text into a screen of one bit per pixel, where bit 7 of a byte is its
 * leftmost pixel. Pen, colour, rule, line type, pattern and font are kept between calls, so a
 * drawing call depends on the setters that ran before it. Drawing comes down to a screen byte, a
 * mask and a rule: the helpers work out the new byte and Screen stores it, with wider paths for
 * whole bytes and glyph rows. A text log is kept beside the pixels: text adds to it, replacing
 * solid fills and image puts are reported to it, and a mode set empties it.
 */
#include "machine/graphics_services.h"

#include <algorithm>
#include <cstdlib>

#include "machine/bitmap_font.h"

namespace machine {
namespace {

// ImageRecord: little-endian words 1, 1, width, height, then the rows.
constexpr std::size_t IMAGE_HEADER_SIZE = 8;

// Rounds up to whole bytes: width 9 gives 16 / 8 = 2. Width 0 gives 0, which put_image must test
// for before it divides.
std::size_t image_row_bytes(std::uint16_t width) { return (std::size_t{width} + 7) / 8; }

// The index counts words, not bytes: word 2, the width, is bytes 4 and 5. Reading byte by byte
// lets the record start at any address.
std::uint16_t image_word(const std::uint8_t* record, int index) {
    return static_cast<std::uint16_t>(record[2 * index] | (record[2 * index + 1] << 8));
}

void set_image_word(std::uint8_t* record, int index, std::uint16_t value) {
    record[2 * index] = static_cast<std::uint8_t>(value & 0xFF);
    record[2 * index + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The rule applied to the pixels of `mask` in a screen byte: AND, OR and
// XOR with the colour, or (0 and 8) the colour stored.
std::uint8_t combine_byte(std::uint8_t screen, std::uint8_t mask, bool value, std::uint8_t rule) {
    // Both outcomes keep the pixels outside the mask: screen 0xF0 with mask 0x18 gives set 0xF8
    // and cleared 0xE0.
    const auto set = static_cast<std::uint8_t>(screen | mask);
    const auto cleared = static_cast<std::uint8_t>(screen & ~mask);
    switch (rule) {
        case GFX_RULE_AND: return value ? screen : cleared;
        case GFX_RULE_OR: return value ? set : screen;
        case GFX_RULE_XOR: return value ? static_cast<std::uint8_t>(screen ^ mask) : screen;
        default: return value ? set : cleared;
    }
}

// combine_byte for the bytes of a word at once.
std::uint32_t combine_word(std::uint32_t screen, std::uint32_t mask, bool value, std::uint8_t rule) {
    // Text uses this for cells wholly on the row and combine_byte at the row's ends, so the two
    // must agree case by case.
    switch (rule) {
        case GFX_RULE_AND: return value ? screen : screen & ~mask;
        case GFX_RULE_OR: return value ? screen | mask : screen;
        case GFX_RULE_XOR: return value ? screen ^ mask : screen;
        default: return value ? screen | mask : screen & ~mask;
    }
}

// The 8 bits of `row` (bit 7 of byte 0 first) from bit `offset` on; bits
// outside the row's `bytes` read as 0.
std::uint8_t bits_at(const std::uint8_t* row, int bytes, int offset) {
    // Rounds down for negative offsets too, which keeps the shift in 0..7. Offset -3 gives first
    // -1 and shift 5: the result is three 0 bits, then the top five bits of byte 0.
    const int first = offset >= 0 ? offset / 8 : -((-offset + 7) / 8);
    const int shift = offset - first * 8;
    const unsigned high = first >= 0 && first < bytes ? row[first] : 0U;
    const unsigned low = first + 1 >= 0 && first + 1 < bytes ? row[first + 1] : 0U;
    return static_cast<std::uint8_t>((((high << 8) | low) << shift) >> 8);
}

// Bits first..last (0 = bit 7) of a byte set.
std::uint8_t bit_range(int first, int last) {
    // An empty range gives an empty mask. Otherwise both ends must lie in 0..7, or the shifts go
    // wrong: bits 2..5 give 0x3F & 0xFC = 0x3C.
    if (first > last) return 0;
    return static_cast<std::uint8_t>((0xFFU >> first) & (0xFFU << (7 - last)));
}

// An image byte's bits `image` put over `screen` where `mask` is set.
std::uint8_t put_byte(std::uint8_t screen, std::uint8_t image, std::uint8_t mask, std::uint8_t rule) {
    const auto bits = static_cast<std::uint8_t>(image & mask);
    switch (rule) {
        // Image bits outside the mask are forced to 1, so that the AND leaves those pixels as they
        // are.
        case GFX_RULE_AND: return static_cast<std::uint8_t>(screen & (image | ~mask));
        case GFX_RULE_OR: return static_cast<std::uint8_t>(screen | bits);
        case GFX_RULE_XOR: return static_cast<std::uint8_t>(screen ^ bits);
        default: return static_cast<std::uint8_t>((screen & ~mask) | bits);
    }
}

}  // namespace

void GraphicsServices::reset() {
    screen_.clear();
    text_log_.clear();
    saved_graphics_.clear();
    // These values repeat the members' initialisers in the class; change both together, or a reset
    // object will differ from a new one.
    mode_ = GFX_MODE_TEXT;
    pen_x_ = 0;
    pen_y_ = 0;
    colour_ = 1;
    rule_ = GFX_RULE_REPLACE;
    line_type_ = 0xFFFF;
    font_id_ = GFX_FONT_10X11;
    pattern_.fill(0);
}

const Screen& GraphicsServices::last_graphics_screen() const {
    // The reference is to a member, not a snapshot: later drawing shows through it, and a mode
    // change can make the other member the right one.
    return mode_ == GFX_MODE_GRAPHICS ? screen_ : saved_graphics_;
}

void GraphicsServices::set_mode(std::uint8_t mode) {
    if (!present_ || (mode != GFX_MODE_TEXT && mode != GFX_MODE_GRAPHICS)) return;
    // The copy has to be taken before the mode changes and the screen is cleared. Setting graphics
    // mode again also clears the live screen, and that blank screen is then the one
    // last_graphics_screen() gives.
    if (mode_ == GFX_MODE_GRAPHICS) saved_graphics_ = screen_;
    mode_ = mode;
    screen_.clear();
    text_log_.clear();
}

void GraphicsServices::set_fill_pattern(const std::uint8_t pattern[8]) {
    if (!present_ || pattern == nullptr) return;
    // All eight bytes must be readable. They are copied, so the caller's buffer is not needed
    // afterwards; each byte serves the screen rows with the same y mod 8.
    std::copy(pattern, pattern + 8, pattern_.begin());
}

void GraphicsServices::move_pen(std::int16_t x, std::int16_t y) {
    if (!present_) return;
    // Positions off the screen are kept as given, so a shape that starts outside still has its
    // true slope and size.
    pen_x_ = x;
    pen_y_ = y;
}

void GraphicsServices::set_colour(std::uint8_t colour) {
    if (!present_) return;
    // Only bit 0 counts: colour 2 acts as 0, and 3 as 1.
    colour_ = colour & 1U;
}

void GraphicsServices::set_replace_rule(std::uint8_t rule) {
    if (!present_) return;
    // For the pixels of shapes, rule 8 works as 0, as both reach the default case. Text tells them
    // apart: 0 touches the glyph's own pixels, 8 the whole cell.
    if (rule <= GFX_RULE_XOR || rule == GFX_RULE_OPAQUE_TEXT) rule_ = rule;
}

void GraphicsServices::set_line_type(std::uint16_t mask) {
    if (!present_) return;
    line_type_ = mask;
}

void GraphicsServices::plot(int x, int y, std::uint8_t rule) {
    // This test must come first, because the row is indexed directly below.
    if (!Screen::contains(x, y)) return;
    // One pixel through the inline byte path: a line's or an edge's pixels
    // are many, and a read and a write out of line for each cost twice.
    const int column = x / 8;
    // For x = 10 the column is 1 and the mask is 0x80 >> 2 = 0x20, the third pixel of that byte.
    const auto mask = static_cast<std::uint8_t>(0x80U >> (x % 8));
    screen_.set_byte(column, y, combine_byte(screen_.row(y)[column], mask, colour_ != 0, rule));
}

void GraphicsServices::horizontal_span(int x1, int x2, int y) { masked_rows(x1, x2, y, y, false); }

// Columns x1..x2 of rows top..bottom where the row's pattern byte (anchored
// to the screen: bit 7 is x mod 8 == 0) has a 1-bit, a byte at a time; the
// edges' masks and the rule's effect are worked out once for all the rows.
void GraphicsServices::masked_rows(int x1, int x2, int top, int bottom, bool patterned) {
    // Clipping comes before the byte positions are worked out, so that they stay within the row
    // and y % 8 below is never negative.
    const int left = std::max(x1, 0);
    const int right = std::min(x2, Screen::WIDTH - 1);
    top = std::max(top, 0);
    bottom = std::min(bottom, Screen::HEIGHT - 1);
    if (left > right || top > bottom) return;
    const bool value = colour_ != 0;
    const int first = left / 8;
    const int last = right / 8;
    // Columns 3..20 give first 0, last 2, lead 0x1F (columns 3 to 7) and trail 0xFF << 3, whose
    // low byte 0xF8 covers columns 16 to 20. The higher bits of trail vanish when it is ANDed with
    // the pattern byte.
    const unsigned lead = 0xFFU >> (left % 8);
    const unsigned trail = 0xFFU << (7 - right % 8);
    // The whole bytes between, with the rule and colour chosen once.
    bool whole = first + 1 < last;
    Screen::SpanChange change = Screen::SpanChange::set;
    // The flag for whole bytes drops to false where the rule and colour change nothing: AND with
    // 1, OR or XOR with 0. The edges need no such test, since combine_byte then returns the byte
    // it was given. OR keeps the starting choice, set.
    switch (rule_) {
        case GFX_RULE_AND:
            whole = whole && !value;
            change = Screen::SpanChange::clear;
            break;
        case GFX_RULE_OR: whole = whole && value; break;
        case GFX_RULE_XOR:
            whole = whole && value;
            change = Screen::SpanChange::flip;
            break;
        default: change = value ? Screen::SpanChange::set : Screen::SpanChange::clear; break;
    }
    for (int y = top; y <= bottom; ++y) {
        // The pattern row comes from the screen's y, not from the distance to the top, so
        // patterned rectangles side by side join without a seam.
        const std::uint8_t pattern_bits = patterned ? pattern_[static_cast<std::size_t>(y % 8)] : 0xFF;
        if (pattern_bits == 0) continue;
        const std::uint8_t* row = screen_.row(y);
        const auto edge = [&](int column, unsigned mask) {
            screen_.set_byte(column, y, combine_byte(row[column], static_cast<std::uint8_t>(mask), value, rule_));
        };
        // A span inside one byte needs both masks at once. Two separate edges would paint outside
        // the span, and under XOR would flip the shared pixels back.
        if (first == last) {
            edge(first, pattern_bits & lead & trail);
            continue;
        }
        edge(first, pattern_bits & lead);
        if (whole) screen_.change_bytes(first + 1, last - 1, y, change, pattern_bits);
        edge(last, pattern_bits & trail);
    }
}

void GraphicsServices::rectangle_to(std::int16_t x, std::int16_t y, std::uint8_t fill) {
    if (!present_) return;
    // The pen may be any corner of the rectangle, so the ends are sorted first. Unlike line_to,
    // this call leaves the pen where it was.
    const int left = std::min<int>(pen_x_, x);
    const int right = std::max<int>(pen_x_, x);
    const int top = std::min<int>(pen_y_, y);
    const int bottom = std::max<int>(pen_y_, y);
    // Any fill value other than solid and pattern falls through to the outline.
    if (fill == GFX_FILL_SOLID) {
        masked_rows(left, right, top, bottom, false);
        // Every pixel one colour now: no text inside stands.
        if (rule_ == GFX_RULE_REPLACE) text_log_.drop_inside(left, top, right, bottom);
    } else if (fill == GFX_FILL_PATTERN) {
        // Pixels under the pattern's 0-bits keep what was drawn there, and the text log is left
        // alone.
        masked_rows(left, right, top, bottom, true);
    } else {
        // Each edge pixel once, so that XOR leaves the corners drawn.
        horizontal_span(left, right, top);
        // In a rectangle one row high the top and bottom edges are the same, and in one a column
        // wide the left and right are; without these tests XOR would draw such an edge and erase
        // it again.
        if (bottom != top) horizontal_span(left, right, bottom);
        for (int row = top + 1; row < bottom; ++row) {
            plot(left, row, rule_);
            if (right != left) plot(right, row, rule_);
        }
    }
}

void GraphicsServices::line_to(std::int16_t x, std::int16_t y) {
    if (!present_) return;
    int x0 = pen_x_;
    int y0 = pen_y_;
    const int x1 = x;
    const int y1 = y;
    // Bresenham's line with one error term for both axes, which is why dy is held negative. From
    // (0, 0) to (4, 2), dx is 4, dy is -2 and the error starts at 2; the pixels are (0, 0), (1,
    // 1), (2, 1), (3, 2) and (4, 2). The work is in int, since a difference of two 16-bit
    // coordinates can reach 65535.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    int step = 0;
    for (;;) {
        // Bit 15 of the line type goes with the first pixel, and the mask repeats every 16 steps:
        // 0xF0F0 draws four and skips four. Steps off the screen count too, so clipping does not
        // shift the dashes. Each call starts again at bit 15.
        if ((line_type_ >> (15 - step % 16)) & 1U) plot(x0, y0, rule_);
        ++step;
        // Tested after plotting, so the end pixel gets its turn and a line of no length is still
        // one step.
        if (x0 == x1 && y0 == y1) break;
        const int twice = 2 * error;
        // Both tests use the error from before this step, so one step can move along both axes and
        // give a diagonal.
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
    // The pen moves even if nothing was visible, so that a chain of lines carries on from the
    // right place.
    pen_x_ = x;
    pen_y_ = y;
}

void GraphicsServices::get_image(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                                 std::uint8_t* record, std::size_t capacity) {
    if (!present_ || record == nullptr) return;
    const int left = std::min<int>(x1, x2);
    const int top = std::min<int>(y1, y2);
    // Corners are inclusive and may come in either order: x of 10 and 3 give left 3 and width 8.
    const auto width = static_cast<std::uint16_t>(std::max<int>(x1, x2) - left + 1);
    const auto height = static_cast<std::uint16_t>(std::max<int>(y1, y2) - top + 1);
    std::uint8_t header[IMAGE_HEADER_SIZE] = {};
    set_image_word(header, 0, 1);
    set_image_word(header, 1, 1);
    set_image_word(header, 2, width);
    set_image_word(header, 3, height);
    // The header is built whole and then cut, so a buffer of fewer than 8 bytes receives just its
    // beginning.
    const std::size_t header_bytes = std::min(capacity, IMAGE_HEADER_SIZE);
    std::copy(header, header + header_bytes, record);
    const std::size_t row_bytes = image_row_bytes(width);
    read_image_rows(left, top, width, height, record, capacity);
    // Counts the bytes that fitted: 20 by 10 pixels take 3 bytes a row and 8 + 30 = 38 in all, or
    // the capacity if that is less. The log is called once the record has been filled.
    const std::size_t written = std::min(capacity, IMAGE_HEADER_SIZE + row_bytes * height);
    text_log_.keep_with_image(left, top, left + width - 1, top + height - 1, record, written);
}

void GraphicsServices::read_image_rows(int left, int top, std::uint16_t width, std::uint16_t height,
                                       std::uint8_t* record, std::size_t capacity) const {
    const std::size_t row_bytes = image_row_bytes(width);
    // Stands in for rows above or below the screen, so that they take their place in the record as
    // zeros.
    static const std::uint8_t blank_row[Screen::ROW_BYTES] = {};
    for (std::size_t row = 0; row < height; ++row) {
        const int screen_y = top + static_cast<int>(row);
        const bool on_screen = screen_y >= 0 && screen_y < Screen::HEIGHT;
        const std::uint8_t* pixels = on_screen ? screen_.row(screen_y) : blank_row;
        const std::size_t row_start = IMAGE_HEADER_SIZE + row * row_bytes;
        if (left >= 0 && row_start + row_bytes <= capacity) {
            // The whole row fits and starts on the screen: the same bits as
            // below, without working out the bytes' places one by one.
            const int base = left / 8;
            // With left 13 the base is 1 and the shift 5: the first image byte is the low three
            // bits of screen byte 1 followed by the top five of byte 2.
            const int shift = left % 8;
            // The bytes whose next byte is on the row need no bounds checks,
            // and at a byte boundary they are the screen's bytes as they are.
            const std::size_t inside =
                std::min<std::size_t>(row_bytes, static_cast<std::size_t>(std::max(Screen::ROW_BYTES - 1 - base, 0)));
            std::uint8_t* out = record + row_start;
            if (shift == 0) {
                std::copy(pixels + base, pixels + base + inside, out);
            } else {
                for (std::size_t index = 0; index < inside; ++index) {
                    const unsigned pair = (unsigned{pixels[base + index]} << 8) | pixels[base + index + 1];
                    out[index] = static_cast<std::uint8_t>((pair << shift) >> 8);
                }
            }
            // Handles the screen's last byte and whatever lies to its right, where the missing
            // neighbour counts as 0. If the image starts at or past that byte, this loop does the
            // whole row.
            for (std::size_t index = inside; index < row_bytes; ++index) {
                const int at = base + static_cast<int>(index);
                const unsigned high = at < Screen::ROW_BYTES ? pixels[at] : 0U;
                const unsigned low = at + 1 < Screen::ROW_BYTES ? pixels[at + 1] : 0U;
                record[row_start + index] = static_cast<std::uint8_t>((((high << 8) | low) << shift) >> 8);
            }
            // Width 20 takes 3 bytes, so the tail is 20 - 16 = 4 and the mask 0xF0; the padding
            // pixels become 0. The row has at least one byte here, because a left edge of 0 or
            // more keeps get_image's width in 1..32768.
            const int tail = width - static_cast<int>(row_bytes - 1) * 8;  // 1..8 bits used in the last byte
            record[row_start + row_bytes - 1] =
                static_cast<std::uint8_t>(record[row_start + row_bytes - 1] & bit_range(0, tail - 1));
            continue;
        }
        // Rows that start left of the screen, or that the capacity cuts short, are built here byte
        // by byte. Offsets only grow, so the first one past the capacity ends the whole copy.
        for (std::size_t index = 0; index < row_bytes; ++index) {
            const std::size_t offset = IMAGE_HEADER_SIZE + row * row_bytes + index;
            if (offset >= capacity) return;
            const int column = static_cast<int>(index) * 8;
            std::uint8_t byte = bits_at(pixels, Screen::ROW_BYTES, left + column);
            // Clears the padding after the last column, as the quicker path does, so that both
            // give the same bytes.
            if (column + 8 > width) byte = static_cast<std::uint8_t>(byte & bit_range(0, width - column - 1));
            record[offset] = byte;
        }
    }
}

void GraphicsServices::put_image(std::int16_t x, std::int16_t y, std::uint8_t rule, const std::uint8_t* record,
                                 std::size_t size) {
    if (!present_ || record == nullptr || size < IMAGE_HEADER_SIZE) return;
    // The rule is the caller's, not the one set_replace_rule keeps. Anything above 3, including 8,
    // becomes replace.
    if (rule > GFX_RULE_XOR) rule = GFX_RULE_REPLACE;
    const std::uint16_t width = image_word(record, 2);
    const std::uint16_t height = image_word(record, 3);
    const std::size_t row_bytes = image_row_bytes(width);
    // A width of 0 has nothing to draw and would divide by zero just below.
    if (row_bytes == 0) return;
    // Only whole rows that lie within `size` are drawn.
    const std::size_t rows_held = (size - IMAGE_HEADER_SIZE) / row_bytes;
    const std::size_t rows = std::min<std::size_t>(height, rows_held);
    // Only a replacing put is reported to the log, with the number of rows the data really holds.
    if (rule == GFX_RULE_REPLACE) {
        text_log_.image_put(x, y, width, static_cast<int>(rows), record,
                            std::min(size, IMAGE_HEADER_SIZE + row_bytes * height));
    }
    for (std::size_t row = 0; row < rows; ++row) {
        const std::uint8_t* bits = record + IMAGE_HEADER_SIZE + row * row_bytes;
        const int screen_y = y + static_cast<int>(row);
        if (screen_y < 0 || screen_y >= Screen::HEIGHT) continue;
        // First and last are screen columns after clipping, both inclusive; an image wholly off to
        // one side leaves them crossed.
        const int first = std::max(static_cast<int>(x), 0);
        const int last = std::min(x + width - 1, Screen::WIDTH - 1);
        if (first > last) continue;
        const std::uint8_t* pixels = screen_.row(screen_y);
        const auto edge = [&](int column) {
            // Negative where the image starts inside this byte. With x = 5 the offset for column 0
            // is -5: bits_at fills five 0 bits, and the mask 0x07 keeps those five screen pixels
            // out of it.
            const int offset = column * 8 - x;  // image column under the byte's bit 7
            const std::uint8_t mask = bit_range(std::max(0, first - column * 8), std::min(7, last - column * 8));
            const std::uint8_t image = bits_at(bits, static_cast<int>(row_bytes), offset);
            screen_.set_byte(column, screen_y, put_byte(pixels[column], image, mask, rule));
        };
        const int first_column = first / 8;
        const int last_column = last / 8;
        edge(first_column);
        // The one edge call above masked both ends, and a second would apply XOR twice.
        if (last_column == first_column) continue;
        // The bytes between lie wholly over the image: the bits for screen
        // byte c start `shift` bits into image byte c + base (the next byte
        // is read only when some of its bits are used).
        const int lead = (first_column + 1) * 8 - x;  // image column under the first whole byte's bit 7
        // With x = 5 the lead is 3, so the shift is 3 and the base -1: screen byte 1 takes the low
        // five bits of image byte 0 and the top three of byte 1. The lead is always positive here,
        // so plain division rounds correctly.
        const int shift = lead % 8;
        const int base = lead / 8 - (first_column + 1);
        const auto whole = [&](auto next) {
            for (int column = first_column + 1; column < last_column; ++column) {
                const int at = column + base;
                const unsigned high = bits[at];
                const unsigned low = shift != 0 ? bits[at + 1] : 0U;
                const auto image = static_cast<std::uint8_t>((((high << 8) | low) << shift) >> 8);
                screen_.set_byte(column, screen_y, next(pixels[column], image));
            }
        };
        // Whole bytes need no mask, so each rule shrinks to one operation, with the result
        // put_byte would give for mask 0xFF.
        switch (rule) {
            case GFX_RULE_AND:
                whole([](std::uint8_t b, std::uint8_t i) { return static_cast<std::uint8_t>(b & i); });
                break;
            case GFX_RULE_OR:
                whole([](std::uint8_t b, std::uint8_t i) { return static_cast<std::uint8_t>(b | i); });
                break;
            case GFX_RULE_XOR:
                whole([](std::uint8_t b, std::uint8_t i) { return static_cast<std::uint8_t>(b ^ i); });
                break;
            default:
                // Image bytes that line up with the screen's are stored as
                // they are, eight at a time.
                if (shift == 0 && first_column + 1 < last_column) {
                    screen_.store_bytes(first_column + 1, last_column - 1, screen_y,
                                        bits + static_cast<std::ptrdiff_t>(first_column + 1 + base));
                } else {
                    whole([](std::uint8_t, std::uint8_t i) { return i; });
                }
                break;
        }
        edge(last_column);
    }
}

void GraphicsServices::text(std::int16_t x, std::int16_t y, const char* text) {
    if (!present_ || text == nullptr) return;
    const BitmapFont* font = font_by_id(font_id_);
    if (font == nullptr) return;
    // Logged as asked for, before any clipping, so text partly or wholly off the screen is
    // recorded as well.
    text_log_.add(TextRecord{text, font_id_, x, y, colour_, rule_});
    const bool ink = colour_ != 0;
    const bool opaque = rule_ == GFX_RULE_OPAQUE_TEXT;
    const std::uint32_t cell_mask = (1U << font->width) - 1U;
    // The glyph rows that fall on the screen, the same for every cell.
    const int row_first = std::max(0, -static_cast<int>(y));
    const int row_end = std::min(font->height, Screen::HEIGHT - y);
    int cell_x = x;
    for (const char* p = text; *p != '\0'; ++p, cell_x += font->width) {
        // Cells only move right, so the first one past the right edge ends the string, while one
        // still left of the screen is merely skipped.
        if (cell_x >= Screen::WIDTH) break;
        if (cell_x + font->width <= 0) continue;
        // Without the cast to unsigned, codes from 128 up could be negative and index before the
        // font's rows.
        const auto code = static_cast<std::uint8_t>(*p);
        const std::uint16_t* glyph_rows = font->rows + code * font->height;
        // A glyph row lies across at most three screen bytes from `first`.
        const int first = cell_x >= 0 ? cell_x / 8 : -((-cell_x + 7) / 8);
        // Puts the glyph's leftmost pixel in place, counting from bit 31 as the first pixel of the
        // first byte. At cell_x 13 with a width of 10, first is 1 and the shift 32 - 10 - 5 = 17,
        // so glyph bit 9 lands on bit 26, which is column 13.
        const int shift = 32 - font->width - (cell_x - first * 8);
        for (int row = row_first; row < row_end; ++row) {
            const int screen_y = y + row;
            const std::uint32_t glyph = glyph_rows[row] & cell_mask;
            // Opaque text covers the whole cell, other rules only the glyph's set pixels; for
            // those a blank glyph row gives mask 0 and is skipped.
            const std::uint32_t mask = (opaque ? cell_mask : glyph) << shift;
            if (mask == 0) continue;
            // Used for opaque text only. With colour 0 the cell is inverted: glyph pixels 0,
            // background 1.
            const std::uint32_t image = (ink ? glyph : ~glyph & cell_mask) << shift;
            const std::uint8_t* pixels = screen_.row(screen_y);
            if (first >= 0 && first + 2 < Screen::ROW_BYTES) {
                // All three bytes on the screen: changed as one word.
                const std::uint32_t now = (std::uint32_t{pixels[first]} << 24) |
                                          (std::uint32_t{pixels[first + 1]} << 16) |
                                          (std::uint32_t{pixels[first + 2]} << 8);
                screen_.set_three_bytes(first, screen_y,
                                        opaque ? (now & ~mask) | (image & mask) : combine_word(now, mask, ink, rule_));
                continue;
            }
            // At either end of the row the same mask is taken apart into bytes, and the ones off
            // the row are dropped.
            for (int k = 0; k < 3; ++k) {
                const int column = first + k;
                const auto mask_byte = static_cast<std::uint8_t>(mask >> (24 - 8 * k));
                if (mask_byte == 0 || column < 0 || column >= Screen::ROW_BYTES) continue;
                const std::uint8_t now = pixels[column];
                const std::uint8_t next = opaque ? put_byte(now, static_cast<std::uint8_t>(image >> (24 - 8 * k)),
                                                            mask_byte, GFX_RULE_REPLACE)
                                                 : combine_byte(now, mask_byte, ink, rule_);
                screen_.set_byte(column, screen_y, next);
            }
        }
    }
}

GfxFontReference GraphicsServices::find_font(std::uint16_t font_id) const {
    if (!present_ || font_by_id(font_id) == nullptr) return {};
    // DX is simply the id itself, so no table of references has to be kept.
    return GfxFontReference{GFX_FONT_FOUND, font_id};
}

void GraphicsServices::select_font(GfxFontReference reference) {
    // The id is looked up again, so AX = 8 with an unknown DX leaves the current font in place.
    if (!present_ || reference.ax != GFX_FONT_FOUND || font_by_id(reference.dx) == nullptr) return;
    font_id_ = reference.dx;
}

}  // namespace machine
