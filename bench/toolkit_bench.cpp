// The screen work of one interaction: a highlight move, opening a menu,
// the message box, and decoding a full-screen start picture.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_memory.h"
#include "platform/draw_state.h"
#include "platform/graphics_mode.h"
#include "platform/pcx_image.h"
#include "platform/program_state.h"
#include "support/test_machine.h"
#include "toolkit/key_queue.h"
#include "toolkit/menu.h"
#include "toolkit/menu_draw.h"
#include "toolkit/menu_layout.h"
#include "toolkit/menu_run.h"
#include "toolkit/message_box.h"
#include "toolkit/window.h"

namespace {

using namespace toolkit;

constexpr int MENU_ITEMS = 12;
const char* const ITEM_TEXTS[MENU_ITEMS] = {
    "&Editor",   "&Spread sheet", "&Database", "&Calculator", "&Terminal", "&Files",
    "&Appointments", "&Notes",   "&Phone book", "&World time", "&Games", "&Setup"};

// Program code runs inside a program run on a fresh test machine in graphics mode.
template <typename Body>
void in_program(Body body) {
    test_support::TestMachine tm;
    tm.run([&] {
        platform::reset_program_state();
        platform::open_graphics(true);
        body(tm);
        return 0;
    });
}

Menu* twelve_item_menu() {
    MenuItem items[MENU_ITEMS];
    for (int i = 0; i < MENU_ITEMS; ++i) {
        items[i].text = ITEM_TEXTS[i];
        items[i].flags = MI_VALUE;
        items[i].value.number = static_cast<std::int16_t>(i);
    }
    return menu_create(items, MENU_ITEMS, MENU_ITEMS, 0, 0, 0, MENU_WINDOW_FLAGS, nullptr);
}

// One Down (or Up, going back) as the key loop does it: the key, then the
// repaint of the item left and the item reached.
void BM_HighlightMove(benchmark::State& state) {
    in_program([&](test_support::TestMachine&) {
        Menu* menu = twelve_item_menu();
        layout(*menu, 40, 20);
        for (int i = 0; i < menu->count; ++i)
            draw_item(*menu, static_cast<std::int16_t>(i), i == menu->current);
        bool down = true;
        for (auto _ : state) {
            bool redraw_all = false;
            const std::int16_t previous = menu->current;
            handle_key(*menu, down ? KEY_DOWN : KEY_UP, redraw_all);
            draw_item(*menu, previous, false);
            draw_item(*menu, menu->current, true);
            down = menu->current == 0 ? true : menu->current == MENU_ITEMS - 1 ? false : down;
            benchmark::DoNotOptimize(redraw_all);
        }
        window_close(menu->window);
        menu->window = nullptr;
        menu_destroy(menu);
    });
}
BENCHMARK(BM_HighlightMove)->Unit(benchmark::kMicrosecond);

// Opening the 12-item menu: measuring, the window (saving what lies under
// it) and drawing every item; closing it is left out of the time.
void BM_OpenMenu(benchmark::State& state) {
    in_program([&](test_support::TestMachine&) {
        Menu* menu = twelve_item_menu();
        for (auto _ : state) {
            platform::begin_drawing();
            layout(*menu, 40, 20);
            for (int i = 0; i < menu->count; ++i)
                draw_item(*menu, static_cast<std::int16_t>(i), i == menu->current);
            state.PauseTiming();
            window_close(menu->window);
            menu->window = nullptr;
            platform::end_drawing();
            state.ResumeTiming();
        }
        menu_destroy(menu);
    });
}
BENCHMARK(BM_OpenMenu)->Unit(benchmark::kMicrosecond);

// The whole message box: open, draw, one key (queued), put the screen back.
void BM_MessageBox(benchmark::State& state) {
    in_program([&](test_support::TestMachine&) {
        for (auto _ : state) {
            push_keys(SEQ_ENTER);
            int shown = message_box(" Error! ", "Cannot open file", "C:\\BIN\\PROG.EXE");
            benchmark::DoNotOptimize(shown);
        }
    });
}
BENCHMARK(BM_MessageBox)->Unit(benchmark::kMicrosecond);

// A 640 x 200 picture as a PCX encoder writes it: runs and literal bytes.
std::string full_screen_pcx() {
    std::vector<std::uint8_t> header(128, 0);
    auto put = [&](std::size_t at, std::uint16_t v) {
        header[at] = static_cast<std::uint8_t>(v & 0xFF);
        header[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1;
    header[3] = 1;
    put(8, 639);
    put(10, 199);
    header[65] = 1;
    put(66, 80);
    std::string file(header.begin(), header.end());
    std::uint32_t seed = 12345;
    for (int y = 0; y < 200; ++y) {
        std::uint8_t row[80];
        for (int x = 0; x < 80; ++x) {
            // A frame, blank areas, and busy "text" bands of varied bytes.
            seed = seed * 1103515245u + 12345u;
            const bool band = (y / 12) % 3 == 1 && x > 8 && x < 72;
            row[x] = (y < 4 || y > 195 || x == 0 || x == 79) ? 0xFF
                     : band                                  ? static_cast<std::uint8_t>(seed >> 16)
                                                             : 0x00;
        }
        for (int x = 0; x < 80;) {
            int run = 1;
            while (x + run < 80 && run < 63 && row[x + run] == row[x]) ++run;
            if (run > 1 || row[x] >= 0xC0) {
                file += static_cast<char>(0xC0 | run);
            }
            file += static_cast<char>(row[x]);
            x += run;
        }
    }
    return file;
}

void BM_PcxDecodeFullScreen(benchmark::State& state) {
    in_program([&](test_support::TestMachine& tm) {
        const std::string pcx = full_screen_pcx();
        tm.write_file("PIC.PCX", pcx);
        for (auto _ : state) {
            std::uint8_t* record = platform::load_pcx_image("C:\\PIC.PCX", 1);
            if (record == nullptr) {
                state.SkipWithError("the picture did not load");
                break;
            }
            benchmark::DoNotOptimize(record);
            platform::program_free(record);
        }
        state.counters["file_bytes"] = static_cast<double>(pcx.size());
    });
}
BENCHMARK(BM_PcxDecodeFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
