#pragma once
// What kind of program a file found on a DOS drive is: a host executable
// (an ELF file or a "#!" script with the execute bit), a DOS program (a
// .COM by its name, a .EXE by its "MZ" header), or neither.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace machine {

enum class ProgramFile : std::uint8_t {
    host,         // run on the host, as a shell would
    dos,          // run in DOSBox
    not_dos_exe,  // a .EXE that is no DOS program: "Bad command or file name"
    other,        // not a program: the search goes on
};

// `host` is the file, `dos_name` the name the search found it by (its
// extension counts, not the host file's).
ProgramFile classify_program_file(const std::filesystem::path& host, std::string_view dos_name);

}  // namespace machine
