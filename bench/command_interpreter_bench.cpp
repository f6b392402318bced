// The launch loop's command interpreter: batch lines per second, and the
// peak memory a run takes, for plain lines, for a batch file that calls
// itself (stopped by the line limit) and for overlong lines of prefixes.
// Lines per second should stay flat whatever the file's size or depth.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>

#include "machine/command_interpreter.h"
#include "machine/machine.h"
#include "support/test_machine.h"

namespace {

long peak_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void run_lines(benchmark::State& state, const std::string& batch, const std::string& called,
               std::uint64_t limit) {
    machine::MachineConfig config;
    config.batch_line_limit = limit;
    test_support::TestMachine tm(config);
    tm.write_file("TEST.BAT", batch);
    if (!called.empty()) tm.write_file("A.BAT", called);
    machine::CommandInterpreter interpreter(tm.machine());
    std::uint64_t lines = 0;
    for (auto _ : state) {
        interpreter.run_batch("C:\\TEST.BAT");
        lines += interpreter.lines_run();
        tm.clear_output();
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}

void BM_PlainLines(benchmark::State& state) {
    std::string batch = "@ECHO OFF\r\n";
    for (std::int64_t i = 0; i < state.range(0); ++i) batch += "REM line " + std::to_string(i) + "\r\n";
    run_lines(state, batch, "", 0);
}
BENCHMARK(BM_PlainLines)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A.BAT calls itself three times: endless but for the limit.
void BM_SelfCallingBatch(benchmark::State& state) {
    run_lines(state, "@CALL A\r\n", "@CALL A\r\n@CALL A\r\n@CALL A\r\n", static_cast<std::uint64_t>(state.range(0)));
}
BENCHMARK(BM_SelfCallingBatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Lines of 20 000 CALL words or 300 000 "@" signs, each cut to 127 characters.
void BM_OverlongPrefixLines(benchmark::State& state) {
    std::string calls = "@";
    for (int i = 0; i < 20000; ++i) calls += "CALL ";
    std::string batch;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        batch += calls + "REM\r\n";
        batch += std::string(300000, '@') + "\r\n";
    }
    run_lines(state, batch, "", 0);
}
BENCHMARK(BM_OverlongPrefixLines)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
