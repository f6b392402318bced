// The terminal's text method: composing the cells of a twelve-item menu
// screen from its pixels and text, and what a highlight move costs and
// sends: composed whole, and by a composer and renderer that saw the frame
// before.

#include <benchmark/benchmark.h>

#include <string>

#include "frontends/terminal/text/text_composer.h"
#include "frontends/terminal/text/text_renderer.h"
#include "frontends/terminal/text/text_cell_grid.h"
#include "machine/graphics_services.h"

namespace {

using machine::GraphicsServices;

void rect(GraphicsServices& g, int x1, int y1, int x2, int y2, std::uint8_t fill) {
    g.move_pen(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
    g.rectangle_to(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), fill);
}

// A framed menu of ten shown items, 17 pixels apart, item `selected` highlighted.
void draw_item(GraphicsServices& g, int index, bool selected) {
    // Rows y to y + 16 are 17 rows, so neighbouring items neither overlap nor leave a gap: item 0
    // fills 11 to 27, item 1 starts at 28, and item 9 ends at 180, inside the frame's bottom edge
    // at 182.
    const int y = 11 + 17 * index;
    // The solid fill must replace what is there, since it wipes the item's old text and highlight
    // before the text is drawn again.
    g.set_replace_rule(machine::GFX_RULE_REPLACE);
    g.set_colour(selected ? 1 : 0);
    rect(g, 1, y, 194, y + 16, machine::GFX_FILL_SOLID);
    g.set_colour(1);
    // XOR with colour 1 inverts the fill, so the same text call gives clear letters on a
    // highlighted item and set letters on a plain one.
    g.set_replace_rule(machine::GFX_RULE_XOR);
    const std::string text = "Program number " + std::to_string(index + 1);
    g.text(21, static_cast<std::int16_t>(y + 2), text.c_str());
}

void draw_menu(GraphicsServices& g, int selected) {
    g.set_mode(machine::GFX_MODE_GRAPHICS);
    g.set_colour(1);
    rect(g, 0, 0, 639, 9, machine::GFX_FILL_SOLID);
    g.set_colour(0);
    g.set_replace_rule(machine::GFX_RULE_OPAQUE_TEXT);
    g.select_font({machine::GFX_FONT_FOUND, machine::GFX_FONT_8X8});
    g.text(300, 1, "MSDOS");
    // This font stays selected for draw_item, which picks none itself, also when a benchmark later
    // calls it alone.
    g.select_font({machine::GFX_FONT_FOUND, machine::GFX_FONT_10X11});
    g.set_colour(1);
    g.set_replace_rule(machine::GFX_RULE_REPLACE);
    rect(g, 0, 10, 195, 182, machine::GFX_FILL_OUTLINE);
    for (int i = 0; i < 10; ++i) draw_item(g, i, i == selected);
}

void BM_Terminal_Text_Compose(benchmark::State& state) {
    GraphicsServices g;
    draw_menu(g, 0);
    for (auto _ : state) {
        frontends::TextCellGrid cells = frontends::compose_text_screen(g.screen(), g.text_log(), frontends::TextCharset::unicode);
        benchmark::DoNotOptimize(cells.cells.data());
    }
}

void BM_Terminal_Text_HighlightMove(benchmark::State& state) {
    GraphicsServices g;
    draw_menu(g, 0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The last iteration left the highlight on item 1, so the untimed part redraws the menu
        // with item 0 selected and gives a new renderer that frame to compare with.
        state.PauseTiming();
        draw_menu(g, 0);
        frontends::TextRenderer renderer;
        std::string out;
        renderer.render(frontends::compose_text_screen(g.screen(), g.text_log(), frontends::TextCharset::unicode), out);
        // Dropping the first frame's output leaves only the move in the byte count.
        out.clear();
        draw_item(g, 0, false);
        draw_item(g, 1, true);
        state.ResumeTiming();
        // The whole screen is composed again here, so the time covers a full compose plus the
        // rendering, but not the drawing of the two items.
        renderer.render(frontends::compose_text_screen(g.screen(), g.text_log(), frontends::TextCharset::unicode), out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The highlight moves between the first two items, one move a frame.
void BM_Terminal_Text_HighlightMoveKept(benchmark::State& state) {
    GraphicsServices g;
    draw_menu(g, 0);
    // Composer and renderer outlive the loop, and the untimed first frame primes both, so even the
    // first timed pass has a frame before it.
    frontends::TextComposer composer;
    frontends::TextRenderer renderer;
    std::string out;
    renderer.render(composer.compose(g.screen(), g.text_log(), frontends::TextCharset::unicode), out);
    int selected = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        draw_item(g, selected, false);
        // Flips between 0 and 1.
        selected = 1 - selected;
        draw_item(g, selected, true);
        out.clear();
        state.ResumeTiming();
        // Composing is a statement of its own because rows_redone() must be read after it, and C++
        // does not fix the order in which arguments are evaluated.
        const frontends::TextCellGrid& cells = composer.compose(g.screen(), g.text_log(), frontends::TextCharset::unicode);
        renderer.render(cells, composer.rows_redone(), out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // This is the size of the last move's output, not a sum or mean over the iterations.
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_Terminal_Text_Compose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Terminal_Text_HighlightMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Terminal_Text_HighlightMoveKept)->Unit(benchmark::kMicrosecond);

}  // namespace
