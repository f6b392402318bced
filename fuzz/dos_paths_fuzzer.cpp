// DOS path mapping on any path, from the root and from a folder: whatever
// it resolves to (an entry, or the place of a new one) lies inside the
// drive's folder, which holds links leading both inside and outside. Then
// the DOS services on a machine over that folder: changing to the path,
// creating and opening it and a file in it never touch anything outside.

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
#include "machine/dos.h"
#include "machine/dos_paths.h"
#include "machine/machine.h"
#include "platform/dos_services.h"

namespace {
namespace fs = std::filesystem;

// Runs a program with nobody at the keyboard: the first poll for a key reports that the input is
// exhausted, so code that waits for a key ends its run instead of hanging. Other polls let the
// program go on.
class NoKeys : public machine::Frontend {
public:
    machine::PollAnswer on_poll(machine::Machine&, machine::PollKind kind) override {
        return kind == machine::PollKind::key ? machine::PollAnswer::input_exhausted : machine::PollAnswer::go_on;
    }
    bool virtual_time() const override { return true; }
};

// The host folders the checks compare against, with a machine and a separate DriveFolder over the
// same root. The machine is given the front end and pointers to out and err, so these are declared
// before booted and outlive it.
struct DriveTree {
    DriveTree() {
        std::string pattern = (fs::temp_directory_path() / "quolex-fuzz-paths-XXXXXX").string();
        // mkdtemp writes the generated name over the X's in the string itself, so the pattern has
        // to be writable and afterwards holds the folder's real path.
        if (mkdtemp(pattern.data()) == nullptr) fuzz::bound_broken("no temporary folder");
        top = pattern;
        root = top / "drive";
        fs::create_directories(root / "Games" / "Deep");
        fs::create_directories(top / "outside");
        std::ofstream(root / "Games" / "Play.exe") << "x";
        std::ofstream(root / "AUTOEXEC.BAT") << "x";
        std::ofstream(top / "outside" / "SECRET.TXT") << "x";
        // A host that refuses to make links does not stop the fuzzer: the tree then just has fewer
        // ways out to try.
        std::error_code ignored;
        fs::create_directory_symlink(top / "outside", root / "OUT", ignored);
        // Relative link targets count from the folder the link is in. From root/Games, ".." is the
        // drive's root and still inside, while "../.." is the folder above the drive and so
        // outside.
        fs::create_directory_symlink("..", root / "Games" / "UP", ignored);
        fs::create_directory_symlink("../..", root / "Games" / "UP2", ignored);
        fs::create_symlink(top / "outside" / "SECRET.TXT", root / "SECRET.TXT", ignored);
        fs::create_directory_symlink(root / "Games", root / "INSIDE", ignored);
        drive = std::make_unique<machine::DriveFolder>(root);
        real_top = fs::canonical(top);
        machine::MachineConfig config;
        config.drives.push_back({'C', root});
        booted = std::make_unique<machine::Machine>(config, frontend);
        booted->dos().capture_output(&out, &err);
    }
    ~DriveTree() {
        // The machine and the DriveFolder go before the folder they work on is deleted.
        booted.reset();
        drive.reset();
        std::error_code ignored;
        fs::remove_all(top, ignored);
    }
    fs::path top;
    fs::path root;
    fs::path real_top;
    std::unique_ptr<machine::DriveFolder> drive;
    NoKeys frontend;
    std::string out;
    std::string err;
    std::unique_ptr<machine::Machine> booted;
};

// Built on first use and shared by all runs of the process, so anything a run leaves on the drive
// is met by the next one.
DriveTree& tree() {
    static DriveTree instance;
    return instance;
}

// Tests a resolved path by its kind. An existing entry is checked as spelled and again with its
// links followed; a missing one is checked through its parent folder and its last name. The names
// that lead to it are tested whatever the kind.
void check_inside(const machine::ResolvedPath& resolved) {
    machine::DriveFolder& drive = *tree().drive;
    if (resolved.kind == machine::EntryKind::file || resolved.kind == machine::EntryKind::folder) {
        if (!drive.contains(resolved.host)) fuzz::bound_broken("an entry outside its drive's folder");
        std::error_code error;
        // canonical follows each link on the way, so an entry reached through a link shows its
        // true place here even when its spelling stays below the root. A path that cannot be
        // followed to its end is let through.
        const fs::path real = fs::canonical(resolved.host, error);
        if (!error && !drive.contains(real)) fuzz::bound_broken("an entry leading outside its drive's folder");
    } else if (resolved.kind == machine::EntryKind::missing) {
        // canonical fails on a path that does not exist, so the parent stands in for the new
        // entry. The parent must exist: here, unlike above, an error counts as a broken bound.
        const fs::path parent = resolved.host.parent_path();
        std::error_code error;
        const fs::path real = fs::canonical(parent, error);
        if (error || !drive.contains(real)) fuzz::bound_broken("a new entry's place outside its drive's folder");
        const std::string name = resolved.host.filename().string();
        // With the parent known to be inside, only the last name could still lead away: ".." would
        // climb out of it, and an empty name or "." would mean the parent itself.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
            fuzz::bound_broken("a new entry's name that leaves its folder");
        }
    }
    const fs::path joined = drive.host_path(resolved.names);
    // An empty list of names is exempt, as it adds nothing below the drive's root.
    if (!drive.contains(joined) && !resolved.names.empty()) fuzz::bound_broken("names outside the drive");
    for (const std::string& name : resolved.names) {
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
            fuzz::bound_broken("a host name that leaves its folder");
        }
    }
}

