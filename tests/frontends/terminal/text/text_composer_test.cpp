// The text method frame after frame: the composer works out only the rows
// whose inputs changed, and after any edit its cells are those of a whole
// compose; the renderer compares only those rows and sends the same bytes as
// when it compares every row.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frontends/terminal/text/text_cell_grid.h"
#include "frontends/terminal/text/text_composer.h"
#include "frontends/terminal/text/text_renderer.h"
#include "frontends/terminal/text_terminal.h"
#include "machine/graphics_services.h"

namespace frontends {
namespace {

using machine::GraphicsServices;

void rect(GraphicsServices& gfx, int x1, int y1, int x2, int y2, std::uint8_t fill) {
    gfx.move_pen(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
    gfx.rectangle_to(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), fill);
}

void line(GraphicsServices& gfx, int x1, int y1, int x2, int y2) {
    gfx.move_pen(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
    gfx.line_to(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2));
}

std::string describe(const TextCell& cell) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cell.character()));
    return std::string(code) + (cell.reverse ? " reverse" : "") + (cell.underline ? " underline" : "") +
           (cell.text ? " text" : "");
}

// Empty when the screens are the same, else their first cell that differs.
std::string first_difference(const TextCellGrid& got, const TextCellGrid& want) {
    for (int row = 0; row < TextCellGrid::ROWS; ++row) {
        for (int column = 0; column < TextCellGrid::COLUMNS; ++column) {
            if (got.at(row, column) == want.at(row, column)) continue;
            return "cell " + std::to_string(row) + "," + std::to_string(column) + ": " + describe(got.at(row, column)) +
                   ", a whole compose gives " + describe(want.at(row, column));
        }
    }
    return {};
}

// Random edits of a graphics screen through the graphics services, so the
// text log is kept as the program keeps it: rectangles, text, text inverted,
// drawn over and underlined, single pixels (on the edges of cell rows
// mostly), windows moved with the text under them, and clears.
class ScreenEdits {
public:
    enum class Mix {
        everything,
        mostly_lines,  // lines and pixels on the edges of a few cells: where neighbours matter
    };
    ScreenEdits(std::uint32_t seed, Mix mix) : random_(seed), mix_(mix) { gfx_.set_mode(machine::GFX_MODE_GRAPHICS); }

    const GraphicsServices& gfx() const { return gfx_; }

    // Makes one edit and says what it was.
    std::string edit() {
        const int kind = pick(22);
        if (mix_ == Mix::mostly_lines && pick(4) != 0) return cell_lines();
        if (kind < 3) return rectangle();
        if (kind < 9) return text();
        if (kind >= 20) return cell_lines();
        const machine::TextRecord* record = any_record();
        if (record == nullptr) return text();
        switch (kind) {
            case 9:
            case 10: return invert(*record);
            case 11: return overdraw(*record);
            case 12: return underline(*record);
            case 13:
            case 14: return pixel();
            case 15:
            case 16: return move_window(*record);
            case 17: return put_back(*record);
            case 18: return pick(4) == 0 ? clear() : pixel();
            default: return "nothing";
        }
    }

private:
    struct Area {
        int first_column;
        int columns;
        int first_row;
        int rows;
    };
    static constexpr Area LINES_AREA{0, 3, 10, 3};

    int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    int between(int low, int high) { return low + pick(high - low + 1); }
    static std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

    const machine::TextRecord* any_record() {
        const auto& records = gfx_.text_log().records();
        if (records.empty()) return nullptr;
        return &records[static_cast<std::size_t>(pick(static_cast<int>(records.size())))];
    }

    std::string rectangle() {
        const int x = between(-8, 630);
        const int y = between(-8, 195);
        const int x2 = x + between(0, 160);
        const int y2 = y + between(0, 50);
        const std::uint8_t fill = pick(3) == 0 ? machine::GFX_FILL_OUTLINE : machine::GFX_FILL_SOLID;
        const std::uint8_t colour = static_cast<std::uint8_t>(pick(2));
        const std::uint8_t rule = pick(3) == 0 ? machine::GFX_RULE_XOR : machine::GFX_RULE_REPLACE;
        gfx_.set_colour(colour);
        gfx_.set_replace_rule(rule);
        rect(gfx_, x, y, x2, y2, fill);
        return "rectangle " + at(x, y) + "-" + at(x2, y2) + " fill " + std::to_string(fill) + " colour " +
               std::to_string(colour) + " rule " + std::to_string(rule);
    }

