#pragma once
// Trying the drives of the drive list, in order, for the configuration file.

#include <cstdint>

namespace launcher {

enum class SearchOutcome : std::uint8_t {
    found = 0,
    not_found = 1,
    // A device that is not a disk failed: the search stopped at that letter.
    device_error = 2,
};

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::not_found;
    char letter = '\0';  // the letter of a device error
};

// On success config_file and found_config_path are set and the disk-error
// guard stays installed.
SearchResult search_config();

// Shows why the search failed and ends in text mode; returns the status.
int report_search_failure(const SearchResult& result);

inline constexpr int STATUS_NO_CONFIG = 1;
inline constexpr int STATUS_DEVICE_ERROR = 1;

}  // namespace launcher
