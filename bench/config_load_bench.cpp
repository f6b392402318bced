// Loading the configuration file and building the menu tree from it, at
// growing file sizes, with many small sections and with a few large ones.
// Time per line should stay flat as the file grows.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "config/ini_file.h"
#include "config/library.h"
#include "launcher/command_table.h"
#include "launcher/menu_tree.h"
#include "machine/machine.h"
#include "machine/program_heap.h"
#include "platform/program_state.h"
#include "support/test_machine.h"
#include "toolkit/menu.h"

namespace {

// Far beyond the palmtop's memory, so that the largest files fit; the
// figure "heap_kb" says what one load and build really took.
constexpr std::uint32_t BENCH_MEMORY_KB = 512 * 1024;

// A top section [MSDOS] whose items open every other section, each of
// those holding `entries` command entries; `lines` lines in all.
std::string make_config(int lines, int entries_per_section) {
    const int per_section = entries_per_section + 1;
    // The top section takes one line per other section, plus its header.
    const int sections = (lines - 1) / (per_section + 1);
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 32);
    text += "[MSDOS]\r\n";
    int written = 1;
    for (int s = 0; s < sections; ++s) {
        text += "Section " + std::to_string(s) + "=*\r\n";
        ++written;
    }
    for (int s = 0; s < sections; ++s) {
        text += "[Section " + std::to_string(s) + "]\r\n";
        ++written;
        for (int e = 0; e < entries_per_section; ++e) {
            text += "Item &" + std::to_string(e) + "=c:\\bin\\prog" + std::to_string(e) + ".exe /x\r\n";
            ++written;
        }
    }
    // Whatever does not divide evenly goes to the last section.
    for (int e = 0; written < lines; ++e, ++written) {
        text += "Extra " + std::to_string(e) + "=c:\\bin\\extra.exe\r\n";
    }
    return text;
}

void load_and_build(benchmark::State& state, int entries_per_section) {
    const int lines = static_cast<int>(state.range(0));
    machine::MachineConfig config;
    config.memory_kb = BENCH_MEMORY_KB;
    test_support::TestMachine tm(config);
    tm.write_file("QUOLEX.INI", make_config(lines, entries_per_section));
    std::size_t heap_used = 0;
    bool built = true;
    // One program run an iteration, as the program loads its file once a
    // run on a fresh heap; starting and ending the run are not timed.
    for (auto _ : state) {
        state.PauseTiming();
        tm.run([&] {
            platform::reset_program_state();
            config::library_start();
            const std::size_t before = tm.machine().heap().used();
            state.ResumeTiming();
            auto* file = new config::IniFile("C:\\QUOLEX.INI", config::CASE_KEEP);
            file->load();
            auto* commands = new launcher::CommandTable();
            launcher::BuildResult result = launcher::build_menu(*file, *commands, "MSDOS");
            benchmark::DoNotOptimize(result.menu);
            state.PauseTiming();
            if (result.outcome != launcher::BuildOutcome::menu) built = false;
            heap_used = tm.machine().heap().used() - before;
            return 0;
        });
        state.ResumeTiming();
    }
    if (!built) state.SkipWithError("the menu was not built");
    state.counters["lines"] = lines;
    state.counters["per_line"] = benchmark::Counter(static_cast<double>(lines),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    state.counters["heap_kb"] = static_cast<double>(heap_used) / 1024.0;
    state.counters["heap_per_line"] = static_cast<double>(heap_used) / lines;
}

void BM_LoadAndBuild_ManySections(benchmark::State& state) { load_and_build(state, 10); }
void BM_LoadAndBuild_FewSections(benchmark::State& state) {
    // Ten sections whatever the size: the items of each grow with the file.
    load_and_build(state, static_cast<int>(state.range(0) / 10));
}

BENCHMARK(BM_LoadAndBuild_ManySections)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndBuild_FewSections)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
