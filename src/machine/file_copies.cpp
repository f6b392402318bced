/*
 * Hands out an empty, stamped copy for the reader to fill, stores it, and later serves its bytes
 * while a fresh stat gives the same stamp.
 */
#include "machine/file_copies.h"

#include <algorithm>
#include <utility>

namespace machine {

std::optional<FileCopy> FileCopies::begin(const std::filesystem::path& host, const struct stat& info,
                                          const timespec& opened_at) {
    if (!S_ISREG(info.st_mode) || info.st_size < 0 || static_cast<std::size_t>(info.st_size) > MAX_FILE_BYTES)
        return std::nullopt;
    FileCopy copy{host, file_stamp(info), {}};
    // With an unsettled stamp, a later write could leave it unchanged and find() would serve old
    // bytes.
    if (!stamp_settled(copy.stamp, opened_at)) return std::nullopt;
    copy.bytes.reserve(static_cast<std::size_t>(info.st_size));
    return copy;
}

void FileCopies::keep(FileCopy copy) {
    // Going first, this keeps a re-read file from pushing out another one.
    std::erase_if(copies_, [&](const FileCopy& kept) { return kept.host == copy.host; });
    if (copies_.size() >= MAX_FILES) copies_.erase(copies_.begin());
    copies_.push_back(std::move(copy));
}

std::optional<std::string_view> FileCopies::find(const std::filesystem::path& host) const {
    const auto kept =
        std::find_if(copies_.begin(), copies_.end(), [&](const FileCopy& copy) { return copy.host == host; });
    if (kept == copies_.end()) return std::nullopt;
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0 || !(file_stamp(info) == kept->stamp)) return std::nullopt;
    // The view points into copies_: use it before the next keep().
    return kept->bytes;
}

}  // namespace machine