    std::string text() {
        static constexpr char CHARACTERS[] = "AbcXyz019 -\xC4\xB3\xDB";
        std::string chars;
        const int length = between(1, 12);
        for (int i = 0; i < length; ++i) chars += CHARACTERS[pick(static_cast<int>(sizeof CHARACTERS) - 1)];
        const bool small = pick(3) == 0;
        const int x = between(-12, 630);
        const int y = between(-6, 196);
        static constexpr std::uint8_t RULES[] = {machine::GFX_RULE_XOR, machine::GFX_RULE_OPAQUE_TEXT,
                                                 machine::GFX_RULE_REPLACE, machine::GFX_RULE_OR};
        const std::uint8_t rule = RULES[pick(4)];
        const std::uint8_t colour = pick(4) == 0 ? 0 : 1;
        gfx_.select_font({machine::GFX_FONT_FOUND, small ? machine::GFX_FONT_8X8 : machine::GFX_FONT_10X11});
        gfx_.set_replace_rule(rule);
        gfx_.set_colour(colour);
        gfx_.text(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), chars.c_str());
        return "text \"" + chars + "\" at " + at(x, y) + (small ? " 8x8" : " 10x11") + " rule " + std::to_string(rule) +
               " colour " + std::to_string(colour);
    }

    // An XOR bar over the record's cells, or over some of them and beyond.
    std::string invert(const machine::TextRecord& r) {
        const int x = pick(2) == 0 ? r.x : r.x + between(-10, 10);
        const int x2 = pick(2) == 0 ? r.right() : r.right() + between(-10, 10);
        const int y2 = r.bottom() + pick(3);
        gfx_.set_colour(1);
        gfx_.set_replace_rule(machine::GFX_RULE_XOR);
        rect(gfx_, x, r.y, x2, y2, machine::GFX_FILL_SOLID);
        return "XOR bar " + at(x, r.y) + "-" + at(x2, y2);
    }

    std::string overdraw(const machine::TextRecord& r) {
        const int y = r.y + between(0, r.cell_height() - 1);
        const int x = r.x + between(0, r.cell_width() * 2);
        gfx_.set_colour(static_cast<std::uint8_t>(pick(2)));
        gfx_.set_replace_rule(machine::GFX_RULE_REPLACE);
        line(gfx_, x, y, x + between(0, 20), y);
        return "line across the text at " + at(x, y);
    }

    // A line the width of one glyph on the row just below it.
    std::string underline(const machine::TextRecord& r) {
        const int glyph = pick(static_cast<int>(r.chars.size()));
        const int x = r.x + glyph * r.cell_width();
        const int y = r.bottom() + 1;
        gfx_.set_colour(static_cast<std::uint8_t>(pick(2)));
        gfx_.set_replace_rule(machine::GFX_RULE_REPLACE);
        line(gfx_, x, y, x + r.cell_width() - 1, y);
        return "underline " + at(x, y);
    }

    // In a few cells, so that they meet: a cell cleared and given a line
    // along its top or bottom row with one down it (a tee or a corner, whose
    // arms depend on the pixels just above and below the cell), or one of
    // those pixels switched.
    std::string cell_lines() {
        const Area& a = LINES_AREA;
        const int x = (a.first_column + pick(a.columns)) * 8;
        const int y = (a.first_row + pick(a.rows)) * 8;
        static constexpr int ALONG[] = {0, 3, 7};
        const int down = x + ALONG[pick(3)];
        if (pick(2) == 0) {
            const int beside = y + (pick(2) == 0 ? -1 : 8);
            const bool on = !gfx_.screen().pixel(down, beside);
            gfx_.screen().set_pixel(down, beside, on);
            return "pixel " + at(down, beside) + (on ? " set" : " cleared");
        }
        const int across = y + (pick(2) == 0 ? 0 : 7);
        gfx_.set_replace_rule(machine::GFX_RULE_REPLACE);
        gfx_.set_colour(0);
        rect(gfx_, x, y, x + 7, y + 7, machine::GFX_FILL_SOLID);
        gfx_.set_colour(1);
        line(gfx_, x, across, x + 7, across);
        line(gfx_, down, y, down, y + 7);
        return "lines " + at(x, across) + "-" + at(x + 7, across) + " and " + at(down, y) + "-" + at(down, y + 7);
    }

    // Straight onto the screen, past the text log.
    std::string pixel() {
        const int x = between(0, machine::Screen::WIDTH - 1);
        const int row = between(0, TextCellGrid::ROWS - 1);
        const int y = pick(3) == 0 ? between(row * 8, row * 8 + 7) : row * 8 + (pick(2) == 0 ? 0 : 7);
        const bool on = !gfx_.screen().pixel(x, y);
        gfx_.screen().set_pixel(x, y, on);
        return "pixel " + at(x, y) + (on ? " set" : " cleared");
    }

    // A window around the record taken away (its place cleared) and put down
    // elsewhere, its text coming back at the new place.
    std::string move_window(const machine::TextRecord& r) {
        const int x1 = r.x - between(0, 6);
        const int y1 = r.y - between(0, 6);
        const int x2 = r.right() + between(0, 6);
        const int y2 = r.bottom() + between(0, 6);
        std::vector<std::uint8_t> image(8 + static_cast<std::size_t>((x2 - x1 + 8) / 8 * (y2 - y1 + 1)) + 64);
        gfx_.get_image(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
                       static_cast<std::int16_t>(y2), image.data(), image.size());
        gfx_.set_colour(0);
        gfx_.set_replace_rule(machine::GFX_RULE_REPLACE);
        rect(gfx_, x1, y1, x2, y2, machine::GFX_FILL_SOLID);
        const int x = between(0, 560);
        const int y = between(0, 190);
        gfx_.put_image(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), machine::GFX_RULE_REPLACE,
                       image.data(), image.size());
        return "window " + at(x1, y1) + "-" + at(x2, y2) + " moved to " + at(x, y);
    }

    // The pixels around the record taken and put down where they were: the
    // same picture, its text records now the newest.
    std::string put_back(const machine::TextRecord& r) {
        const int x1 = r.x;
        const int y1 = r.y;
        const int x2 = r.right();
        const int y2 = r.bottom();
        std::vector<std::uint8_t> image(8 + static_cast<std::size_t>((x2 - x1 + 8) / 8 * (y2 - y1 + 1)) + 64);
        gfx_.get_image(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
                       static_cast<std::int16_t>(y2), image.data(), image.size());
        gfx_.put_image(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), machine::GFX_RULE_REPLACE,
                       image.data(), image.size());
        return "picture " + at(x1, y1) + "-" + at(x2, y2) + " put back";
    }

    std::string clear() {
        gfx_.set_mode(machine::GFX_MODE_GRAPHICS);
        return "screen cleared";
    }

    std::mt19937 random_;
    Mix mix_ = Mix::everything;
    GraphicsServices gfx_;
};

