// A DOS program from a batch line: the time from the line to the program's
// start (when its first file write lands: DOSBox started, the drives
// mounted, the program loaded), and the whole line (DOSBox ended and the
// level read back), headless on SDL's dummy drivers.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "machine/command_interpreter.h"
#include "machine/dos.h"
#include "machine/dosbox_run.h"
#include "machine/frontend.h"
#include "machine/machine.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class DummyWindowFrontend : public machine::Frontend {
public:
    machine::PollAnswer on_poll(machine::Machine&, machine::PollKind) override {
        return machine::PollAnswer::input_exhausted;
    }
    bool virtual_time() const override { return true; }
    machine::DosWindow dos_window() const override { return machine::DosWindow::dummy; }
};

// When the file was last written, on the same clock as the system's.
std::chrono::system_clock::time_point written_at(const fs::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return {};
    return std::chrono::system_clock::time_point(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                 std::chrono::nanoseconds(info.st_mtim.tv_nsec));
}

void BM_DosProgramLine(benchmark::State& state) {
    if (std::string(QUOLEX_BENCH_ARGS_COM).empty() || machine::find_dosbox("dosbox").empty()) {
        state.SkipWithError("needs nasm at build time and dosbox installed");
        return;
    }
    const test_support::TempFolder c("quolex-bench-dos");
    fs::copy_file(QUOLEX_BENCH_ARGS_COM, c / "ARGS.COM");
    std::ofstream(c / "TEST.BAT", std::ios::binary) << "@ECHO OFF\r\nARGS 7 started\r\n";
    machine::MachineConfig config;
    config.drives = {{'C', c.path()}};
    DummyWindowFrontend frontend;
    machine::Machine machine(config, frontend);
    std::string out;
    std::string err;
    machine.dos().capture_output(&out, &err);
    machine::CommandInterpreter interpreter(machine);

    double to_start_ms = 0;
    for (auto _ : state) {
        fs::remove(c / "ARGS.TXT");
        const auto line = std::chrono::system_clock::now();
        interpreter.run_batch("C:\\TEST.BAT");
        if (interpreter.last_status() != 7) {
            state.SkipWithError("ARGS.COM did not run");
            return;
        }
        to_start_ms += std::chrono::duration<double, std::milli>(written_at(c / "ARGS.TXT") - line).count();
        out.clear();
    }
    state.counters["to_start_ms"] = to_start_ms / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DosProgramLine)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
