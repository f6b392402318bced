#pragma once
// The configurations whose start-up findings have been shown, kept in the
// user's state folder by a hash of all they depend on, so that a menu
// started again on an unchanged configuration says nothing it said before.
// Every failure to read or write the record only means the findings are
// made and shown again.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

class CheckedConfigurations {
public:
    // The most keys kept: the newest, so the file stays a kilobyte or two.
    static constexpr std::size_t MAX_KEYS = 64;
    static constexpr const char* FILE_NAME = "checked-configurations";

    // Reads the record in `folder` (none when it is missing or unreadable).
    explicit CheckedConfigurations(std::filesystem::path folder);

    // $XDG_STATE_HOME/quolex, else ~/.local/state/quolex; empty when neither
    // is an absolute folder.
    static std::filesystem::path default_folder();

    bool contains(std::uint64_t key) const;
    // Adds the key and writes the record as a new file renamed over the old
    // one; false when that could not be done (nothing else changes then).
    bool add(std::uint64_t key);

private:
    std::filesystem::path folder_;
    std::vector<std::uint64_t> keys_;  // oldest first
};

}  // namespace app
