#pragma once
// Host files that Quolex reads or writes at a path it is given (a drive's
// file, --check FILE, --record, --screenshot): regular files only, opened
// without blocking on a FIFO or a device, and written as a new file beside
// the old one that is renamed over it, so that a write never goes through a
// link, symbolic or hard, to another file.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "machine/expected.h"

namespace machine {

enum class LastLink : std::uint8_t {
    refuse,  // a symbolic link as the last part of the path is not opened
    follow,
};

// Opens a regular file (`flags` as for open(2)), or -1: errno is the
// reason, EINVAL for something that is not a regular file (it could have
// been swapped in since a check). `opened`, when given, gets the open
// file's status.
int open_regular(const std::filesystem::path& path, int flags, LastLink last_link, struct stat* opened = nullptr);

// What stands at `path` when it is not a regular file: "a FIFO", "a
// folder", "a symbolic link" (not followed: `last_link`) ...; empty for a
// regular file or nothing at all.
std::string not_regular(const std::filesystem::path& path, LastLink last_link);

// Refused, saying what stands there, unless `path` is a regular file or
// nothing: the paths that output files replace.
Status regular_or_absent(const std::filesystem::path& path);

// Opens `path` for writing over its text in place, or -1: only a regular
// file (not through a symbolic link) of the process's own user with no other
// name, so that the new text can reach no other file.
int open_sole_own_file(const std::filesystem::path& path);

// A new file in `folder` for a write that replaces `name` when it is done;
// -1 when none can be made. Its host name goes into `made`.
int create_beside(const std::filesystem::path& folder, const std::string& name, std::filesystem::path& made);

// An output file that replaces `target` only once it is whole.
class ReplacingFile {
public:
    ReplacingFile() = default;
    // Refused when `target` is there and not a regular file (a link among
    // them), or when no file can be made beside it.
    static Expected<ReplacingFile> create(const std::filesystem::path& target);
    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&& other) noexcept;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Unless committed, the new file goes.
    ~ReplacingFile();

    // The new file's descriptor, handed over: its new owner (a stdio
    // stream, giflib) closes it before commit().
    int take_descriptor();
    // Closes the descriptor if it was not handed over, and renames the new
    // file over the target, which takes the old one's permissions.
    Status commit();

private:
    void abandon();

    int fd_ = -1;
    std::filesystem::path temp_;
    std::filesystem::path target_;
    int unfinished_slot_ = -1;  // while temp_ is noted for ending signals
};

}  // namespace machine
