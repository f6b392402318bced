#include "machine/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "machine/dos_paths.h"
#include "machine/file_stamp.h"

namespace machine {
namespace {

FolderListingCache* g_current = nullptr;

// Folders are listed once for the process while their stamps stay the same,
// at most this many, of at most this many names: the few a run looks names
// up in again and again (a drive's root, for each file the program opens).
constexpr std::size_t MAX_KEPT_FOLDERS = 16;
constexpr std::size_t MAX_KEPT_NAMES = 1024;

using Listing = FolderListingCache::Listing;

struct KeptListing {
    FileStamp stamp;
    std::shared_ptr<const Listing> listing;
};

std::mutex g_kept_mutex;
std::unordered_map<std::string, KeptListing> g_kept;  // by the folder's path

// The folder's names (without . and ..) in the order the host lists them,
// read with getdents64 into one buffer on the stack: every DOS file lookup
// lists a folder, and a directory stream's heap buffer and a path for each
// entry cost more than the listing. A read error ends the list there.
// True when the whole folder was listed.
template <typename Each>
bool read_names(int fd, Each each) {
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
    return whole;
}

std::shared_ptr<const Listing> list_all(int fd) {
    auto listing = std::make_shared<Listing>();
    listing->read =
        read_names(fd, [&](std::string_view entry) { listing->names[upper_ascii(entry)].emplace_back(entry); });
    return listing;
}

std::vector<std::string> same_names(const Listing& listing, std::string_view name) {
    const auto names = listing.names.find(upper_ascii(name));
    return names == listing.names.end() ? std::vector<std::string>{} : names->second;
}

// The listing kept for the folder, while the folder's stamp is the one it
// had when it was listed: every change of its names gives it a new one.
std::shared_ptr<const Listing> kept_listing(const std::filesystem::path& folder) {
    const std::lock_guard<std::mutex> lock(g_kept_mutex);
    const auto kept = g_kept.find(folder.native());
    if (kept == g_kept.end()) return nullptr;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0 && file_stamp(info) == kept->second.stamp) return kept->second.listing;
    g_kept.erase(kept);
    return nullptr;
}

void keep_listing(const std::filesystem::path& folder, const FileStamp& stamp, std::shared_ptr<const Listing> listing) {
    if (!listing->read || listing->names.size() > MAX_KEPT_NAMES) return;
    const std::lock_guard<std::mutex> lock(g_kept_mutex);
    if (g_kept.size() >= MAX_KEPT_FOLDERS) g_kept.clear();
    g_kept[folder.native()] = KeptListing{stamp, std::move(listing)};
}

// A folder opened for listing, with its stamp when that is settled (see
// file_stamp.h): only then may its listing be kept.
struct OpenFolder {
    int fd = -1;
    std::optional<FileStamp> settled;

    explicit OpenFolder(const std::filesystem::path& folder) {
        const timespec read_at = stamp_clock();
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && stamp_settled(file_stamp(info), read_at)) {
            settled = file_stamp(info);
        }
    }
    ~OpenFolder() {
        if (fd >= 0) ::close(fd);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
};

// The folder's listing, kept or read now (and kept when it may be).
std::shared_ptr<const Listing> listing_now(const std::filesystem::path& folder) {
    if (auto kept = kept_listing(folder)) return kept;
    const OpenFolder open(folder);
    if (open.fd < 0) return std::make_shared<const Listing>();
    auto listing = list_all(open.fd);
    if (open.settled) keep_listing(folder, *open.settled, listing);
    return listing;
}

}  // namespace

FolderListingCache::FolderListingCache() : outer_(g_current) { g_current = this; }

FolderListingCache::~FolderListingCache() { g_current = outer_; }

std::vector<std::string> names_ignoring_case(const std::filesystem::path& folder, std::string_view name) {
    if (g_current != nullptr) return same_names(g_current->listing(folder), name);
    if (auto kept = kept_listing(folder)) return same_names(*kept, name);
    const OpenFolder open(folder);
    if (open.fd < 0) return {};
    if (open.settled) {
        auto listing = list_all(open.fd);
        keep_listing(folder, *open.settled, listing);
        return same_names(*listing, name);
    }
    // A folder changed a moment ago is read for this one name only.
    std::vector<std::string> same;
    read_names(open.fd, [&](std::string_view entry) {
        if (equal_ignoring_case(entry, name)) same.emplace_back(entry);
    });
    return same;
}

std::optional<std::vector<std::string>> listed_names_ignoring_case(const std::filesystem::path& folder,
                                                                   std::string_view name) {
    if (g_current == nullptr || !g_current->listing(folder).read) return std::nullopt;
    return names_ignoring_case(folder, name);
}

const FolderListingCache::Listing& FolderListingCache::listing(const std::filesystem::path& folder) {
    std::shared_ptr<const Listing>& listing = folders_[folder.native()];
    if (listing == nullptr) listing = listing_now(folder);
    return *listing;
}

}  // namespace machine
