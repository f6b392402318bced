/*
 * Finds the DOS test programs through a folder name fixed at compile time.
 */
#include "support/dos_programs.h"

#include "machine/dosbox_run.h"

namespace test_support {

std::filesystem::path dos_test_program(std::string_view name) {
    const std::string folder = QUOLEX_DOS_PROGRAMS;
    // Joining an empty folder with a name would give a relative path that looks usable.
    if (folder.empty()) return {};
    return std::filesystem::path(folder) / name;
}

std::string dos_programs_unavailable() {
    // Checked first, so when both tools are missing only this reason is given.
    if (std::string(QUOLEX_DOS_PROGRAMS).empty()) return "nasm was not found at build time: no DOS test programs";
    if (machine::find_dosbox("dosbox").empty()) return "dosbox is not installed (tools/setup_packages.sh installs it)";
    return {};
}

}  // namespace test_support
