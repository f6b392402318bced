#include "machine/folder_listing.h"

#include <system_error>

#include "machine/dos_paths.h"

namespace machine {
namespace {

FolderListingCache* g_current = nullptr;

template <typename Each>
void read_names(const std::filesystem::path& folder, Each each) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        each(it->path().filename().string());
    }
}

}  // namespace

FolderListingCache::FolderListingCache() : outer_(g_current) { g_current = this; }

FolderListingCache::~FolderListingCache() { g_current = outer_; }

std::vector<std::string> names_ignoring_case(const std::filesystem::path& folder, std::string_view name) {
    if (g_current == nullptr) {
        std::vector<std::string> same;
        read_names(folder, [&](std::string entry) {
            if (equal_ignoring_case(entry, name)) same.push_back(std::move(entry));
        });
        return same;
    }
    // Not a structured binding: clang 14 cannot capture one in the lambda.
    const auto emplaced = g_current->folders_.try_emplace(folder.native());
    const auto at = emplaced.first;
    if (emplaced.second) {
        read_names(folder, [&](std::string entry) {
            std::string key = upper_ascii(entry);
            at->second[std::move(key)].push_back(std::move(entry));
        });
    }
    const auto names = at->second.find(upper_ascii(name));
    return names == at->second.end() ? std::vector<std::string>{} : names->second;
}

}  // namespace machine