// Nothing but the drive folder and the untouched outside folder above it.
void check_outside_untouched() {
    std::error_code error;
    int entries = 0;
    for (fs::directory_iterator it(tree().top, error), end; !error && it != end; it.increment(error)) ++entries;
    // The two entries are "drive" and "outside". A failed listing ends the loop early, and a count
    // that falls short is reported as well.
    if (entries != 2) fuzz::bound_broken("a new entry beside the drive's folder");
    entries = 0;
    for (fs::directory_iterator it(tree().top / "outside", error), end; !error && it != end; it.increment(error)) ++entries;
    // SECRET.TXT was written with one byte, so a size other than 1 means it was truncated or
    // extended. If the size cannot be read, file_size returns its largest value, which also fails
    // the test.
    if (entries != 1 || fs::file_size(tree().top / "outside" / "SECRET.TXT", error) != 1) {
        fuzz::bound_broken("the folder outside the drive was changed");
    }
}

// Removes what the last run created, so that every run meets the same drive.
void remove_new_entries() {
    static const std::vector<std::string> known = {"Games", "Games/Deep", "Games/Play.exe", "Games/UP", "Games/UP2",
                                                   "AUTOEXEC.BAT", "OUT", "SECRET.TXT", "INSIDE"};
    // Paths are gathered first and removed after the walk, because deleting entries under a
    // running iterator could upset it.
    std::vector<fs::path> extra;
    std::error_code error;
    for (fs::recursive_directory_iterator it(tree().root, error), end; !error && it != end; it.increment(error)) {
        const std::string relative = fs::relative(it->path(), tree().root, error).generic_string();
        bool is_known = false;
        for (const std::string& name : known) is_known = is_known || name == relative;
        if (!is_known) {
            extra.push_back(it->path());
            // A new folder is removed whole later, so its contents need no visit of their own.
            it.disable_recursion_pending();
        } else if (it->is_symlink(error)) {
            it.disable_recursion_pending();
        }
    }
    for (const fs::path& path : extra) fs::remove_all(path, error);
}

// Runs the services as a program on the shared machine, first from the root and then, if the path
// is a folder that can be entered, from inside it. The outside check follows each run, since the
// clean-up only walks the drive's own folder.
void use_dos_services(const std::string& path) {
    tree().booted->run_program(
        [&path](int, char**) {
            // DOS counts drives from 0 for A:, so 2 is C:, the only one configured. Going to its
            // root next makes a relative path start there whatever folder was current before.
            platform::dos_select_drive(2);
            platform::dos_change_directory("C:\\");
            platform::dos_file_exists(path.c_str());
            platform::FileHandle file = platform::dos_open_read(path.c_str());
            if (file != platform::NO_FILE) platform::dos_close(file);
            file = platform::dos_create(path.c_str());
            if (file != platform::NO_FILE) {
                platform::dos_write(file, "y", 1);
                platform::dos_close(file);
            }
            // After a successful change the same relative path means another place. With "Games",
            // the second create asks for C:\Games\Games, while the first asked for C:\Games.
            if (platform::dos_change_directory(path.c_str())) {
                file = platform::dos_create("NEW.TXT");
                if (file != platform::NO_FILE) platform::dos_close(file);
                file = platform::dos_create(path.c_str());
                if (file != platform::NO_FILE) platform::dos_close(file);
            }
            return 0;
        },
        {"C:\\QUOLEX.EXE"});
    check_outside_untouched();
    remove_new_entries();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The services take the path as a C string: it ends at a NUL.
    use_dos_services(std::string(text.substr(0, text.find('\0'))));
    // The parser gets the whole text, NUL bytes included, whereas the services saw only what comes
    // before the first NUL. A refused path is a valid outcome.
    const auto parsed = machine::parse_dos_path(text);
    if (!parsed) return 0;
    for (const std::string& part : parsed->parts) {
        if (part.empty()) fuzz::bound_broken("an empty path part");
    }
    machine::DriveFolder& drive = *tree().drive;
    const std::vector<std::vector<std::string>> starts = {{}, {"Games"}, {"Games", "Deep"}};
    for (const auto& start : starts) {
        // A path from the root ignores the starting folder, so its three rounds are alike. A
        // relative one is tried from the root, one level down and two levels down, where ".." has
        // more room to climb. No result is a valid answer too.
        const auto resolved = drive.resolve(parsed->from_root ? std::vector<std::string>{} : start, parsed->parts);
        if (resolved) check_inside(*resolved);
    }
    return 0;
}
