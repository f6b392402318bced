#include "machine/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "machine/dos_paths.h"

namespace machine {
namespace {

FolderListingCache* g_current = nullptr;

// The folder's names (without . and ..) in the order the host lists them,
// read with getdents64 into one buffer on the stack: every DOS file lookup
// lists a folder, and a directory stream's heap buffer and a path for each
// entry cost more than the listing. A read error ends the list there.
// True when the whole folder was listed.
template <typename Each>
bool read_names(const std::filesystem::path& folder, Each each) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    alignas(dirent64) char buffer[8192];
    bool whole = true;
    for (;;) {
        const ssize_t length = ::getdents64(fd, buffer, sizeof buffer);
        whole = length >= 0;
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            unsigned short record = 0;
            std::memcpy(&record, buffer + at + offsetof(dirent64, d_reclen), sizeof record);
            if (record == 0) break;
            const char* name = buffer + at + offsetof(dirent64, d_name);
            const std::size_t room = std::min<std::size_t>(record, static_cast<std::size_t>(length - at));
            const std::string_view entry(name, ::strnlen(name, room - offsetof(dirent64, d_name)));
            if (entry != "." && entry != "..") each(entry);
            at += record;
        }
    }
    ::close(fd);
    return whole;
}

}  // namespace

FolderListingCache::FolderListingCache() : outer_(g_current) { g_current = this; }

FolderListingCache::~FolderListingCache() { g_current = outer_; }

std::vector<std::string> names_ignoring_case(const std::filesystem::path& folder, std::string_view name) {
    if (g_current == nullptr) {
        std::vector<std::string> same;
        read_names(folder, [&](std::string_view entry) {
            if (equal_ignoring_case(entry, name)) same.emplace_back(entry);
        });
        return same;
    }
    const FolderListingCache::Listing& listing = g_current->listing(folder);
    const auto names = listing.names.find(upper_ascii(name));
    return names == listing.names.end() ? std::vector<std::string>{} : names->second;
}

std::optional<std::vector<std::string>> listed_names_ignoring_case(const std::filesystem::path& folder,
                                                                   std::string_view name) {
    if (g_current == nullptr || !g_current->listing(folder).read) return std::nullopt;
    return names_ignoring_case(folder, name);
}

const FolderListingCache::Listing& FolderListingCache::listing(const std::filesystem::path& folder) {
    // Not a structured binding: clang 14 cannot capture one in the lambda.
    const auto emplaced = folders_.try_emplace(folder.native());
    Listing& listing = emplaced.first->second;
    if (emplaced.second) {
        listing.read =
            read_names(folder, [&](std::string_view entry) { listing.names[upper_ascii(entry)].emplace_back(entry); });
    }
    return listing;
}

}  // namespace machine
