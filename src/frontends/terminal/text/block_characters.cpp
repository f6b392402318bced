#include "frontends/terminal/text/block_characters.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "machine/code_page_437.h"

namespace frontends {
namespace {

bool pixel(const PixelBlock& b, int x, int y) {
    if (y == -1) return x >= 0 && x < 8 && ((b.row_above >> (7 - x)) & 1U) != 0;
    if (y == 8) return x >= 0 && x < 8 && ((b.row_below >> (7 - x)) & 1U) != 0;
    if (y < 0 || y > 8) return false;
    if (x == -2) return ((b.column_left2 >> y) & 1U) != 0;
    if (x == -1) return ((b.column_left >> y) & 1U) != 0;
    if (x == 8) return ((b.column_right >> y) & 1U) != 0;
    if (x == 9) return ((b.column_right2 >> y) & 1U) != 0;
    if (x < 0 || x > 7) return false;
    return ((b.rows[static_cast<std::size_t>(y)] >> (7 - x)) & 1U) != 0;
}

// The one run of set pixels along a row (or column), if there is exactly one.
struct Run {
    int first = 0;
    int last = -1;
};
std::optional<Run> single_run(std::uint8_t bits) {
    if (bits == 0) return std::nullopt;
    int first = 0;
    while (((bits << first) & 0x80U) == 0) ++first;
    int last = 7;
    while (((bits >> (7 - last)) & 1U) == 0) --last;
    const auto span = static_cast<std::uint8_t>((0xFFU >> first) & (0xFFU << (7 - last)));
    if (span != bits) return std::nullopt;
    return Run{first, last};
}

// The block's columns, bit 7 - y for row y: the rows' 8 x 8 bits
// transposed by swapping ever smaller squares of them.
using Columns = std::array<std::uint8_t, 8>;
Columns columns_of(const PixelBlock& b) {
    std::uint64_t bits = 0;
    for (int y = 0; y < 8; ++y)
        bits |= std::uint64_t{b.rows[static_cast<std::size_t>(y)]} << (56U - 8U * static_cast<unsigned>(y));
    std::uint64_t swap = (bits ^ (bits >> 7U)) & 0x00AA00AA00AA00AAULL;
    bits ^= swap ^ (swap << 7U);
    swap = (bits ^ (bits >> 14U)) & 0x0000CCCC0000CCCCULL;
    bits ^= swap ^ (swap << 14U);
    swap = (bits ^ (bits >> 28U)) & 0x00000000F0F0F0F0ULL;
    bits ^= swap ^ (swap << 28U);
    Columns columns{};
    for (int x = 0; x < 8; ++x) {
        columns[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(bits >> (56U - 8U * static_cast<unsigned>(x)));
    }
    return columns;
}

// Neighbouring lines (rows or columns) with a long run, taken together as one stroke.
struct Stroke {
    int first_line = 0;  // rows of a horizontal stroke, columns of a vertical one
    int last_line = 0;
    int start = 8;  // along the stroke
    int end = -1;
};

// At most four strokes fit in eight lines (each needs a gap after it).
struct Strokes {
    std::array<Stroke, 8> items{};
    std::size_t count = 0;
    const Stroke* begin() const { return items.data(); }
    const Stroke* end() const { return items.data() + count; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
};

Strokes strokes(const std::array<std::optional<Run>, 8>& runs) {
    Strokes found;
    for (int line = 0; line < 8; ++line) {
        const std::optional<Run>& run = runs[static_cast<std::size_t>(line)];
        if (!run) continue;
        if (found.count > 0 && found.items[found.count - 1].last_line == line - 1) {
            Stroke& s = found.items[found.count - 1];
            s.last_line = line;
            s.start = std::min(s.start, run->first);
            s.end = std::max(s.end, run->last);
        } else {
            found.items[found.count++] = Stroke{line, line, run->first, run->last};
        }
    }
    return found;
}

bool covers(const Strokes& across, int line) {
    return std::any_of(across.begin(), across.end(),
                       [&](const Stroke& s) { return line >= s.first_line && line <= s.last_line; });
}

enum Arm : unsigned { LEFT = 1, RIGHT = 2, UP = 4, DOWN = 8 };

enum class LineStyle { light, heavy, double_line };

// Arms of a light, heavy and double line drawing by the arms' bits.
constexpr char32_t LIGHT[16] = {U' ',      U'\u2574', U'\u2576', U'\u2500', U'\u2575', U'\u2518', U'\u2514', U'\u2534',
                                U'\u2577', U'\u2510', U'\u250C', U'\u252C', U'\u2502', U'\u2524', U'\u251C', U'\u253C'};
constexpr char32_t HEAVY[16] = {U' ',      U'\u2578', U'\u257A', U'\u2501', U'\u2579', U'\u251B', U'\u2517', U'\u253B',
                                U'\u257B', U'\u2513', U'\u250F', U'\u2533', U'\u2503', U'\u252B', U'\u2523', U'\u254B'};
constexpr char32_t DOUBLE[16] = {U' ',      U'\u2550', U'\u2550', U'\u2550', U'\u2551', U'\u255D',
                                 U'\u255A', U'\u2569', U'\u2551', U'\u2557', U'\u2554', U'\u2566',
                                 U'\u2551', U'\u2563', U'\u2560', U'\u256C'};

// A line goes on beyond the block's left (or right) edge where the two
// pixels beyond are set: one alone is a shade's dot or a stray pixel.
bool goes_on_left(const PixelBlock& b, int y) { return pixel(b, -1, y) && pixel(b, -2, y); }
bool goes_on_right(const PixelBlock& b, int y) { return pixel(b, 8, y) && pixel(b, 9, y); }

// A run shorter than three pixels is part of a line where it lies on the
// block's edge and the line goes on beyond it: a corner's arm in the next
// block, or a corner's stem that ends in this one. Neighbouring lines with
// such runs count only one or two together, a line's width; more are the
// edge of a bar.
struct ShortRuns {
    std::array<std::optional<Run>, 8> runs{};
    unsigned lines = 0;  // bit i: line i has one
};

// Whether a group of lines of short runs, first..last, may be a line's;
// all true for rows.
using GroupTest = bool (*)(const PixelBlock&, const ShortRuns&, int first, int last);

bool any_group(const PixelBlock& /*b*/, const ShortRuns& /*found*/, int /*first*/, int /*last*/) { return true; }

// A stem going on beyond the block's edge is a line there: a pixel beside
// it in the row beyond is clear (not a bar's or a title's dark row).
bool stem_group(const PixelBlock& b, const ShortRuns& found, int first, int last) {
    const Run& run = *found.runs[static_cast<std::size_t>(first)];
    const int beyond = run.first == 0 ? -1 : 8;
    const bool clear_before = first > 0 && !pixel(b, first - 1, beyond);
    const bool clear_after = last < 7 && !pixel(b, last + 1, beyond);
    return clear_before || clear_after;
}

void take_short_runs(const PixelBlock& b, ShortRuns& found, std::array<std::optional<Run>, 8>& runs, GroupTest fits) {
    for (int first = 0; first < 8;) {
        if (((found.lines >> first) & 1U) == 0) {
            ++first;
            continue;
        }
        int last = first;
        while (last + 1 < 8 && ((found.lines >> (last + 1)) & 1U) != 0) ++last;
        if (last - first <= 1 && fits(b, found, first, last)) {
            for (int i = first; i <= last; ++i)
                runs[static_cast<std::size_t>(i)] = found.runs[static_cast<std::size_t>(i)];
        }
        first = last + 1;
    }
}

// The rows `run` of column 0 are the right half of a line two pixels wide
// whose left half is the block on the left's (without_split_line).
bool half_of_a_split_line(const PixelBlock& b, const Run& run) {
    for (int y = run.first; y <= run.last; ++y) {
        if (!pixel(b, -1, y) || pixel(b, -2, y)) return false;
    }
    return true;
}

// A double frame's corner: the inner line's arm shares its rows with the
// outer line's side, and its stem its columns with the outer line's bottom
// (a `╚`). A row (or column) whose pixels are a run from one edge and, apart
// from it, only pixels of lines across it holds that run as a line.
std::optional<Run> edge_run_beside(std::uint8_t bits, unsigned lines_across) {
    const int from_start = std::countl_one(bits);
    const int from_end = std::countr_one(bits);
    if ((from_start >= 3) == (from_end >= 3)) return std::nullopt;
    const Run run = from_start >= 3 ? Run{0, from_start - 1} : Run{8 - from_end, 7};
    const auto span = static_cast<unsigned>((0xFFU >> run.first) & (0xFFU << (7 - run.last)));
    if ((bits & ~span & ~lines_across & 0xFFU) != 0) return std::nullopt;
    return run;
}

// Bit 7 - i set where runs[i] holds a run: the lines that have one.
unsigned lines_with_runs(const std::array<std::optional<Run>, 8>& runs) {
    unsigned lines = 0;
    for (int i = 0; i < 8; ++i) {
        if (runs[static_cast<std::size_t>(i)]) lines |= 0x80U >> i;
    }
    return lines;
}

void take_runs_beside_lines(const PixelBlock& b, const Columns& columns, std::array<std::optional<Run>, 8>& row_runs,
                            std::array<std::optional<Run>, 8>& column_runs) {
    const unsigned rows_with_lines = lines_with_runs(row_runs);
    for (int x = 0; x < 8; ++x) {
        auto& run = column_runs[static_cast<std::size_t>(x)];
        const std::uint8_t bits = columns[static_cast<std::size_t>(x)];
        if (!run && !single_run(bits)) run = edge_run_beside(bits, rows_with_lines);
    }
    const unsigned columns_with_lines = lines_with_runs(column_runs);
    for (int y = 0; y < 8; ++y) {
        auto& run = row_runs[static_cast<std::size_t>(y)];
        const std::uint8_t bits = b.rows[static_cast<std::size_t>(y)];
        if (!run && !single_run(bits)) run = edge_run_beside(bits, columns_with_lines);
    }
}

// The runs along the block's rows and columns that can be part of a line.
void line_runs(const PixelBlock& b, std::array<std::optional<Run>, 8>& row_runs,
               std::array<std::optional<Run>, 8>& column_runs) {
    ShortRuns short_rows;
    ShortRuns short_columns;
    const Columns columns = columns_of(b);
    for (int i = 0; i < 8; ++i) {
        const auto line = static_cast<std::size_t>(i);
        std::optional<Run> r = single_run(b.rows[line]);
        if (r && r->last - r->first >= 2) {
            row_runs[line] = r;
        } else if (r && ((r->first == 0 && goes_on_left(b, i)) || (r->last == 7 && goes_on_right(b, i)))) {
            short_rows.runs[line] = r;
            short_rows.lines |= 1U << i;
        }
        std::optional<Run> c = single_run(columns[line]);
        if (c && c->last - c->first >= 2) {
            column_runs[line] = c;
        } else if (c && ((c->first == 0 && pixel(b, i, -1)) || (c->last == 7 && pixel(b, i, 8))) &&
                   !(i == 0 && half_of_a_split_line(b, *c))) {
            short_columns.runs[line] = c;
            short_columns.lines |= 1U << i;
        }
    }
    take_runs_beside_lines(b, columns, row_runs, column_runs);
    take_short_runs(b, short_rows, row_runs, any_group);
    take_short_runs(b, short_columns, column_runs, stem_group);
}

// A double line goes on beyond the block as two lines, the gap between
// them clear: where the row beyond is dark across the gap (a title bar
// over the frame's corner) it ends there. `arms` without those.
unsigned where_double_lines_end(const PixelBlock& b, const Strokes& down, unsigned arms) {
    if (down.size() != 2) return arms;
    const Stroke* lines = down.begin();
    const auto gap_clear = [&](int y) {
        for (int x = lines[0].last_line + 1; x < lines[1].first_line; ++x) {
            if (!pixel(b, x, y)) return true;
        }
        return false;
    };
    if (lines[0].start == 0 && lines[1].start == 0 && !gap_clear(-1)) arms &= ~unsigned{UP};
    if (lines[0].end == 7 && lines[1].end == 7 && !gap_clear(8)) arms &= ~unsigned{DOWN};
    return arms;
}

// The lines the block holds, or nothing when it is not only lines.
std::optional<char32_t> line_glyph(const PixelBlock& b, TextCharset charset) {
    std::array<std::optional<Run>, 8> row_runs{};
    std::array<std::optional<Run>, 8> column_runs{};
    line_runs(b, row_runs, column_runs);
    const Strokes across = strokes(row_runs);
    const Strokes down = strokes(column_runs);
    if (across.empty() && down.empty()) return std::nullopt;
    if (across.size() > 2 || down.size() > 2) return std::nullopt;
    // Every set pixel on a stroke; no stroke thicker than two.
    unsigned stroke_columns = 0;  // bit 7 is x = 0
    for (int x = 0; x < 8; ++x) {
        if (covers(down, x)) stroke_columns |= 0x80U >> x;
    }
    for (int y = 0; y < 8; ++y) {
        if (!covers(across, y) && (b.rows[static_cast<std::size_t>(y)] & ~stroke_columns & 0xFFU) != 0) {
            return std::nullopt;
        }
    }
    bool thick = false;
    for (const auto* set : {&across, &down}) {
        for (const Stroke& s : *set) {
            if (s.last_line - s.first_line > 1) return std::nullopt;
            thick = thick || s.last_line > s.first_line;
        }
    }
    // A line on the right edge whose other pixel lies across it, with the
    // pixels beyond that clear (a line, not the edge of a fill), is two wide.
    for (const Stroke& s : down) {
        if (s.first_line != 7) continue;
        const auto along = static_cast<std::uint8_t>((0xFFU << s.start) & (0xFFU >> (7 - s.end)));  // bit y
        const auto clear_beyond = static_cast<std::uint8_t>(along & ~b.column_right2);
        if ((b.column_right & along) == along && std::popcount(clear_beyond) >= 3) thick = true;
    }
    unsigned arms = 0;
    for (const Stroke& s : across) {
        // Each end at an edge or at a crossing stroke: a line, not a dash.
        if ((s.start != 0 && !covers(down, s.start)) || (s.end != 7 && !covers(down, s.end))) return std::nullopt;
        bool left_goes_on = false;
        bool right_goes_on = false;
        for (int y = s.first_line; y <= s.last_line; ++y) {
            left_goes_on = left_goes_on || goes_on_left(b, y);
            right_goes_on = right_goes_on || goes_on_right(b, y);
        }
        if (s.start == 0 && (left_goes_on || !covers(down, 0))) arms |= LEFT;
        if (s.end == 7 && (right_goes_on || !covers(down, 7))) arms |= RIGHT;
    }
    for (const Stroke& s : down) {
        if ((s.start != 0 && !covers(across, s.start)) || (s.end != 7 && !covers(across, s.end))) return std::nullopt;
        bool up_goes_on = false;
        bool down_goes_on = false;
        for (int x = s.first_line; x <= s.last_line; ++x) {
            up_goes_on = up_goes_on || pixel(b, x, -1);
            down_goes_on = down_goes_on || pixel(b, x, 8);
        }
        if (s.start == 0 && (up_goes_on || !covers(across, 0))) arms |= UP;
        if (s.end == 7 && (down_goes_on || !covers(across, 7))) arms |= DOWN;
    }
    arms = where_double_lines_end(b, down, arms);
    if (arms == 0) return std::nullopt;
    if (charset == TextCharset::ascii) {
        if (arms == (LEFT | RIGHT) || arms == LEFT || arms == RIGHT) return U'-';
        if (arms == (UP | DOWN) || arms == UP || arms == DOWN) return U'|';
        return U'+';
    }
    const LineStyle style = across.size() == 2 || down.size() == 2 ? LineStyle::double_line
                            : thick                                ? LineStyle::heavy
                                                                   : LineStyle::light;
    switch (style) {
        case LineStyle::light: return LIGHT[arms];
        case LineStyle::heavy: return HEAVY[arms];
        case LineStyle::double_line: return DOUBLE[arms];
    }
    return LIGHT[arms];
}

// Set bits by byte value: a table, as the build's baseline has no population-count instruction.
constexpr std::array<std::uint8_t, 256> BITS_SET = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t i = 1; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(table[i / 2] + (i & 1U));
    return table;
}();

int ink(std::uint8_t bits) { return BITS_SET[bits]; }

int total_ink(const PixelBlock& b) {
    int total = 0;
    for (std::uint8_t row : b.rows) total += ink(row);
    return total;
}

// Shades by the block's ink: in ASCII the lighter ones lighter than '#', as a shadow should be.
BlockCharacter shade_glyph(int total, TextCharset charset) {
    const bool ascii = charset == TextCharset::ascii;
    if (total < 22) return {ascii ? U'.' : U'\u2591', false};
    if (total < 44) return {ascii ? U':' : U'\u2592', false};
    return {ascii ? U'#' : U'\u2593', false};
}

// Where the ink fills one side of the block up to a line, the eighths
// blocks show it: the lower ones (U+2581..U+2587) and the left ones
// (U+2589..U+258F), in reverse video for the upper and right sides (the
// halves as themselves). Else a shade by density.
BlockCharacter area_glyph(const PixelBlock& b, TextCharset charset) {
    std::array<int, 8> row_ink{};
    std::array<int, 8> column_ink{};
    int total = 0;
    for (int y = 0; y < 8; ++y) {
        const std::uint8_t row = b.rows[static_cast<std::size_t>(y)];
        row_ink[static_cast<std::size_t>(y)] = ink(row);
        total += ink(row);
        for (int x = 0; x < 8; ++x) column_ink[static_cast<std::size_t>(x)] += (row >> (7 - x)) & 1;
    }
    if (total <= 2) return {U' ', false};
    if (total >= 62) return {U' ', true};
    // The pixels that disagree with "the first k lines dark, the rest clear".
    const auto wrong_first = [&](const std::array<int, 8>& lines, int k) {
        int wrong = 0;
        for (int i = 0; i < 8; ++i)
            wrong += i < k ? 8 - lines[static_cast<std::size_t>(i)] : lines[static_cast<std::size_t>(i)];
        return wrong;
    };
    BlockCharacter best{};
    int best_wrong = 65;
    const auto consider = [&](BlockCharacter glyph, int wrong) {
        if (wrong < best_wrong) {
            best = glyph;
            best_wrong = wrong;
        }
    };
    // The halves first: of two as good, the more common character.
    consider({U'\u2580', false}, wrong_first(row_ink, 4));
    consider({U'\u2584', false}, 64 - wrong_first(row_ink, 4));
    consider({U'\u258C', false}, wrong_first(column_ink, 4));
    consider({U'\u2590', false}, 64 - wrong_first(column_ink, 4));
    for (int k = 1; k < 8; ++k) {
        if (k == 4) continue;
        const int top = wrong_first(row_ink, k);                // the top k rows dark
        const int left = wrong_first(column_ink, k);            // the left k columns dark
        const int bottom = 64 - wrong_first(row_ink, 8 - k);    // the bottom k rows dark
        const int right = 64 - wrong_first(column_ink, 8 - k);  // the right k columns dark
        consider({static_cast<char32_t>(0x2580 + (8 - k)), true}, top);
        consider({static_cast<char32_t>(0x2580 + k), false}, bottom);
        consider({static_cast<char32_t>(0x2590 - k), false}, left);
        consider({static_cast<char32_t>(0x2590 - (8 - k)), true}, right);
    }
    // Block elements when at most this many pixels disagree with them.
    constexpr int BLOCK_TOLERANCE = 12;
    const bool ascii = charset == TextCharset::ascii;
    if (best_wrong <= BLOCK_TOLERANCE) return ascii ? BlockCharacter{U'#', false} : best;
    return shade_glyph(total, charset);
}

// A vertical frame line at a column set all down the block and beyond it
// both ways, with a line met beyond it (line_above, line_below); the rest
// of the block a bar, a fill or a shade.
std::optional<BlockCharacter> line_under_fill(const PixelBlock& b, TextCharset charset) {
    const std::uint8_t lines = b.line_above | b.line_below;
    if (lines == 0) return std::nullopt;
    int x = 0;
    while (((lines << x) & 0x80U) == 0) ++x;
    const auto bit = static_cast<std::uint8_t>(0x80U >> x);
    // Only a line that passes through: one that ends in the fill is hidden there.
    if ((b.row_above & bit) == 0 || (b.row_below & bit) == 0) return std::nullopt;
    int dark = 0;
    for (std::uint8_t row : b.rows) dark += ink(static_cast<std::uint8_t>(row & ~bit));
    const bool reverse = dark * 2 >= 7 * 8;
    if (charset == TextCharset::ascii) return BlockCharacter{U'|', reverse};
    return BlockCharacter{LIGHT[UP | DOWN], reverse};
}

// The bit of the last column of a fill that covers the block's columns
// from the left edge to one inside it, all the way down; else 0.
std::uint8_t fill_edge(const PixelBlock& b) {
    const std::uint8_t row = b.rows[0];
    const std::optional<Run> run = single_run(row);
    if (!run || run->first != 0 || run->last == 7) return 0;
    if (std::any_of(b.rows.begin(), b.rows.end(), [&](std::uint8_t r) { return r != row; })) return 0;
    return static_cast<std::uint8_t>(0x80U >> run->last);
}

char32_t ascii_for(std::uint8_t code) {
    switch (code) {
        case 0x10:
        case 0x1A: return U'>';
        case 0x11:
        case 0x1B: return U'<';
        case 0x18:
        case 0x1E: return U'^';
        case 0x19:
        case 0x1F: return U'v';
        case 0x07:
        case 0xF9:
        case 0xFA: return U'.';
        case 0xB3:
        case 0xBA: return U'|';
        case 0xC4:
        case 0xCD: return U'-';
        default: break;
    }
    if (code >= 0xB0 && code <= 0xB2) return U'#';
    if (code >= 0xB4 && code <= 0xDA) return U'+';
    if (code >= 0xDB && code <= 0xDF) return U'#';
    return U'?';
}

}  // namespace

// The block without the right half of a line two pixels wide across its
// left edge (the block on the left draws that line), in the rows where one is.
PixelBlock without_split_line(const PixelBlock& block) {
    PixelBlock b = block;
    std::uint8_t split = 0;  // bit y
    for (int y = 0; y < 8; ++y) {
        const std::uint8_t row = b.rows[static_cast<std::size_t>(y)];
        const bool alone = row == 0x80U;  // nothing else on the row: no second line of a double frame
        if (alone && ((b.column_left >> y) & 1U) != 0 && ((b.column_left2 >> y) & 1U) == 0) {
            split = static_cast<std::uint8_t>(split | (1U << y));
        }
    }
    // A line, not a pixel or two beside something.
    if (std::popcount(split) < 3) return block;
    for (int y = 0; y < 8; ++y) {
        if (((split >> y) & 1U) != 0) b.rows[static_cast<std::size_t>(y)] &= 0x7FU;
    }
    return b;
}

// A shade's dots stand alone along their row, the next dot two pixels on;
// a line's pixels have neighbours along it. The block without the dots of
// a shade, and how many there were.
struct Unshaded {
    PixelBlock block;
    int dots = 0;
};

// Pixel (x, y) is one of three down a vertical line: three set pixels with
// a side clear, or two and the corner where a line across meets them. (A
// shade's dot under a line across has the line between it and any pixel
// above it.)
bool on_a_stem(const PixelBlock& b, int x, int y) {
    const auto thin = [&](int at) { return !(pixel(b, x - 1, at) && pixel(b, x + 1, at)); };
    for (int top = y - 2; top <= y; ++top) {
        if (top < -1 || top + 2 > 8) continue;
        if (!pixel(b, x, top) || !pixel(b, x, top + 1) || !pixel(b, x, top + 2)) continue;
        if (thin(top + 1) && (thin(top) || thin(top + 2))) return true;
    }
    return false;
}

// The shade's dots of row y, bit 7 - x. Pixel (x, y) is one where the
// next dot lies two pixels on along the row, the pixel between clear; with
// the other side clear too (off a stem), or set where the dot touches the
// end of a line (then nothing above or below). The whole row is worked out
// at once; only a dot with both sides clear is looked at on its own.
std::uint8_t shade_dots(const PixelBlock& b, int y) {
    const auto row_bit = [](std::uint8_t column, int at) { return static_cast<unsigned>((column >> at) & 1U); };
    const auto index = static_cast<std::size_t>(y);
    // Pixels x = -2..9 of the row, x = -2 in bit 11.
    const unsigned line = (row_bit(b.column_left2, y) << 11U) | (row_bit(b.column_left, y) << 10U) |
                          (static_cast<unsigned>(b.rows[index]) << 2U) | (row_bit(b.column_right, y) << 1U) |
                          row_bit(b.column_right2, y);
    // Pixel x + k for each x of the block, in bit 7 - x.
    const auto beside = [&](int k) { return static_cast<std::uint8_t>(line >> static_cast<unsigned>(2 - k)); };
    const std::uint8_t above = y == 0 ? b.row_above : b.rows[index - 1];
    const std::uint8_t below = y == 7 ? b.row_below : b.rows[index + 1];
    const auto dot_right = static_cast<std::uint8_t>(~beside(1) & beside(2));
    const auto dot_left = static_cast<std::uint8_t>(~beside(-1) & beside(-2));
    const auto candidates = static_cast<std::uint8_t>(beside(0) & (dot_right | dot_left));
    const auto both_clear = static_cast<std::uint8_t>(~beside(-1) & ~beside(1));
    auto dots = static_cast<std::uint8_t>(candidates & ~both_clear & ~above & ~below);
    for (std::uint8_t alone = candidates & both_clear; alone != 0; alone &= static_cast<std::uint8_t>(alone - 1)) {
        const int x = 7 - std::countr_zero(alone);
        if (!on_a_stem(b, x, y)) dots = static_cast<std::uint8_t>(dots | (0x80U >> x));
    }
    return dots;
}

Unshaded without_shade(const PixelBlock& b) {
    Unshaded out{b, 0};
    std::array<std::uint8_t, 8> dots{};  // by row, bit 7 - x
    for (int y = 0; y < 8; ++y) {
        const std::uint8_t row_dots = shade_dots(b, y);
        dots[static_cast<std::size_t>(y)] = row_dots;
        out.block.rows[static_cast<std::size_t>(y)] &= static_cast<std::uint8_t>(~row_dots);
        out.dots += ink(row_dots);
    }
    // A shadow falls below and to the right of its window: what lies in
    // the block below a line with the shade right under it is behind the shadow.
    int line = -1;
    std::uint8_t span = 0;
    for (int y = 0; y < 8; ++y) {
        const std::uint8_t row = out.block.rows[static_cast<std::size_t>(y)];
        const std::optional<Run> run = single_run(row);
        if (run && run->last - run->first >= 2) {
            line = y;
            span = row;
        }
    }
    // A line coming down through the line is in front of the shadow and stays.
    std::uint8_t through = out.block.row_above;
    for (int y = 0; y <= line; ++y) through &= out.block.rows[static_cast<std::size_t>(y)];
    for (int y = line + 1; line >= 0 && y < 8; ++y) {
        if ((dots[static_cast<std::size_t>(y)] & span) == 0) continue;
        for (int below = y; below < 8; ++below) out.block.rows[static_cast<std::size_t>(below)] &= through;
        out.block.row_below &= through;
        break;
    }
    return out;
}

BlockCharacter block_character(const PixelBlock& block, TextCharset charset) {
    const PixelBlock b = without_split_line(block);
    if (std::optional<char32_t> line = line_glyph(b, charset)) return {*line, false};
    // A shadow's shade beside a line in the same block: the line shows. A
    // dot is enough where a line is left: the corner of a shadow that begins
    // in the block's last rows.
    constexpr int SHADE_DOTS = 1;
    const Unshaded unshaded = without_shade(b);
    if (unshaded.dots >= SHADE_DOTS) {
        if (std::optional<char32_t> line = line_glyph(unshaded.block, charset)) return {*line, false};
    }
    if (std::optional<BlockCharacter> line = line_under_fill(b, charset)) return *line;
    // A bar's edge with a shadow's dots beside it is the bar's frame line,
    // whether or not the line shows beyond the bar (a window over it there).
    if (const std::uint8_t edge = fill_edge(unshaded.block); edge != 0 && unshaded.dots >= SHADE_DOTS) {
        PixelBlock lined = b;
        lined.line_below = edge;
        if (std::optional<BlockCharacter> line = line_under_fill(lined, charset)) return *line;
    }
    // A block of nothing but a shadow's dots is a shade, however few columns
    // they fill: as an eighths block the dots would read as a solid line
    // beside the frame, a second frame.
    if (unshaded.dots > 2 && unshaded.dots == total_ink(b)) return shade_glyph(unshaded.dots, charset);
    return area_glyph(b, charset);
}

char32_t cp437_character(std::uint8_t code, TextCharset charset) {
    if (code >= 0x20 && code < 0x7F) return code;
    if (code == 0 || code == 0xFF) return U' ';
    if (charset == TextCharset::ascii) return ascii_for(code);
    return machine::cp437_to_unicode(code);
}

}  // namespace frontends
