#pragma once
// Case-insensitive name lookups in host folders, for DOS paths and the host
// PATH. A small folder's listing is kept for the process while the folder's
// stamp stays the one it had when it was listed, and was settled then (see
// file_stamp.h): each change of its names, the program's own among them,
// gives it a new stamp, and a look-up costs a stat instead of a listing.
// While a FolderListingCache is alive each folder is read once: for
// work that looks up many names while nothing changes the folders, such as
// checking every command of a configuration at start-up (which otherwise
// reads every folder of the PATH again for each entry).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace machine {

class FolderListingCache {
public:
    FolderListingCache();
    ~FolderListingCache();
    FolderListingCache(const FolderListingCache&) = delete;
    FolderListingCache& operator=(const FolderListingCache&) = delete;

    // A folder's names by their upper-case form, each list in the host's order.
    struct Listing {
        bool read = false;  // false: the folder could not be listed whole
        std::unordered_map<std::string, std::vector<std::string>> names;
    };

private:
    friend std::vector<std::string> names_ignoring_case(const std::filesystem::path& folder, std::string_view name);

    // The same from a live cache whose listing of the folder could be read: then
    // a name it lacks is in the folder in no spelling, and needs no stat to
    // know. Nothing without one.
    std::optional<std::vector<std::string>> listed_names_ignoring_case(const std::filesystem::path& folder,
                                                                       std::string_view name);
    friend std::optional<std::vector<std::string>> listed_names_ignoring_case(const std::filesystem::path& folder,
                                                                              std::string_view name);
    const Listing& listing(const std::filesystem::path& folder);

    FolderListingCache* outer_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<const Listing>> folders_;  // by the folder's path
};

// The names of the folder's entries that equal `name` ignoring ASCII case,
// in the order the host lists them (none when the folder cannot be read);
// from the innermost live cache when there is one.
std::vector<std::string> names_ignoring_case(const std::filesystem::path& folder, std::string_view name);

// The same from a live cache whose listing of the folder could be read: then
// a name it lacks is in the folder in no spelling, and needs no stat to
// know. Nothing without one.
std::optional<std::vector<std::string>> listed_names_ignoring_case(const std::filesystem::path& folder,
                                                                   std::string_view name);

}  // namespace machine
