#pragma once
// DOS paths on drives mapped to host folders: drive prefix, both separators,
// "." and ".." (never above the drive's root), names matched
// case-insensitively (one rule picks among names that differ only in case),
// wildcards refused. Only regular files and folders are
// visible, and nothing (through a symbolic link) outside the drive's folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

struct ParsedDosPath {
    char drive = 0;                  // upper case; 0 when none was given
    bool from_root = false;          // began with a separator
    std::vector<std::string> parts;  // as written, empty parts dropped
};

// nullopt for a path DOS would refuse: wildcards, control characters, a
// bad drive prefix.
std::optional<ParsedDosPath> parse_dos_path(std::string_view path);

enum class EntryKind {
    missing,  // no entry of that name
    file,
    folder,
    hidden,  // something that is neither, or leads outside the drive
};

struct ResolvedPath {
    std::vector<std::string> names;  // host names from the drive root; for `missing`, the
                                     // last one is the upper-cased new name
    EntryKind kind = EntryKind::missing;
    std::filesystem::path host;      // the real host path (no links), or the parent's real
                                     // path joined with the new name for `missing`
    std::vector<std::string> twins;  // other host names in the last folder that are the same
                                     // DOS name (a copy from a case-sensitive host), not taken
};

// The host names in `folder` that are `name` for DOS, the one every reader
// and writer takes first: the exact upper-case name, else the first of them
// in byte order. Empty when there is none.
std::vector<std::string> same_dos_name(const std::filesystem::path& folder, std::string_view name);

class DriveFolder {
public:
    // `folder` must exist; it is resolved to its real path.
    explicit DriveFolder(const std::filesystem::path& folder);

    const std::filesystem::path& root() const { return root_; }
    bool contains(const std::filesystem::path& real_path) const;

    // Walks `parts` from `start` (host names below the root). nullopt when a
    // folder on the way is missing or not a folder.
    std::optional<ResolvedPath> resolve(const std::vector<std::string>& start,
                                        const std::vector<std::string>& parts) const;

    // What the entry at `host` (below the root) is for DOS, and its real path.
    // `real_folder`: the real path of the folder holding `name`.
    EntryKind classify(const std::filesystem::path& host, const std::filesystem::path& real_folder,
                       const std::string& name, std::filesystem::path& real) const;

    std::filesystem::path host_path(const std::vector<std::string>& names) const;

private:
    std::filesystem::path root_;
};

std::string upper_ascii(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace machine
