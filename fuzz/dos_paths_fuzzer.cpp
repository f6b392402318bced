// DOS path mapping on any path, from the root and from a folder: whatever
// it resolves to (an entry, or the place of a new one) lies inside the
// drive's folder, which holds links leading both inside and outside.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_machine.h"
#include "machine/dos_paths.h"

namespace {
namespace fs = std::filesystem;

struct DriveTree {
    DriveTree() {
        std::string pattern = (fs::temp_directory_path() / "quolex-fuzz-paths-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) fuzz::bound_broken("no temporary folder");
        top = pattern;
        root = top / "drive";
        fs::create_directories(root / "Games" / "Deep");
        fs::create_directories(top / "outside");
        std::ofstream(root / "Games" / "Play.exe") << "x";
        std::ofstream(root / "AUTOEXEC.BAT") << "x";
        std::ofstream(top / "outside" / "SECRET.TXT") << "x";
        std::error_code ignored;
        fs::create_directory_symlink(top / "outside", root / "OUT", ignored);
        fs::create_directory_symlink("..", root / "Games" / "UP", ignored);
        fs::create_directory_symlink("../..", root / "Games" / "UP2", ignored);
        fs::create_symlink(top / "outside" / "SECRET.TXT", root / "SECRET.TXT", ignored);
        fs::create_directory_symlink(root / "Games", root / "INSIDE", ignored);
        drive = std::make_unique<machine::DriveFolder>(root);
        real_top = fs::canonical(top);
    }
    ~DriveTree() {
        drive.reset();
        std::error_code ignored;
        fs::remove_all(top, ignored);
    }
    fs::path top;
    fs::path root;
    fs::path real_top;
    std::unique_ptr<machine::DriveFolder> drive;
};

DriveTree& tree() {
    static DriveTree instance;
    return instance;
}

void check_inside(const machine::ResolvedPath& resolved) {
    machine::DriveFolder& drive = *tree().drive;
    if (resolved.kind == machine::EntryKind::file || resolved.kind == machine::EntryKind::folder) {
        if (!drive.contains(resolved.host)) fuzz::bound_broken("an entry outside its drive's folder");
        std::error_code error;
        const fs::path real = fs::canonical(resolved.host, error);
        if (!error && !drive.contains(real)) fuzz::bound_broken("an entry leading outside its drive's folder");
    } else if (resolved.kind == machine::EntryKind::missing) {
        const fs::path parent = resolved.host.parent_path();
        std::error_code error;
        const fs::path real = fs::canonical(parent, error);
        if (error || !drive.contains(real)) fuzz::bound_broken("a new entry's place outside its drive's folder");
        const std::string name = resolved.host.filename().string();
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
            fuzz::bound_broken("a new entry's name that leaves its folder");
        }
    }
    const fs::path joined = drive.host_path(resolved.names);
    if (!drive.contains(joined) && !resolved.names.empty()) fuzz::bound_broken("names outside the drive");
    for (const std::string& name : resolved.names) {
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
            fuzz::bound_broken("a host name that leaves its folder");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = machine::parse_dos_path(text);
    if (!parsed) return 0;
    for (const std::string& part : parsed->parts) {
        if (part.empty()) fuzz::bound_broken("an empty path part");
    }
    machine::DriveFolder& drive = *tree().drive;
    const std::vector<std::vector<std::string>> starts = {{}, {"Games"}, {"Games", "Deep"}};
    for (const auto& start : starts) {
        const auto resolved = drive.resolve(parsed->from_root ? std::vector<std::string>{} : start, parsed->parts);
        if (resolved) check_inside(*resolved);
    }
    return 0;
}
