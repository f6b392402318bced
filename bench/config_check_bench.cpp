// `quolex --check` on files made to be slow, at growing sizes up to 1 MB: a
// chain of sections each opening the next (the walk's depth), and a top
// menu of sub-menus that no section answers beside as many other sections
// (the search for near names). Time per byte should stay flat as the file
// grows.

#include <benchmark/benchmark.h>

#include <string>

#include "launcher/check/check_environment.h"
#include "launcher/check/config_check.h"

namespace {

// Every command found, every folder there: the host's PATH is not measured.
class EverythingThere : public launcher::CheckEnvironment {
public:
    launcher::FolderState folder_state(const std::string&) const override { return launcher::FolderState::present; }
    bool program_found(const std::string&, const std::string&) const override { return true; }
};

std::string chain_of_sections(std::size_t bytes) {
    std::string text = "[MSDOS]\r\nS0=*\r\n";
    int k = 0;
    for (; text.size() < bytes; ++k) text += "[S" + std::to_string(k) + "]\r\nS" + std::to_string(k + 1) + "=*\r\n";
    return text + "[S" + std::to_string(k) + "]\r\nx=ls\r\n";
}

std::string missing_sub_menus(std::size_t bytes) {
    // An entry and a section of about 26 bytes for each k.
    const std::size_t count = bytes / 26;
    std::string text = "[MSDOS]\r\n";
    for (std::size_t k = 0; k < count; ++k) text += "M" + std::to_string(k) + "=*\r\n";
    for (std::size_t k = 0; k < count; ++k) text += "[O" + std::to_string(k) + "]\r\nx=ls\r\n";
    return text;
}

void check(benchmark::State& state, const std::string& text) {
    EverythingThere environment;
    launcher::CheckSettings settings;
    settings.environment = &environment;
    std::size_t written = 0;
    for (auto _ : state) {
        const launcher::CheckOutcome outcome = launcher::check_configuration("F", text, settings);
        written = outcome.findings.size();
        benchmark::DoNotOptimize(outcome);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
    state.counters["report_kb"] = static_cast<double>(written) / 1024.0;
}

void BM_CheckChainOfSections(benchmark::State& state) {
    check(state, chain_of_sections(static_cast<std::size_t>(state.range(0)) * 1024));
}
void BM_CheckMissingSubMenus(benchmark::State& state) {
    check(state, missing_sub_menus(static_cast<std::size_t>(state.range(0)) * 1024));
}

BENCHMARK(BM_CheckChainOfSections)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckMissingSubMenus)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
