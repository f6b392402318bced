// The terminal front end's drawing: time and bytes for a full frame and for
// one highlight move of the 12-item menu, in each drawing method.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "frontends/terminal_cell_renderer.h"
#include "frontends/terminal_image_encoder.h"
#include "machine/graphics_services.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "platform/draw_state.h"
#include "platform/graphics_mode.h"
#include "platform/title_bar.h"
#include "support/test_machine.h"
#include "toolkit/key_queue.h"
#include "toolkit/menu.h"
#include "toolkit/menu_draw.h"
#include "toolkit/menu_layout.h"
#include "toolkit/menu_run.h"
#include "toolkit/window.h"

namespace {

using Bits = std::array<std::uint8_t, machine::Screen::SIZE_BYTES>;

struct Frames {
    Bits before{};  // title bar and the open menu, item 1 highlighted
    Bits after{};   // the same after one Down
};

// The screens of the scripted session, drawn by the program itself.
const Frames& session_frames() {
    static const Frames frames = [] {
        Frames f;
        test_support::TestMachine tm;
        tm.run([&] {
            toolkit::reset_key_queue_state();
            platform::reset_drawing_state();
            platform::reset_graphics_mode_state();
            platform::reset_title_bar_state();
            platform::open_graphics(true);
            platform::draw_title_bar("Quolex", "MSDOS", true);
            static const char* const texts[12] = {"Program number 1", "Program number 2", "Program number 3",
                                                  "Program number 4", "Program number 5", "Program number 6",
                                                  "Program number 7", "Program number 8", "Program number 9",
                                                  "Program number 10", "Program number 11", "Program number 12"};
            toolkit::MenuItem items[12];
            for (int i = 0; i < 12; ++i) {
                items[i].text = texts[i];
                items[i].value.number = static_cast<std::int16_t>(i);
            }
            toolkit::Menu* menu = toolkit::menu_create(items, 12, 12, 0, 0, 0, toolkit::MENU_WINDOW_FLAGS, nullptr);
            toolkit::layout(*menu, 0, 11);
            for (int i = 0; i < 12; ++i) toolkit::draw_item(*menu, static_cast<std::int16_t>(i), i == 0);
            const machine::Screen& screen = tm.machine().graphics().screen();
            std::copy(screen.data(), screen.data() + f.before.size(), f.before.begin());
            bool redraw = false;
            toolkit::handle_key(*menu, toolkit::KEY_DOWN, redraw);
            toolkit::draw_item(*menu, 0, false);
            toolkit::draw_item(*menu, 1, true);
            std::copy(screen.data(), screen.data() + f.after.size(), f.after.begin());
            return 0;
        });
        return f;
    }();
    return frames;
}

void cells(benchmark::State& state, frontends::CellMethod method, bool move) {
    const Frames& f = session_frames();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Only the second frame of a move is timed: the cells that changed.
        state.PauseTiming();
        frontends::CellRenderer renderer(method, 1);
        std::string out;
        if (move) {
            renderer.render(f.before.data(), out);
            out.clear();
        }
        state.ResumeTiming();
        renderer.render(move ? f.after.data() : f.before.data(), out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Terminal_Sextant_FullFrame(benchmark::State& s) { cells(s, frontends::CellMethod::sextant, false); }
void BM_Terminal_Sextant_HighlightMove(benchmark::State& s) { cells(s, frontends::CellMethod::sextant, true); }
void BM_Terminal_Braille_FullFrame(benchmark::State& s) { cells(s, frontends::CellMethod::braille, false); }
void BM_Terminal_Braille_HighlightMove(benchmark::State& s) { cells(s, frontends::CellMethod::braille, true); }

// The image methods as the terminal front end sends them: the whole
// picture first, then only the cells whose pixels changed. Cells of 8 x 16
// pixels (a common terminal font) at scale 1.
constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;

void images(benchmark::State& state, bool kitty, bool move) {
    const Frames& f = session_frames();
    const auto method = kitty ? frontends::ImageMethod::kitty : frontends::ImageMethod::sixel;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frontends::ImageUpdater updater(method, 1, CELL_WIDTH, CELL_HEIGHT, false);
        std::string out;
        if (move) {
            updater.render(f.before.data(), out);
            out.clear();
        }
        state.ResumeTiming();
        updater.render(move ? f.after.data() : f.before.data(), out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Terminal_Sixel_FullFrame(benchmark::State& s) { images(s, false, false); }
void BM_Terminal_Sixel_HighlightMove(benchmark::State& s) { images(s, false, true); }
void BM_Terminal_Kitty_FullFrame(benchmark::State& s) { images(s, true, false); }
void BM_Terminal_Kitty_HighlightMove(benchmark::State& s) { images(s, true, true); }

BENCHMARK(BM_Terminal_Sextant_FullFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Terminal_Sextant_HighlightMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Terminal_Braille_FullFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Terminal_Braille_HighlightMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Terminal_Sixel_FullFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Terminal_Sixel_HighlightMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Terminal_Kitty_FullFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Terminal_Kitty_HighlightMove)->Unit(benchmark::kMicrosecond);

}  // namespace
