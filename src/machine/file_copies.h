#pragma once
// Copies of small host files that the program read from start to end, each
// with the stamp its file had when it was opened: a later reader of the same
// file (the start-up findings read the configuration the program read) takes
// the copy while the file's stamp is unchanged, instead of reading it again.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/file_stamp.h"

namespace machine {

struct FileCopy {
    std::filesystem::path host;
    FileStamp stamp;
    std::string bytes;
};

class FileCopies {
public:
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr std::size_t MAX_FILES = 4;

    // A copy for a file just opened, when it is small enough and its stamp
    // is settled (`opened_at`: stamp_clock() before the open).
    static std::optional<FileCopy> begin(const std::filesystem::path& host, const struct stat& info,
                                         const timespec& opened_at);

    // Kept in place of an older copy of the same file, the oldest going
    // when there are more than MAX_FILES.
    void keep(FileCopy copy);
    // The file's bytes as they were read, when the file at `host` still has
    // the stamp it had then; nothing otherwise.
    std::optional<std::string_view> find(const std::filesystem::path& host) const;

private:
    std::vector<FileCopy> copies_;  // oldest first
};

}  // namespace machine
