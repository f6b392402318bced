/*
 * Decides how a file would be run from its first bytes, its execute permission and the extension
 * of its DOS name. Host formats are tested first, so an executable ELF file found as GAME.EXE runs
 * on the host.
 */
#include "machine/dos_program_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>

#include "machine/dos_paths.h"

namespace machine {

namespace {

// The first bytes of the file; fewer (or none) when it is shorter or unreadable.
std::string file_start(const std::filesystem::path& path) {
    // Four bytes hold the longest signature tested, ELF's.
    std::array<char, 4> bytes{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    return n > 0 ? std::string(bytes.data(), static_cast<std::size_t>(n)) : std::string();
}

std::string extension_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t separator = name.find_last_of(":\\/");
    // A dot before the last separator belongs to a folder: "\V1.0\GAME" has no extension.
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) return {};
    return upper_ascii(name.substr(dot));
}

}  // namespace

ProgramFile classify_program_file(const std::filesystem::path& host, std::string_view dos_name) {
    const std::string start = file_start(host);
    const bool executable = access(host.c_str(), X_OK) == 0;
    // The literal is split because "\x7FE" would be read as one longer hexadecimal escape.
    const bool host_format = start.starts_with(
                                 "\x7F"
                                 "ELF") ||
                             start.starts_with("#!");
    if (executable && host_format) return ProgramFile::host;
    const std::string extension = extension_of(dos_name);
    if (extension == ".COM") return ProgramFile::dos;
    // DOS itself takes either order of the signature.
    if (extension == ".EXE") {
        return start.starts_with("MZ") || start.starts_with("ZM") ? ProgramFile::dos : ProgramFile::not_dos_exe;
    }
    // Without a known extension the execute bit alone is enough, so a script lacking "#!" still
    // counts as a host program.
    return executable ? ProgramFile::host : ProgramFile::other;
}

}  // namespace machine
