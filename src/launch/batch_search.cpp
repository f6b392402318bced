/*
 * Looks for a batch file under the given name first, then joins its bare file name to each PATH
 * entry in turn and takes the first that exists. Paths that would not fit in BATCH_PATH_SIZE are
 * passed over, not cut short.
 */
#include "launch/batch_search.h"

#include <cstring>

#include "launch/text_chars.h"
#include "platform/dos_services.h"

namespace launch {

namespace {

// Skips a drive and then everything up to the last separator: "C:RUN.BAT" and "C:\BIN\RUN.BAT"
// both give "RUN.BAT", and "C:\BIN\" gives an empty string.
const char* file_name_part(const char* name) {
    const char* file = name;
    if (file[0] != '\0' && file[1] == ':') file += 2;
    for (const char* p = file; *p != '\0'; ++p) {
        if (is_path_separator(*p)) file = p + 1;
    }
    return file;
}

bool copy_path(char* found, const char* path) {
    const std::size_t length = std::strlen(path);
    if (length >= BATCH_PATH_SIZE) return false;
    std::memcpy(found, path, length + 1);
    return true;
}

// Joins one PATH entry and the file name into `found`; false when the
// result would not fit or the entry is empty.
bool join_path_entry(const char* entry, std::size_t entry_length, const char* file, char* found) {
    if (entry_length == 0) return false;
    const char last = entry[entry_length - 1];
    // A bare drive such as "C:" gets no backslash, which would turn the drive's current directory
    // into its root.
    const bool needs_separator = !is_path_separator(last) && !(entry_length == 2 && last == ':');
    const std::size_t file_length = std::strlen(file);
    const std::size_t total = entry_length + (needs_separator ? 1 : 0) + file_length;
    // At most 127 characters pass, leaving a byte for the closing NUL.
    if (total >= BATCH_PATH_SIZE) return false;
    std::memcpy(found, entry, entry_length);
    std::size_t at = entry_length;
    if (needs_separator) found[at++] = '\\';
    std::memcpy(found + at, file, file_length + 1);
    return true;
}

}  // namespace

bool find_batch_file(const char* name, char* found) {
    const char* file = file_name_part(name);
    if (*file == '\0' || std::strpbrk(name, "*?") != nullptr) return false;
    if (platform::dos_file_exists(name) && copy_path(found, name)) return true;

    const char* path = platform::dos_getenv("PATH");
    if (path == nullptr) return false;
    while (*path != '\0') {
        const char* end = std::strchr(path, ';');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - path) : std::strlen(path);
        // Each try overwrites `found`, so its content means something only when the result is
        // true.
        if (join_path_entry(path, length, file, found) && platform::dos_file_exists(found)) return true;
        if (end == nullptr) break;
        path = end + 1;
    }
    return false;
}

}  // namespace launch