TEST(TextComposer, AfterEveryEditItGivesWhatAWholeComposeGivesAndTheTerminalShowsIt) {
    using Mix = ScreenEdits::Mix;
    struct Run {
        std::uint32_t seed;
        Mix mix;
        int terminal_rows;
    };
    for (const Run run : {Run{1, Mix::everything, 25}, Run{2, Mix::everything, 24}, Run{3, Mix::everything, 25},
                          Run{4, Mix::mostly_lines, 25}, Run{5, Mix::mostly_lines, 24}}) {
        ScreenEdits edits(run.seed, run.mix);
        TextComposer composer;
        TextRenderer by_rows;
        TextRenderer every_row;
        for (TextRenderer* renderer : {&by_rows, &every_row}) renderer->set_rows(run.terminal_rows);
        TextTerminal terminal(run.terminal_rows, TextCellGrid::COLUMNS);
        TextCellGrid previous;
        for (int step = 0; step < 160; ++step) {
            const std::string what =
                "seed " + std::to_string(run.seed) + ", step " + std::to_string(step) + ": " + edits.edit();
            // Now and then the other character set, which every block depends on.
            const TextCharset charset = step % 40 >= 35 ? TextCharset::ascii : TextCharset::unicode;
            const TextCellGrid& cells = composer.compose(edits.gfx().screen(), edits.gfx().text_log(), charset);
            const TextCellGrid whole = compose_text_screen(edits.gfx().screen(), edits.gfx().text_log(), charset);
            ASSERT_EQ(first_difference(cells, whole), "") << what;
            for (int row = 0; row < TextCellGrid::ROWS; ++row) {
                if (composer.rows_redone()[static_cast<std::size_t>(row)] || step == 0) continue;
                for (int column = 0; column < TextCellGrid::COLUMNS; ++column) {
                    ASSERT_EQ(cells.at(row, column), previous.at(row, column))
                        << what << ": row " << row << " is not redone yet changed";
                }
            }
            previous = cells;

            std::string sent;
            std::string sent_comparing_every_row;
            by_rows.render(cells, composer.rows_redone(), sent);
            every_row.render(whole, sent_comparing_every_row);
            ASSERT_EQ(sent, sent_comparing_every_row) << what;
            terminal.write(sent);
            expect_shown(terminal, whole, 1, 1, by_rows.left_out_row(), what);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// Edits after which a composer that skips rows too eagerly keeps a stale
// row: a pixel just outside a cell row, text that moved to another row, text
// dropped from the log while its pixels stay.
TEST(TextComposer, ARowIsWorkedOutAgainWhenOnlyANeighbourPixelOrItsTextChanged) {
    // A cell drawn from the pixels of a glyph: whatever block they make.
    constexpr char32_t FROM_PIXELS = 0;
    struct Expected {
        int row;
        int column;
        char32_t character;
        bool text;
    };
    struct Case {
        const char* what;
        std::function<void(GraphicsServices&)> before;
        std::function<void(GraphicsServices&)> edit;
        std::vector<Expected> before_cells;
        std::vector<Expected> after_cells;
    };
    const auto calendar = [](GraphicsServices& gfx) {
        gfx.set_replace_rule(machine::GFX_RULE_XOR);
        gfx.text(21, 64, "Calendar");  // x 21..100, y 64..74: cells 2..9 of row 8
    };
    const auto move_calendar_down = [](GraphicsServices& gfx) {
        std::vector<std::uint8_t> image(8 + 11 * 11);
        gfx.get_image(21, 64, 100, 74, image.data(), image.size());
        gfx.set_colour(0);
        gfx.set_replace_rule(machine::GFX_RULE_REPLACE);
        rect(gfx, 21, 64, 100, 74, machine::GFX_FILL_SOLID);
        gfx.put_image(21, 88, machine::GFX_RULE_REPLACE, image.data(), image.size());  // y 88..98: row 11
    };
    // The same pixels put down from a copy that holds no text.
    const auto calendar_as_pixels = [](GraphicsServices& gfx) {
        for (int y = 64; y <= 74; ++y) {
            for (int x = 21; x <= 100; ++x) gfx.screen().set_pixel(x, y + 80, gfx.screen().pixel(x, y));
        }
        std::vector<std::uint8_t> image(8 + 11 * 11);
        gfx.get_image(21, 144, 100, 154, image.data(), image.size());
        gfx.put_image(21, 64, machine::GFX_RULE_REPLACE, image.data(), image.size());
    };
    const std::vector<Case> cases = {
        // Cell (1, 0): a line along its top row and one down its column 3: a
        // tee, a cross once the pixel above (in row 0) goes on the line.
        {"a pixel on the row above",
         [](GraphicsServices& gfx) {
             line(gfx, 0, 8, 7, 8);
             line(gfx, 3, 8, 3, 15);
         },
         [](GraphicsServices& gfx) { gfx.screen().set_pixel(3, 7, true); },
         {{1, 0, U'\u252C', false}},
         {{0, 0, U' ', false}, {1, 0, U'\u253C', false}}},
        // The same along its bottom row, with the pixel below (in row 2).
        {"a pixel on the row below",
         [](GraphicsServices& gfx) {
             line(gfx, 0, 15, 7, 15);
             line(gfx, 3, 8, 3, 15);
         },
         [](GraphicsServices& gfx) { gfx.screen().set_pixel(3, 16, true); },
         {{1, 0, U'\u2534', false}},
         {{2, 0, U' ', false}, {1, 0, U'\u253C', false}}},
        {"text moved to another row",
         calendar,
         move_calendar_down,
         {{8, 2, U'C', true}, {11, 2, U' ', false}},
         {{8, 2, U' ', false}, {8, 9, U' ', false}, {11, 2, U'C', true}, {11, 9, U'r', true}}},
        {"text dropped, its pixels standing",
         calendar,
         calendar_as_pixels,
         {{8, 2, U'C', true}},
         {{8, 2, FROM_PIXELS, false}, {8, 9, FROM_PIXELS, false}}},
    };
    for (const Case& c : cases) {
        GraphicsServices gfx;
        gfx.set_mode(machine::GFX_MODE_GRAPHICS);
        c.before(gfx);
        TextComposer composer;
        const auto expect_cells = [&](const std::vector<Expected>& expected, const char* when) {
            const TextCellGrid& cells = composer.compose(gfx.screen(), gfx.text_log(), TextCharset::unicode);
            for (const Expected& e : expected) {
                const TextCell& cell = cells.at(e.row, e.column);
                EXPECT_EQ(cell.text, e.text) << c.what << ", " << when << ": " << e.row << "," << e.column;
                if (e.character != FROM_PIXELS) {
                    EXPECT_EQ(cell.character(), e.character)
                        << c.what << ", " << when << ": " << e.row << "," << e.column;
                }
            }
            EXPECT_EQ(first_difference(cells, compose_text_screen(gfx.screen(), gfx.text_log(), TextCharset::unicode)),
                      "")
                << c.what << ", " << when;
        };
        expect_cells(c.before_cells, "before");
        c.edit(gfx);
        expect_cells(c.after_cells, "after");
    }
}

}  // namespace
}  // namespace frontends
