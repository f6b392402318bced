/*
 * Turns DOS paths into host paths in two steps. First parse_dos_path cuts the text into a drive
 * letter and parts without looking at the disk; then DriveFolder::resolve walks those parts below
 * the drive's folder, one host directory at a time. For each name the walk takes the first match
 * of same_dos_name and lets classify decide what it is. Being inside the drive is tested on real
 * paths, so a symbolic link that leads out of the root is hidden.
 */
#include "machine/dos_paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "machine/folder_listing.h"

namespace machine {

namespace fs = std::filesystem;

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The colon can be refused here because parse_dos_path has already removed a drive prefix: "C:A:B"
// fails on its second colon. The unsigned cast keeps bytes from 0x80 up from counting as control
// characters where char is signed.
bool refused_character(char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' || c == ':';
}

// With a null buffer realpath allocates the result, which the unique_ptr frees. It fails when a
// component is missing, so nullopt also means "no such entry".
std::optional<fs::path> real_path(const fs::path& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) return std::nullopt;
    return fs::path(resolved.get());
}

}  // namespace

// The first element is the name resolve takes and the rest become its twins. Given only "readme"
// and "Readme", "Readme" wins, since upper-case letters sort first in byte order.
std::vector<std::string> same_dos_name(const fs::path& folder, std::string_view name) {
    std::vector<std::string> same = names_ignoring_case(folder, name);
    // Directory order differs from host to host and from copy to copy: the
    // choice must not depend on it.
    std::sort(same.begin(), same.end());
    const std::string upper = upper_ascii(name);
    auto exact = std::find(same.begin(), same.end(), upper);
    if (exact != same.end()) std::rotate(same.begin(), exact, exact + 1);
    return same;
}

// Changes a to z only, whatever the locale; bytes of other characters pass through unchanged.
std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper(c);
    return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// "c:\games\..\chess." gives drive C, from_root true and the parts "games", ".." and "chess"; ".."
// is left for resolve to apply. "C:GAMES" gives the same drive with from_root false.
std::optional<ParsedDosPath> parse_dos_path(std::string_view path) {
    ParsedDosPath parsed;
    if (path.size() >= 2 && path[1] == ':') {
        char letter = upper(path[0]);
        if (letter < 'A' || letter > 'Z') return std::nullopt;
        parsed.drive = letter;
        path.remove_prefix(2);
    }
    parsed.from_root = !path.empty() && is_separator(path.front());
    std::string part;
    // An empty part counts as success, so leading, doubled and trailing separators vanish. "..."
    // loses all its dots and refuses the whole path.
    auto finish_part = [&]() -> bool {
        if (part.empty()) return true;
        if (part != "." && part != "..") {
            // DOS ignores trailing dots ("NAME." is NAME); a name of dots only is no name.
            while (!part.empty() && part.back() == '.') part.pop_back();
            if (part.empty()) return false;
        }
        parsed.parts.push_back(part);
        part.clear();
        return true;
    };
    for (char c : path) {
        if (is_separator(c)) {
            if (!finish_part()) return std::nullopt;
        } else if (refused_character(c)) {
            return std::nullopt;
        } else {
            part += c;
        }
    }
    // The last part has no separator after it to finish it.
    if (!finish_part()) return std::nullopt;
    return parsed;
}

DriveFolder::DriveFolder(const fs::path& folder) {
    auto real = real_path(folder);
    root_ = real ? *real : fs::absolute(folder).lexically_normal();
}

// Compares text, so both sides must be real paths: a ".." or a link left in `real` would defeat
// the test.
bool DriveFolder::contains(const fs::path& real) const {
    const std::string& root = root_.native();
    const std::string& path = real.native();
    if (path == root) return true;
    // This root already ends in the separator that the general test looks for after the prefix.
    if (root == "/") return !path.empty() && path.front() == '/';
    // The separator after the prefix matters: with the root /srv/dos, /srv/dos2 is outside.
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

fs::path DriveFolder::host_path(const std::vector<std::string>& names) const {
    fs::path path = root_;
    for (const auto& name : names) path /= name;
    return path;
}

EntryKind DriveFolder::classify(const fs::path& host, const fs::path& real_folder, const std::string& name,
                                fs::path& real) const {
    struct stat info {};
    // lstat looks at the link itself, so that a link can be told from what it points at.
    if (lstat(host.c_str(), &info) != 0) return EntryKind::missing;
    // An entry that is no link lies where its folder really is: resolving
    // every component of its path again would only repeat that.
    if (!S_ISLNK(info.st_mode)) {
        real = real_folder / name;
        if (S_ISREG(info.st_mode)) return EntryKind::file;
        if (S_ISDIR(info.st_mode)) return EntryKind::folder;
        return EntryKind::hidden;
    }
    auto resolved = real_path(host);
    // A dangling link is hidden, not missing: the name is taken on the host even though DOS cannot
    // use it. `real` is left as it was.
    if (!resolved || !contains(*resolved)) return EntryKind::hidden;
    if (stat(resolved->c_str(), &info) != 0) return EntryKind::hidden;
    real = *resolved;
    if (S_ISREG(info.st_mode)) return EntryKind::file;
    if (S_ISDIR(info.st_mode)) return EntryKind::folder;
    return EntryKind::hidden;
}

// From start {"GAMES"}, the parts ".." and "new.txt" first empty `names` and bring `host` back to
// the root; if nothing matches "new.txt", the result is {"NEW.TXT"}, kind missing, at the root
// joined with that name. With no parts the result is the start folder.
std::optional<ResolvedPath> DriveFolder::resolve(const std::vector<std::string>& start,
                                                 const std::vector<std::string>& parts) const {
    ResolvedPath result;
    result.names = start;
    result.kind = EntryKind::folder;
    result.host = root_;
    if (start.empty()) {
        // root_ is already the drive folder's real path.
    } else if (auto real = real_path(host_path(start)); real && contains(*real)) {
        result.host = *real;
    } else {
        return std::nullopt;
    }

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        bool last = i + 1 == parts.size();
        // A file may only be the last part: even "A.TXT\." is refused.
        if (result.kind != EntryKind::folder) return std::nullopt;
        if (part == ".") continue;
        if (part == "..") {
            // At the root there is nothing to pop, so ".." stays there. The host path is rebuilt
            // from the names, because the parent of a linked folder's real path need not be its
            // DOS parent.
            if (!result.names.empty()) result.names.pop_back();
            auto real = real_path(host_path(result.names));
            if (!real || !contains(*real)) return std::nullopt;
            result.host = *real;
            continue;
        }
        fs::path folder = host_path(result.names);
        std::vector<std::string> same = same_dos_name(folder, part);
        std::string match = same.empty() ? std::string() : same.front();
        if (last && same.size() > 1) result.twins.assign(same.begin() + 1, same.end());
        if (match.empty()) {
            if (!last) return std::nullopt;
            result.names.push_back(upper_ascii(part));
            result.host = result.host / result.names.back();
            result.kind = EntryKind::missing;
            return result;
        }
        fs::path real;
        EntryKind kind = classify(folder / match, result.host, match, real);
        result.names.push_back(match);
        if (kind == EntryKind::hidden || kind == EntryKind::missing) {
            if (!last) return std::nullopt;
            // An entry that vanished between the listing and lstat is also reported as hidden, not
            // as a free name. `host` is then the path as named, with links unresolved.
            result.kind = EntryKind::hidden;
            result.host = folder / match;
            return result;
        }
        result.kind = kind;
        result.host = real;
    }
    return result;
}

}  // namespace machine
