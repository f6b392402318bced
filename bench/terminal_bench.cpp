// The terminal front end's drawing: time and bytes for a full frame and for
// one highlight move of the 12-item menu, in each drawing method.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "frontends/terminal/painters/cell_renderer.h"
#include "frontends/terminal/painters/image_band_sender.h"
#include "frontends/terminal/painters/image_encoding.h"
#include "machine/screen.h"
#include "support/menu_move_frames.h"

namespace {

using Bits = test_support::ScreenBits;
using Frames = test_support::MenuMoveFrames;

const Frames& session_frames() {
    static const Frames frames = test_support::draw_menu_move_frames();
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
        frontends::ImageBandSender updater(method, 1, CELL_WIDTH, CELL_HEIGHT, false);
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
