/*
 * Looks a program name up in the folders of a PATH-like string, ignoring ASCII case.
 * find_on_host_path splits the string and hands each absolute folder to find_in_folder, which
 * tries exact, lower-case and then other spellings. A match counts only when is_executable_file
 * accepts it, so an unusable file does not end the search.
 */
#include "machine/host_process.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "machine/dos_paths.h"
#include "machine/folder_listing.h"

namespace machine {

namespace {

// stat follows links, so a link to a program counts. The regular-file test is needed because
// folders usually pass X_OK too.
bool is_executable_file(const std::filesystem::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return access(path.c_str(), X_OK) == 0;
}

std::string lower_ascii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::optional<std::filesystem::path> find_in_folder(const std::filesystem::path& folder, std::string_view name) {
    // A folder listed already answers at once for a name it does not hold,
    // as most of the PATH's folders do for each name looked up.
    const std::optional<std::vector<std::string>> listed = listed_names_ignoring_case(folder, name);
    if (listed && listed->empty()) return std::nullopt;
    for (const std::string& candidate : {std::string(name), lower_ascii(name)}) {
        std::filesystem::path path = folder / candidate;
        if (is_executable_file(path)) return path;
    }
    for (const std::string& entry : names_ignoring_case(folder, name)) {
        if (is_executable_file(folder / entry)) return folder / entry;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> find_on_host_path(std::string_view name, std::string_view search_path) {
    // A slash would let the joined path leave the folder being searched.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return std::nullopt;
    std::size_t start = 0;
    // For "/bin:/usr/bin" (13 characters) start goes 0, 5, 14, and 14 ends the loop.
    while (start <= search_path.size()) {
        std::size_t end = search_path.find(':', start);
        if (end == std::string_view::npos) end = search_path.size();
        std::filesystem::path folder(search_path.substr(start, end - start));
        // An empty piece, as between two colons, is not absolute and is skipped here.
        if (folder.is_absolute()) {
            if (auto found = find_in_folder(folder, name)) return found;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::string host_search_path() {
    const char* path = std::getenv("PATH");
    return path != nullptr ? std::string(path) : std::string();
}

}  // namespace machine
